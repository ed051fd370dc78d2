// The standard output of a command line of a test's own (pdfinfo and friends).
#pragma once

#include "platform/core/text.h"

#include <cstdio>

namespace quibo {

inline String CommandOutput(const String& command) {
  String out;
  if (FILE* f = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, f))
      out.append(buffer, n);
    pclose(f);
  }
  return out;
}

// What `qpdf --check` says of a PDF the test wrote: empty when it is clean, warnings included
// (qpdf exits 3 on warnings, so only exit 0 counts).
inline String QpdfProblems(const String& pdf) {
  String report = CommandOutput("qpdf --check '" + pdf + "' 2>&1; echo \"exit $?\"");
  return report.size() >= 7 && report.substr(report.size() - 7) == "exit 0\n" ? String() : report;
}

} // namespace quibo

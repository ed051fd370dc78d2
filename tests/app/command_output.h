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

} // namespace quibo

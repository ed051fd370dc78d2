// Stand-in CUPS tools for the printing tests: scripts named lpstat, lpoptions and lp put
// first on PATH, which write down their arguments and keep the PDF that lp was given.
#pragma once

#include "platform/gui/prompt.h"
#include "platform/gui/dialog_hooks.h"

#include <gtest/gtest.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace quibo {

// Stand-in CUPS tools on PATH that write down their arguments, one a line, and keep what lp
// was given.
class StandInCups : public ::testing::Test {
 protected:
  void SetUp() override {
    gchar* d = g_dir_make_tmp("quibo-cups-XXXXXX", nullptr);
    dir = d;
    g_free(d);
    log = dir + "/log";
    const char* record =
        "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$QUIBO_CUPS_LOG\"; done\n"
        "printf '%s\\n' '--end--' >> \"$QUIBO_CUPS_LOG\"\n";
    Write("lpstat", String("#!/bin/sh\nprintf 'lpstat\\n' >> \"$QUIBO_CUPS_LOG\"\n") + record +
                        "case \"$1\" in -e) printf '%s\\n' PDF '-odd;$(touch${IFS}" + dir +
                        "/injected)`id`';; "
                        "-d) printf 'system default destination: PDF\\n';; esac\n");
    Write("lpoptions", String("#!/bin/sh\nprintf 'lpoptions\\n' >> \"$QUIBO_CUPS_LOG\"\n") + record +
                           "printf 'PageSize/Media Size: Letter *A4\\n'\n");
    Write("lp", String("#!/bin/sh\nprintf 'lp\\n' >> \"$QUIBO_CUPS_LOG\"\n") + record +
                    "for a in \"$@\"; do last=\"$a\"; done\ncp \"$last\" \"" + dir +
                    "/printed.pdf\"\n"
                    "echo 'request id is PDF-1 (1 file(s))'\n");
    old_path = getenv("PATH");
    setenv("PATH", (dir + ":" + old_path).c_str(), 1);
    setenv("QUIBO_CUPS_LOG", log.c_str(), 1);
    SetPromptHook([](const PromptCall&) { return 1; });
  }
  void TearDown() override {
    setenv("PATH", old_path.c_str(), 1);
    SetModalHook(nullptr);
    SetPromptHook(nullptr);
    for (const char* f : {"lpstat", "lpoptions", "lp", "log", "printed.pdf", "injected"})
      g_remove((dir + "/" + f).c_str());
    g_rmdir(dir.c_str());
  }
  void Write(const char* name, const String& text) {
    String path = dir + "/" + name;
    g_file_set_contents(path.c_str(), text.c_str(), -1, nullptr);
    g_chmod(path.c_str(), 0755);
  }
  // The recorded calls: each a vector of the program and its arguments.
  std::vector<std::vector<String>> Calls() {
    std::vector<std::vector<String>> calls;
    std::ifstream in(log);
    std::string line;
    std::vector<String> cur;
    while (std::getline(in, line)) {
      if (line == "--end--") {
        calls.push_back(cur);
        cur.clear();
      } else {
        cur.push_back(line);
      }
    }
    return calls;
  }
  String dir, log, old_path;
};

} // namespace quibo

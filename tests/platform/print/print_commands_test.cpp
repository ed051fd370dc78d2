// The CUPS tools run while the windows go on: a tool that hangs is ended, with what it
// started, by a click on the Cancel of its progress window (real pointer events under X) or
// by its time-out, which the message names.
#include "platform/print/printer_job.h"

#include "platform/core/file.h"
#include "platform/draw/draw.h"
#include "platform/gui/timer.h"
#include "platform/gui/top_window.h"
#include "tests/platform/gui/shown_window.h"
#include "tests/platform/gui/xdotool.h"
#include "tests/platform/print/stand_in_cups.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <functional>
#include <map>

namespace quibo {
namespace {

// A process that runs and is not a zombie waiting for its parent.
bool Running(const String& pid) {
  std::optional<String> stat = LoadFile("/proc/" + pid + "/stat");
  if (!stat)
    return false;
  std::size_t paren = stat->rfind(')');
  return paren != String::npos && paren + 2 < stat->size() && (*stat)[paren + 2] != 'Z';
}

// Whether the process is gone; a signal sent to it takes a moment, longer on a busy
// machine, so this waits up to half a minute before it answers no.
bool Ends(const String& pid) {
  for (int i = 0; i < 3000 && Running(pid); ++i)
    g_usleep(10000);
  return !Running(pid);
}

class HangingCups : public StandInCups {
 protected:
  void SetUp() override {
    StandInCups::SetUp();
    for (const char* tool : {"lpstat", "lpoptions", "lp"})
      answering_[tool] = *LoadFile(dir + "/" + tool);
  }
  void TearDown() override {
    printer_query_timeout_ms = 20000;
    print_timeout_ms = 120000;
    for (const char* f : {"tool.pid", "child.pid"})
      DeleteFile(dir + "/" + f);
    StandInCups::TearDown();
  }
  // The tool hangs with a child of its own, and notes both process ids.
  void Hang(const char* tool) {
    for (const auto& [name, script] : answering_)
      Write(name.c_str(), script);
    Write(tool, "#!/bin/sh\nprintf %s $$ > '" + dir + "/tool.pid'\nsleep 300 &\nprintf %s $! > '" + dir +
                    "/child.pid'\nwait\n");
  }
  // Runs `step` while a timer clicks the Cancel button of the progress window titled
  // `title` once it shows; answers whether it clicked (false: the window never showed).
  bool Cancelled(const String& title, const std::function<void()>& step) {
    bool clicked = false;
    int ticks = 0;
    const TimerKey key{&clicked, 1};
    std::function<void()> tick = [&] {
      TopWindow* progress = nullptr;
      for (TopWindow* w : TopWindow::GetOpenWindows())
        if (w->GetTitle() == title && test::ShownWindow(title))
          progress = w;
      if (!progress) {
        if (++ticks < 4000)
          SetTimeCallback(5, tick, key);
        return;
      }
      // The tool hangs now: the window would not have shown otherwise.
      EXPECT_TRUE(Running(*LoadFile(dir + "/tool.pid")));
      Point at = progress->FindById("cancel")->GetScreenRect().CenterPoint();
      clicked = true;
      EXPECT_TRUE(RunXdotool({"mousemove", AsString(at.x), AsString(at.y), "click", "1"}));
    };
    SetTimeCallback(5, tick, key);
    step();
    KillTimeCallback(key);
    return clicked;
  }
  std::map<String, String> answering_;
  std::vector<String> messages;
  void CollectMessages() {
    SetPromptHook([this](const PromptCall& c) {
      messages.push_back(QtfToPlainText(c.qtf));
      return 1;
    });
  }
};

// Cancel, not the time-out, ends the tool: the time-out would name itself in a message.
// How soon it ends is for a benchmark to say; here the tool and its child are gone.
TEST_F(HangingCups, CancelEndsAHangingToolAndWhatItStarted) {
  struct Case {
    const char* tool;
    const char* progress;
  } cases[] = {{"lpstat", "Looking for printers"}, {"lp", "Sending the pages to PDF"}};
  CollectMessages();
  SetModalHook([](TopWindow&) { return IDOK; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    Hang(c.tool);
    PrinterJob job("hangs");
    bool executed = true, ended = true;
    const bool cancelled = Cancelled(c.progress, [&] {
      executed = job.Execute();
      if (executed) {
        job.GetDraw().DrawRect(100, 100, 500, 500, Black());
        ended = job.End();
      }
    });
    EXPECT_TRUE(cancelled) << "no progress window showed";
    EXPECT_FALSE(executed && ended);
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_TRUE(Ends(*LoadFile(dir + "/tool.pid")));
    EXPECT_TRUE(Ends(*LoadFile(dir + "/child.pid")));
  }
}

TEST_F(HangingCups, ATimeOutIsNamed) {
  struct Case {
    const char* tool;
    const char* message;
  } cases[] = {
      {"lpstat", "No printer is available: lpstat did not end within 1 second and was stopped."},
      {"lp", "Printing failed: lp did not end within 1 second and was stopped."},
  };
  printer_query_timeout_ms = 300;
  print_timeout_ms = 300;
  CollectMessages();
  SetModalHook([](TopWindow&) { return IDOK; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    Hang(c.tool);
    messages.clear();
    PrinterJob job;
    if (job.Execute()) {
      EXPECT_FALSE(job.End());
    }
    EXPECT_EQ(messages, std::vector<String>{c.message});
    EXPECT_TRUE(Ends(*LoadFile(dir + "/child.pid")));
  }
}

} // namespace
} // namespace quibo

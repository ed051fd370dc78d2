// Shared steps of the formatting tests: the document's body as QTF, and a table runner
// that applies a command, compares the QTF with the expected text, undoes once and
// requires the start back byte for byte.
#pragma once

#include "editor/rich_edit.h"
#include "formats/qtf_writer.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quibo::test {

// The paragraphs of the QTF without the style sheet and line breaks, for tables of cases.
inline std::string Body(const RichEdit& e) {
  std::string q = Qtf(e);
  // The body opens with "[{_}", the language all of the text has ("%DE-DE", kept) and
  // a blank.
  const std::string open = "[{_}";
  const std::size_t at = q.find(open);
  if (at != std::string::npos)
    q = q.substr(at + open.size(), q.size() - at - open.size() - 1);
  if (!q.empty() && q[0] == ' ')
    q.erase(0, 1);
  std::string out;
  for (char c : q)
    if (c != '\r' && c != '\n')
      out += c;
  return out;
}

struct CommandCase {
  const char* fixture;
  std::function<void(RichEdit&)> command;
  // Body() after the command.
  std::string expected;
  // Run before the start is taken (the first press of a command pressed twice).
  std::function<void(RichEdit&)> prepare = nullptr;
};

// Runs each case on a new editor; a case that changes the document is undone in one step.
inline void RunCommandCases(const std::vector<CommandCase>& cases) {
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    auto e = MakeEditor(c.fixture);
    if (c.prepare)
      c.prepare(*e);
    const std::string start = Qtf(*e);
    const int undo = e->GetUndoCount();
    c.command(*e);
    EXPECT_EQ(Body(*e), c.expected);
    if (Qtf(*e) == start)
      continue;
    e->Undo();
    EXPECT_EQ(Qtf(*e), start);
    EXPECT_EQ(e->GetUndoCount(), undo);
  }
}

} // namespace quibo::test

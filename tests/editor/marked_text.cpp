/*
 * Builds editor test fixtures from QTF text that carries an anchor mark and a cursor mark.
 * ParseMarked swaps each mark for a private-use character so that it is parsed as one character.
 * It then finds the two characters, takes them out of the text and keeps their positions. MakeCore
 * loads such a fixture into an EditCore with that selection. The other helpers print a core as QTF
 * or as plain ASCII, or name the kind of its selection.
 */
#include "tests/editor/marked_text.h"

#include "formats/qtf_writer.h"

#include <algorithm>

namespace quibo::test {

namespace {

// Private-use stand-ins of the marks while the fixture is parsed.
constexpr char32_t kAnchorChar = 0xE000;
constexpr char32_t kCursorChar = 0xE001;

// The search goes on after the inserted text, so a replacement that contains the pattern is not
// found again.
void ReplaceAll(String& s, const String& what, const String& with) {
  for (size_t i = s.find(what); i != String::npos; i = s.find(what, i + with.size()))
    s.replace(i, what.size(), with);
}

// The first position holding the character, or -1 when the text has none.
int FindChar(const RichText& t, char32_t c) {
  for (int pos = 0; pos < t.GetLength(); ++pos)
    if (t.GetRichPos(pos).chr == int(c))
      return pos;
  return -1;
}

} // namespace

MarkedText ParseMarked(const String& qtf) {
  String s = qtf;
  ReplaceAll(s, kAnchorMark, "\xEE\x80\x80");
  ReplaceAll(s, kCursorMark, "\xEE\x80\x81");
  MarkedText m;
  m.text = ParseQTF(s);
  // Each mark is -1 when the fixture has none.
  int a = FindChar(m.text, kAnchorChar);
  int c = FindChar(m.text, kCursorChar);
  // Take the later mark out first, so that the earlier one keeps its position.
  if (a > c) {
    m.text.Remove(a, 1);
    if (c >= 0)
      m.text.Remove(c, 1);
    --a;
  } else {
    // With the cursor at 4 and the anchor at 1, the cursor's character goes first and the anchor's
    // next, so the cursor moves back to 3.
    if (c >= 0)
      m.text.Remove(c, 1);
    if (a >= 0) {
      m.text.Remove(a, 1);
      --c;
    }
  }
  // With no cursor mark the cursor is 0. With no anchor mark the anchor equals the cursor, so
  // nothing is selected.
  m.cursor = std::max(c, 0);
  m.anchor = a >= 0 ? a : m.cursor;
  return m;
}

std::unique_ptr<EditCore> MakeCore(const String& qtf) {
  auto core = std::make_unique<EditCore>();
  MarkedText m = ParseMarked(qtf);
  core->Pick(std::move(m.text));
  // Moves to the anchor first and then to the cursor with the extending flag, so that the anchor
  // is where the selection starts.
  core->Move(m.anchor);
  core->Move(m.cursor, true);
  return core;
}

std::string Qtf(const EditCore& c) { return std::string(RichTextToQtf(c.Get()).c_str()); }

// A line break is shown as '|' and any non-ASCII character as '#', so expected strings stay
// one-line ASCII.
std::string Plain(const EditCore& c) {
  std::string out;
  for (char32_t ch : c.Get().GetPlainText())
    out += ch == '\n' ? '|' : ch < 128 ? char(ch) : '#';
  return out;
}

// An object selection is checked first and counts even without a text selection; cells are checked
// before a selection before a table.
SelectionKind GetSelectionKind(const EditCore& c) {
  if (c.GetSelection().objectpos >= 0)
    return SelectionKind::Object;
  if (!c.IsSelection())
    return SelectionKind::None;
  if (c.GetSelection().tablesel)
    return SelectionKind::Cells;
  return c.GetSelection().selbeforetable ? SelectionKind::BeforeTable : SelectionKind::Text;
}

const char* ToString(SelectionKind k) {
  switch (k) {
    case SelectionKind::None: return "none";
    case SelectionKind::Text: return "text";
    case SelectionKind::Cells: return "cells";
    case SelectionKind::Object: return "object";
    case SelectionKind::BeforeTable: return "before table";
  }
  return "?";
}

} // namespace quibo::test

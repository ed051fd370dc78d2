// Hyperlinks, index entries and labels: editing them from the tool bar or the keys, the
// lists of labels and index entries to go to.
#include "editor/rich_edit.h"
#include "editor/core/text_edit.h"
#include "richtext/layout/para_geometry.h"

#include <algorithm>

namespace quibo {

namespace {

constexpr int kParagraphEnd = '\n';
// The kinds of RichText::GetValPos.
constexpr int kLabels = 0;
constexpr int kIndexEntries = 1;

} // namespace

void RichEdit::HyperlinkCommand() {
  String s = core.GetFormatInfo().link;
  if (!IsSelection() && !s.empty() && core.GetSelection().cursorpos.format.link == s &&
      core.GetSelection().cursorpos.chr != kParagraphEnd) {
    // The whole linked run around the cursor is what the dialog edits.
    auto linked = [&](int pos) {
      const RichPos p = core.Get().GetRichPos(pos);
      return p.chr != kParagraphEnd && p.format.link == s;
    };
    int b = core.GetCursor();
    while (b > 0 && linked(b - 1))
      b--;
    int e = core.GetCursor();
    const int len = core.Get().GetLength();
    while (e < len && linked(e))
      e++;
    if (e > b) {
      find_.ForgetMatch();
      MoveSetColumn(b);
      MoveSetColumn(e, true);
    }
  }
  WString w;
  if (OnHyperlink)
    OnHyperlink(s, w);
  if (s != core.GetFormatInfo().link || !w.empty()) {
    tools_.ShowHyperlink(s);
    core.SetLink(s);
    if (!w.empty()) {
      const RichText::FormatInfo f = core.GetFormatInfo(); // carries the target now
      RemoveSelection(false);
      RichPara para;
      para.format = f;
      para.AppendText(w, f);
      // Not a typed run: the text must not join the record of what was typed before.
      Insert(core.GetCursor(), MakeParagraphDoc(core.Get(), para, 1), false);
      MoveSetColumn(core.GetCursor() + int(w.size()));
    }
  }
  SetFocus();
}

void RichEdit::IndexEntryCommand() {
  String s = ToUtf8(core.GetFormatInfo().indexentry);
  const String t = s;
  if (OnIndexEntry)
    OnIndexEntry(s);
  if (s == t)
    return;
  core.SetIndexEntry(FromUtf8(s));
  SetFocus();
}

void RichEdit::ShowTargets(int kind) {
  const Vector<RichValuePos> targets = core.Get().GetValPos(GetPageRect(), kind);
  Vector<ToolBarControls::GoToTarget> list;
  const int len = core.Get().GetLength();
  for (const RichValuePos& t : targets) {
    int end = t.pos;
    if (kind == kIndexEntries)
      while (end < len) {
        end++;
        const RichPos p = core.Get().GetRichPos(end);
        if (p.format.indexentry != t.data || p.chr == kParagraphEnd)
          break;
      }
    list.push_back({ToUtf8(t.data), t.pos, end});
  }
  // Under the go-to button pushed; the editor's own view when the button is not shown.
  tools_.PopUpTargets(list, kind == kIndexEntries, *this);
}

void RichEdit::GoToLabel() { ShowTargets(kLabels); }

void RichEdit::GoToIndexEntry() { ShowTargets(kIndexEntries); }

void RichEdit::PickTargetEntry() {
  SetFocus();
  const std::optional<ToolBarControls::GoToTarget> target = tools_.GetPickedTarget();
  if (!target)
    return;
  MoveSetColumn(target->start);
  MoveSetColumn(target->end, true);
}

} // namespace quibo

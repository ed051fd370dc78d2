// The context menu and the commands only it offers: the clipboard and image tools, an
// object's sizes and shifts, and the spelling suggestions for the word at the cursor.
#include "editor/object_size.h"
#include "editor/rich_edit.h"
#include "editor/rich_edit_icons.h"
#include "editor/core/spell_marks.h"
#include "platform/core/translate.h"
#include "platform/gui/widgets/bar.h"
#include "platform/gui/ctrl_icons.h"
#include "platform/core/keys.h"
#include "richtext/model/plain_text_build.h"

#include <cstdint>

namespace quibo {

namespace {

// The size entries, in percent of the object's physical size.
constexpr int kPercentFirst = 20;
constexpr int kPercentLast = 100;
constexpr int kPercentStep = 10;
// A size entry is checked when both sides lie this close to its percentage.
constexpr double kPercentTolerance = 1.0;
// Suggestions offered for a misspelled word.
constexpr int kMaxSuggestions = 10;
// A shift of n points moves an object by n * 25 / 3 dots.
constexpr int kShiftDotsNum = 25;
// A shift of n points becomes n * 25 / 3 dots, truncated toward zero: 3 gives 25, 1 gives 8, and
// -1 gives -8.
constexpr int kShiftDotsDen = 3;

int ShiftDots(int points) { return points * kShiftDotsNum / kShiftDotsDen; }

struct ShiftEntry {
  const char* text;
  int points;
};
// Negative points move the object up. ObjectBar checks the entry whose ShiftDots equals the
// object's current y delta.
constexpr ShiftEntry kShifts[] = {{"3 pt up", -3},  {"2 pt up", -2},  {"1 pt up", -1}, {"Baseline", 0},
                                  {"1 pt down", 1}, {"2 pt down", 2}, {"3 pt down", 3}};

} // namespace

// Shift+Delete is always bound. A nonzero key is bound as well. The entry is also enabled whenever
// an object is selected.
void RichEdit::CutTool(Bar& bar, dword key) {
  auto item = bar.Add((IsEditable() && IsSelection()) || core.GetSelection().objectpos >= 0, t_("Cut"),
                      CtrlImg::cut(), [this] {
                        Cut();
                        UserAction();
                      });
  item.Key(K_SHIFT_DELETE);
  if (key)
    item.Key(key);
}

void RichEdit::CopyTool(Bar& bar, dword key) {
  auto item =
      bar.Add(IsSelection() || core.GetSelection().objectpos >= 0, t_("Copy"), CtrlImg::copy(), [this] {
        Copy();
        UserAction();
      });
  item.Key(K_CTRL_INSERT);
  if (key)
    item.Key(key);
}

void RichEdit::PasteTool(Bar& bar, dword key) {
  auto item = bar.Add(IsEditable(), t_("Paste"), CtrlImg::paste(), [this] {
    Paste();
    UserAction();
  });
  item.Key(K_SHIFT_INSERT);
  if (key)
    item.Key(key);
}

void RichEdit::ImageTool(Bar& bar) {
  bar.Add(IsEditable(), t_("Insert image from file.."), RichEditImg::LoadImageFile(),
          [this] { InsertImage(); });
}

// The index passed to InsertNewObject is the same TypeMap position, so the menu and the command
// must read one map. Null kinds and kinds with an empty creation name get no entry.
void RichEdit::NewObjectItems(Bar& bar) {
  const RichObject::TypeMapType& kinds = RichObject::TypeMap();
  for (int i = 0; i < kinds.GetCount(); i++) {
    const String name = kinds[i] ? kinds[i]->GetCreateName() : String();
    if (!name.empty())
      bar.Add(t_(name.c_str()), [this, i] {
        InsertNewObject(i);
        UserAction();
      });
  }
}

// The kind's own Menu may edit barobject. After the menu closes, RunContextMenu replaces the
// object if its serial id changed.
void RichEdit::ObjectBar(Bar& bar) {
  barobject = GetSelectedObject();
  if (IsNull(barobject.GetData()))
    return;
  if (barobject.GetTypePtr()) {
    barobject.GetType().Menu(bar, barobject, nullptr);
    if (!bar.IsEmpty())
      bar.Separator();
  }
  bar.AddMenu(t_("Object position.."), [this] { EditObjectPosition(); });
  bar.Separator();
  const Size size = barobject.GetSize();
  const Size physical = barobject.GetShownPhysicalSize();
  // The loop makes nine entries: 20, 30, ..., 100 %. For example, physical 1000x500 and size
  // 600x300 give 60 % on both sides, so the 60 % entry is checked. An entry stays enabled while
  // either physical side is nonzero.
  for (int p = kPercentFirst; p <= kPercentLast; p += kPercentStep) {
    // A side of 0 has no percentage: nothing is checked then.
    bool checked = physical.cx > 0 && physical.cy > 0 &&
                   std::abs(100.0 * size.cx / physical.cx - p) < kPercentTolerance &&
                   std::abs(100.0 * size.cy / physical.cy - p) < kPercentTolerance;
    bar.AddMenu(physical.cx != 0 || physical.cy != 0, AsString(p) + " %", Image(),
                [this, p] { SetObjectPercent(p); })
        .Check(checked);
  }
  bar.Break();
  for (const ShiftEntry& s : kShifts)
    bar.Add(t_(s.text), [this, n = s.points] { ShiftObject(n); })
        .Check(barobject.GetYDelta() == ShiftDots(s.points));
  bar.Separator();
  CopyTool(bar, K_CTRL_C);
  CutTool(bar, K_CTRL_X);
  ImageTool(bar);
}

// The cases are tried in order, and the first that applies builds the whole menu: a text
// selection, a selected object, a field at the cursor, then the plain cursor with spelling
// suggestions.
void RichEdit::StdBar(Bar& bar) {
  if (IsSelection()) {
    CutTool(bar, K_CTRL_X);
    CopyTool(bar, K_CTRL_C);
    PasteTool(bar, K_CTRL_V);
    return;
  }
  if (core.GetSelection().objectpos >= 0) {
    ObjectBar(bar);
    return;
  }
  const RichPos rp = core.GetSelection().cursorpos;
  barparam = rp.fieldparam;
  // An empty field name skips the lookup and leaves fi at -1.
  const int fi = rp.field.empty() ? -1 : RichPara::FieldTypeMap().Find(rp.field);
  if (fi >= 0 && RichPara::FieldTypeMap()[fi]) {
    RichPara::FieldTypeMap()[fi]->Menu(bar, &barparam);
    if (!bar.IsEmpty())
      bar.Separator();
    CopyTool(bar, K_CTRL_C);
    CutTool(bar, K_CTRL_X);
    ImageTool(bar);
    return;
  }
  int pos, len;
  WordBoundsAtCursor(pos, len);
  const WString w = GetWordAtCursor();
  // The language comes from the word's first character. With no word at the cursor it is 0.
  const int language = len > 0 ? core.Get().GetRichPos(pos).format.language : 0;
  if (!w.empty() && !CheckWord(w, language)) {
    for (const String& s : FindCloseWords(w, language, kMaxSuggestions))
      bar.Add(s, [this, s] { ReplaceWordWithSuggestion(s); });
    bar.Add(t_("Add to user dictionary"), [this] { AddWordToUserDictionary(); });
    bar.Separator();
  }
  PasteTool(bar, K_CTRL_V);
  NewObjectItems(bar);
  ImageTool(bar);
}

// 64-bit products keep large physical sizes from overflowing. Each result is then truncated to
// whole dots.
void RichEdit::SetObjectPercent(int percent) {
  if (core.GetSelection().objectpos < 0)
    return;
  RichObject object = GetSelectedObject();
  const Size physical = object.GetShownPhysicalSize();
  const std::int64_t w = std::int64_t(physical.cx) * percent, h = std::int64_t(physical.cy) * percent;
  // If either side would come out under one dot, nothing changes. For example, physical 300x150 at
  // 20 % gives 6000 and 3000, so the new size is 60x30. A physical side of 0 also stops here.
  if (w < 100 || h < 100)
    return;
  object.SetSize(ClampObjectSize(double(w / 100), double(h / 100)));
  // The new size keeps the physical proportions, so keep-ratio is switched on.
  object.KeepRatio(true);
  ReplaceObject(object);
}

void RichEdit::ShiftObject(int points) {
  if (core.GetSelection().objectpos < 0)
    return;
  RichObject object = GetSelectedObject();
  // The delta is set absolutely, not added to the current one. Choosing "Baseline" therefore
  // resets it to 0.
  object.SetYDelta(ClampObjectYDelta(ShiftDots(points)));
  ReplaceObject(object);
}

// The word is rebuilt character by character from the positions that WordBoundsAtCursor reports.
// With no word (len 0) it is empty.
WString RichEdit::GetWordAtCursor() const {
  int pos, len;
  WordBoundsAtCursor(pos, len);
  WString w;
  for (int i = 0; i < len; i++)
    w += char32_t(core.Get().GetRichPos(pos + i).chr);
  return w;
}

void RichEdit::ReplaceWordWithSuggestion(const String& word) {
  int pos, len;
  WordBoundsAtCursor(pos, len);
  if (len == 0)
    return;
  NextUndo();
  // The suggestion replaces the word using the current format info, so it takes the surrounding
  // formatting.
  Remove(pos, len, false);
  const WString w = FromUtf8(word);
  RichText doc = RichTextFromPlainText(std::u32string_view(w.data(), w.size()), core.GetFormatInfo());
  Insert(pos, doc, false);
  // The cursor lands just after the inserted word, measured in UTF-32 characters.
  MoveSetColumn(pos + int(w.size()));
}

void RichEdit::AddWordToUserDictionary() {
  if (IsSelection())
    return;
  int pos, len;
  WordBoundsAtCursor(pos, len);
  const WString w = GetWordAtCursor();
  if (w.empty())
    return;
  // The word is stored under its first character's language, the same language StdBar used when it
  // found the word misspelled.
  AddUserWord(w, core.Get().GetRichPos(pos).format.language);
  // Rechecking and then repainting clears the marks under every occurrence of the newly accepted
  // word.
  core.RecheckSpelling();
  Refresh();
}

} // namespace quibo

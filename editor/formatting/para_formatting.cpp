/*
 * Builds the paragraph panel and moves a format record between its controls and the model.
 * LoadFormat fills each control from a uniform property and leaves it Null where the selection
 * differs. StoreFormat writes back only non-Null controls and returns their mask. Bullet and
 * numbering edits go through RefreshAutoIndent, which resizes the first-line indent unless the
 * user set one. The header/footer option edits either the paragraph's own QTF texts or the
 * document's page texts. The installed runner callbacks open those dialogs, and StorePageTexts
 * reports the page texts only when they differ from the loaded ones.
 */
#include "editor/formatting/para_formatting.h"

#include "editor/rich_edit_icons.h"
#include "platform/core/printf_format.h"
#include "platform/core/translate.h"
#include "platform/gui/gui_start.h"
#include "richtext/layout/paint_info.h"

#include <string>

namespace quibo {

namespace {

using FI = RichText::FormatInfo;

// A function-local static, so it is built on first use; it holds an empty function until
// SetHeaderFooterRunner installs one.
HeaderFooterRunner& Runner() {
  static HeaderFooterRunner runner;
  return runner;
}

PageTextsRunner& PageRunner() {
  static PageTextsRunner runner;
  return runner;
}

// The switch's cases in order and the alignments they stand for.
constexpr int kAlignOfCase[] = {RICH_ALIGN_LEFT, RICH_ALIGN_CENTER, RICH_ALIGN_RIGHT, RICH_ALIGN_JUSTIFY};

// Every value other than left, center and right, justify included, selects the last case, so
// kAlignOfCase[CaseOfAlign(a)] gives back a for the four alignments.
int CaseOfAlign(int align) {
  switch (align) {
    case RICH_ALIGN_LEFT: return 0;
    case RICH_ALIGN_CENTER: return 1;
    case RICH_ALIGN_RIGHT: return 2;
    default: return 3;
  }
}

// Sample counters that give the automatic indent of a numbering its typical width:
// by level style (1..6) and level (1, 2, then 3 to 8).
constexpr int kSampleCounter[6][3] = {
    {37, 17, 7}, // 1, 2, 3
    {38, 18, 8}, // 0, 1, 2
    {48, 12, 1}, // a, b, c
    {48, 12, 1}, // A, B, C
    {37, 17, 7}, // i, ii, iii
    {37, 17, 7}, // I, II, III
};

// A mixed (Null) three-state option counts as unticked, the same as 0.
bool IsTicked(const Option& o) {
  const Value v = o.GetData();
  return !IsNull(v) && v.To<int>() != 0;
}

} // namespace

void RulerStyleDisplay::Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword) const {
  w.DrawRect(r, paper);
  if (IsNull(q))
    return;
  // With r.top 0 and r.bottom 20, y is 9, so the two-unit line covers rows 9 and 10 around the
  // middle.
  const int y = (r.top + r.bottom) / 2 - 1;
  DrawHorzLineStyled(w, r.left, y, r.Width(), kLineWidth, ink, q.To<int>());
}

const RulerStyleDisplay& GetRulerStyleDisplay() {
  static const RulerStyleDisplay display;
  return display;
}

void BulletDisplay::Paint(Draw& w, const Rect& r, const Value& q, Color, Color paper, dword) const {
  w.DrawRect(r, paper);
  if (IsNull(q))
    return;
  // A value that names no bullet kind paints only the paper.
  const Image* img = nullptr;
  switch (q.To<int>()) {
    case BULLET_NONE: img = &RichEditImg::NoneBullet(); break;
    case BULLET_ROUND: img = &RichEditImg::RoundBullet(); break;
    case BULLET_ROUNDWHITE: img = &RichEditImg::RoundWhiteBullet(); break;
    case BULLET_BOX: img = &RichEditImg::BoxBullet(); break;
    case BULLET_BOXWHITE: img = &RichEditImg::BoxWhiteBullet(); break;
    case BULLET_TEXT: img = &RichEditImg::TextBullet(); break;
    default: return;
  }
  const Size sz = img->GetSize();
  w.DrawImage(r.left + (r.Width() - sz.cx) / 2, r.top + (r.Height() - sz.cy) / 2, *img);
}

// Zy scales the two-unit gap to the GUI's zoom, so rows keep their spacing at any scale.
int BulletDisplay::RowHeight() { return RichEditImg::RoundBullet().GetSize().cy + Zy(2); }

const BulletDisplay& GetBulletDisplay() {
  static const BulletDisplay display;
  return display;
}

void TabPositionEdit::SetData(const Value& v) {
  // The RIGHTPOS bit marks a stop measured from the right margin; its whole value is kept, and the
  // field shows only the distance without the bit.
  const bool right = !IsNull(v) && (v.To<int>() & RichTab::RIGHTPOS);
  right_measured_ = right ? v : Value();
  UnitEdit::SetData(right ? Value(v.To<int>() & ~RichTab::RIGHTPOS) : v);
}

Value TabPositionEdit::GetData() const {
  // Once the user edits the field, the plain length is returned and the right-margin measurement
  // is dropped.
  return !IsNull(right_measured_) && !IsModified() ? right_measured_ : UnitEdit::GetData();
}

Value TabPositionEdit::Format(const Value& v) const {
  if (IsNull(v) || !(v.To<int>() & RichTab::RIGHTPOS))
    return UnitEdit::Format(v);
  return Value(quibo::Format(FormatText::Translated("%s from right"),
                             AsString(UnitEdit::Format(v.To<int>() & ~RichTab::RIGHTPOS))));
}

Value ListEntryText::Format(const Value& v) const {
  // A key the list does not hold is shown as the raw value.
  const int i = list_.FindKey(v);
  return i >= 0 ? list_.GetValue(i) : v;
}

bool RunHeaderFooterDialog(String& header, String& footer, int unit) {
  // An empty runner opens no dialog, and the call then returns false, leaving header and footer
  // unchanged.
  return Runner() ? Runner()(header, footer, unit) : false;
}

void SetHeaderFooterRunner(HeaderFooterRunner runner) { Runner() = std::move(runner); }

bool RunPageTextsDialog(PageTexts& texts, int unit) {
  return PageRunner() ? PageRunner()(texts, unit) : false;
}

void SetPageTextsRunner(PageTextsRunner runner) { PageRunner() = std::move(runner); }

// Add comes first, then the layout id is set on the placed control.
void ParaFormatting::Place(Ctrl& c, int x, int cx, int y, int cy, const char* id) {
  Add(c.LeftPosZ(x, cx).TopPosZ(y, cy));
  c.LayoutId(id);
}

void ParaFormatting::PlaceLabel(Label& l, const char* text, int x, int cx, int y, int cy, const char* id) {
  l.SetText(t_(text));
  Place(l, x, cx, y, cy, id);
}

void ParaFormatting::PlaceBox(LabelBox& b, const char* text, int x, int cx, int y, int cy, const char* id) {
  b.SetLabel(t_(text));
  Place(b, x, cx, y, cy, id);
}

ParaFormatting::ParaFormatting() {
  // Group frames first, so that the controls inside them lie above.
  PlaceBox(alignment_box, "Alignment", 8, 100, 8, 116, "dv___0");
  PlaceBox(spacing_box, "Spacing", 116, 176, 8, 116, "dv___2");
  PlaceBox(flow_box, "Text flow", 300, 180, 8, 116, "dv___9");
  PlaceBox(ruler_box, "Ruler", 8, 472, 132, 40, "dv___17");
  PlaceBox(indent_box, "Indentation", 8, 176, 180, 124, "dv___24");
  PlaceBox(tabs_box, "Tabs", 192, 288, 180, 124, "dv___33");
  PlaceBox(numbering_box, "Numbering", 8, 472, 312, 68, "dv___37");

  align.SetLabel(t_("Left\nCenter\nRight\nJustify"));
  Place(align, 16, 84, 24, 84, "align");

  PlaceLabel(before_label, "Before", 128, 88, 24, 19, "dv___3");
  Place(before, 216, 68, 24, 19, "before");
  PlaceLabel(after_label, "After", 128, 88, 48, 19, "dv___5");
  Place(after, 216, 68, 48, 19, "after");
  PlaceLabel(linespacing_label, "Line spacing", 128, 88, 72, 19, "dv___7");
  Place(linespacing, 216, 68, 72, 19, "linespacing");
  // The keys are stored in FormatInfo::linespacing unchanged by StoreFormat.
  linespacing.Add(0, "1.0").Add(-3, "1.15").Add(-1, "1.5").Add(-2, "2.0");

  page.SetLabel(t_("Break page before"));
  Place(page, 308, 164, 24, 16, "page");
  firstonpage.SetLabel(t_("First on page"));
  Place(firstonpage, 308, 164, 40, 16, "firstonpage");
  keep.SetLabel(t_("Keep together"));
  Place(keep, 308, 164, 56, 16, "keep");
  keepnext.SetLabel(t_("Keep with next"));
  Place(keepnext, 308, 164, 72, 16, "keepnext");
  orphan.SetLabel(t_("Allow orphans"));
  Place(orphan, 308, 164, 88, 16, "orphan");
  newhdrftr.SetLabel(t_("New header / footer"));
  Place(newhdrftr, 308, 148, 104, 16, "newhdrftr");
  hdrftr.SetLabel(t_("..."));
  Place(hdrftr, 452, 20, 104, 19, "hdrftr"); // a button lower than 19 cuts its text

  PlaceLabel(ruler_label, "Ruler height", 16, 88, 144, 19, "dv___18");
  Place(ruler, 108, 68, 144, 19, "ruler");
  PlaceLabel(rulerink_label, "Ink", 192, 36, 144, 20, "dv___20");
  rulerink.NullText("---");
  Place(rulerink, 232, 92, 144, 19, "rulerink");
  PlaceLabel(rulerstyle_label, "Style", 340, 36, 144, 20, "dv___22");
  Place(rulerstyle, 380, 92, 144, 19, "rulerstyle");
  rulerstyle.SetDisplay(GetRulerStyleDisplay());
  // The leading Null entry lets the list show a mixed ruler style.
  for (const Value& style : {Value(), Value(RULER_SOLID), Value(RULER_DOT), Value(RULER_DASH)})
    rulerstyle.Add(style, style);

  PlaceLabel(lm_label, "Left margin", 16, 88, 200, 19, "dv___25");
  Place(lm, 108, 68, 200, 19, "lm");
  PlaceLabel(rm_label, "ParaLayout_rm_1_SetLabel\x07Right margin", 16, 88, 224, 19, "dv___27");
  Place(rm, 108, 68, 224, 19, "rm");
  PlaceLabel(indent_label, "First line", 16, 88, 248, 19, "dv___29");
  Place(indent, 108, 68, 248, 19, "indent");
  indent.AllowNegative();
  PlaceLabel(bullet_label,
             "\x0b"
             "Bullet",
             16, 104, 272, 24, "dv___31");
  // The row height comes from the bullet icon, so the list's rows fit the images BulletDisplay
  // paints.
  Place(bullet, 124, 52, 272, 24, "bullet");
  bullet.SetDisplay(GetBulletDisplay()).SetLineCy(BulletDisplay::RowHeight());
  for (int b : {BULLET_NONE, BULLET_ROUND, BULLET_ROUNDWHITE, BULLET_BOX, BULLET_BOXWHITE, BULLET_TEXT})
    bullet.Add(b, Value(b));

  Place(tabs, 200, 272, 196, 72, "tabs");
  tabtype.Add(int(RICH_ALIGN_LEFT), t_("Left"))
      .Add(int(RICH_ALIGN_RIGHT), t_("Right"))
      .Add(int(RICH_ALIGN_CENTER), t_("Centered"));
  tabfill.Add(0, t_("None")).Add(1, t_("....")).Add(2, t_("----")).Add(3, t_("__"));
  // tabpos is both editor and converter, so a right-measured stop's cell reads "<distance> from
  // right".
  tabs.AddColumn(t_("Tab position")).Edit(tabpos).SetConvert(tabpos);
  tabs.AddColumn(t_("Type")).Edit(tabtype).SetConvert(tabtype_text).Default(int(RICH_ALIGN_LEFT));
  tabs.AddColumn(t_("Fill")).Edit(tabfill).SetConvert(tabfill_text).Default(0);
  // Appending and Removing let the user add and delete stops, and StoreFormat writes the whole
  // list back.
  tabs.ColumnWidths("103 89 78").Appending().Removing();
  PlaceLabel(tabsize_label, "Default tab size", 200, 196, 276, 20, "dv___35");
  Place(tabsize, 404, 68, 276, 19, "tabsize");

  PlaceLabel(before_number_label, "Before number", 16, 100, 328, 20, "dv___38");
  Place(before_number, 116, 72, 328, 19, "before_number");
  PlaceLabel(after_number_label, "After number", 208, 100, 328, 20, "dv___40");
  Place(after_number, 308, 72, 328, 19, "after_number");
  reset_number.SetLabel(t_("Reset"));
  Place(reset_number, 396, 72, 328, 20, "reset_number");
  static const char* const kLevelStyles[] = {" - ",     "1, 2, 3",    "0, 1, 2",   "a, b, c",
                                             "A, B, C", "i, ii, iii", "I, II, III"};
  for (int i = 0; i < kNumberLevels; i++) {
    // The empty Null entry keeps a level unset; NumberingUsed treats any other entry, " - "
    // included, as numbering in use.
    n[i].Add(Value(), "");
    for (int s = 0; s <= NUMBER_I; s++)
      n[i].Add(s, kLevelStyles[s]);
    const std::string id = "n" + std::to_string(i);
    // Each level sits 56 units right of the previous one: level 7 starts at 16 + 392 = 408 and
    // ends at 462, inside the numbering box.
    Place(n[i], 16 + 56 * i, 54, 356, 19, id.c_str());
  }

  for (Ctrl* c : std::initializer_list<Ctrl*>{&bullet, &before_number, &after_number, &reset_number})
    c->WhenAction = [this] { RefreshAutoIndent(); };
  for (DropList& level : n)
    level.WhenAction = [this] { RefreshAutoIndent(); };
  newhdrftr.WhenAction = [this] { OnNewHeaderFooter(); };
  hdrftr.WhenAction = [this] { OnHeaderFooterButton(); };
  // Tab list edits set changed directly, so IsChanged reports them.
  tabs.WhenAction = [this] { MarkChanged(); };
  tabs.WhenAcceptRow = [this] { MarkChanged(); };
  // A Null bullet makes SyncNumberingEnable disable the numbering fields until a format is loaded.
  bullet.SetData(Value());
  SyncHeaderFooterButton();
  SyncNumberingEnable();
}

void ParaFormatting::SyncHeaderFooterButton() {
  const Value v = newhdrftr.GetData();
  // The button is enabled while the option is enabled and either ticked or mixed.
  hdrftr.Enable(newhdrftr.IsEnabled() && (IsNull(v) || v.To<int>() != 0));
}

void ParaFormatting::LoadFormat(int unit, const RichText::FormatInfo& fi, bool allow_header_footer,
                                const PageTexts* texts) {
  unit_ = unit;
  // Two copies are kept: page_texts is edited by the dialog, and loaded_page_texts stays as loaded
  // for StorePageTexts to compare against.
  page_texts = loaded_page_texts = texts ? std::optional<PageTexts>(*texts) : std::nullopt;
  newhdrftr.Enable(allow_header_footer);
  hdrftr.Enable(allow_header_footer);
  parafont = fi;
  const dword valid = fi.paravalid;
  auto length = [&](UnitEdit& e, dword bit, int value) {
    if (valid & bit)
      e.SetUnitAndValue(unit, value);
    else {
      // The unit is set even on an empty field, so a value typed later is read in the editor's
      // unit.
      e.SetUnit(unit);
      e.SetData(Value());
    }
  };
  length(ruler, FI::RULER, fi.ruler);
  length(before, FI::BEFORE, fi.before);
  length(lm, FI::LM, fi.lm);
  length(indent, FI::INDENT, fi.indent);
  length(rm, FI::RM, fi.rm);
  length(after, FI::AFTER, fi.after);
  // A mixed alignment chooses no case.
  align.SetData((valid & FI::ALIGN) ? Value(CaseOfAlign(fi.align)) : Value());
  if (texts) {
    // The option starts ticked when the page texts differ from a default-constructed PageTexts;
    // the paragraph's own header_qtf and footer_qtf are not loaded here.
    newhdrftr.SetData(int(*texts != PageTexts()));
  } else if (valid & FI::NEWHDRFTR) {
    newhdrftr.SetData(int(fi.newhdrftr));
    header_qtf = fi.header_qtf;
    footer_qtf = fi.footer_qtf;
  } else {
    newhdrftr.ThreeState();
    newhdrftr.SetData(Value());
  }
  // As with lengths, a property that differs across the selection makes the option three-state and
  // leaves it mixed.
  auto flag = [&](Option& o, dword bit, bool value) {
    if (valid & bit)
      o.SetData(int(value));
    else {
      o.ThreeState();
      o.SetData(Value());
    }
  };
  flag(firstonpage, FI::FIRSTONPAGE, fi.firstonpage);
  flag(page, FI::NEWPAGE, fi.newpage);
  flag(keep, FI::KEEP, fi.keep);
  flag(keepnext, FI::KEEPNEXT, fi.keepnext);
  flag(orphan, FI::ORPHAN, fi.orphan);
  rulerink.SetData((valid & FI::RULERINK) ? Value(fi.rulerink) : Value());
  rulerstyle.SetData((valid & FI::RULERSTYLE) ? Value(fi.rulerstyle) : Value());
  tabpos.SetUnit(unit);
  bullet.SetData((valid & FI::BULLET) ? Value(fi.bullet) : Value());
  linespacing.SetData((valid & FI::SPACING) ? Value(fi.linespacing) : Value());
  if (valid & FI::NUMBERING) {
    before_number.SetData(fi.before_number);
    after_number.SetData(fi.after_number);
    reset_number.SetData(int(fi.reset_number));
    for (int i = 0; i < kNumberLevels; i++)
      n[i].SetData(int(fi.level_style[i]));
  } else {
    before_number.SetData(Value());
    after_number.SetData(Value());
    for (DropList& level : n)
      level.SetData(Value());
    reset_number.SetData(0);
    reset_number.ThreeState();
  }
  tabs.Clear();
  // Only a uniform tab list is shown; when the list differs, the table stays empty, and
  // StoreFormat then leaves the stops alone unless the user adds rows.
  tabs_uniform_ = (valid & FI::TABS) != 0;
  if (tabs_uniform_)
    for (const RichTab& t : fi.tabs)
      tabs.Add({t.pos, int(t.align), int(t.fillchar)});
  length(tabsize, FI::TABSIZE, fi.tabsize);
  // This must run after the bullet, numbering and parafont are loaded, because AutoIndentWidth
  // reads them; a loaded indent equal to the automatic one keeps following later bullet changes.
  indent_set_by_user = fi.indent != AutoIndentWidth();
  SyncNumberingEnable();
  // Clearing the modify flags after every SetData keeps loaded values from counting as user
  // changes, and changed is reset last.
  ClearModifyDeep();
  SyncHeaderFooterButton();
  changed = false;
}

RichPara::NumberFormat ParaFormatting::ReadNumbering() const {
  RichPara::NumberFormat f;
  f.before_number = AsString(before_number.GetData());
  f.after_number = AsString(after_number.GetData());
  f.reset_number = IsTicked(reset_number);
  for (int i = 0; i < kNumberLevels; i++) {
    const Value v = n[i].GetData();
    // An unset (Null) level is stored as style 0.
    f.level_style[i] = IsNull(v) ? 0 : static_cast<std::uint8_t>(v.To<int>());
  }
  return f;
}

bool ParaFormatting::NumberingUsed() const {
  if (!before_number.GetText().empty() || !after_number.GetText().empty())
    return true;
  // A mixed reset option counts as numbering in use, as does a ticked one.
  const Value reset = reset_number.GetData();
  if (IsNull(reset) || reset.To<int>() != 0)
    return true;
  for (const DropList& level : n)
    if (!IsNull(level.GetData()))
      return true;
  return false;
}

dword ParaFormatting::StoreFormat(RichText::FormatInfo& fi) {
  dword mask = 0;
  // Each helper writes only a control holding a value and sets its bit in the mask, so a mixed
  // field leaves the target's property as it was.
  auto length = [&](const UnitEdit& e, dword bit, int& target) {
    const Value v = e.GetData();
    if (!IsNull(v)) {
      target = v.To<int>();
      mask |= bit;
    }
  };
  auto flag = [&](const Option& o, dword bit, bool& target) {
    const Value v = o.GetData();
    if (!IsNull(v)) {
      target = v.To<int>() != 0;
      mask |= bit;
    }
  };
  auto choice = [&](const Ctrl& c, dword bit, int& target) {
    const Value v = c.GetData();
    if (!IsNull(v)) {
      target = v.To<int>();
      mask |= bit;
    }
  };
  length(before, FI::BEFORE, fi.before);
  length(lm, FI::LM, fi.lm);
  length(indent, FI::INDENT, fi.indent);
  length(rm, FI::RM, fi.rm);
  length(after, FI::AFTER, fi.after);
  // GetIndex is negative when no case is chosen (a mixed alignment), so alignment is not written
  // then; index 1 writes RICH_ALIGN_CENTER.
  const int c = align.GetIndex();
  if (c >= 0 && c < int(std::size(kAlignOfCase))) {
    fi.align = kAlignOfCase[c];
    mask |= FI::ALIGN;
  }
  flag(page, FI::NEWPAGE, fi.newpage);
  flag(firstonpage, FI::FIRSTONPAGE, fi.firstonpage);
  // While the page texts are edited, the option stands for them and is not stored as the
  // paragraph's flag.
  if (!page_texts)
    flag(newhdrftr, FI::NEWHDRFTR, fi.newhdrftr);
  if (mask & FI::NEWHDRFTR) {
    // Unticking clears both texts in the record, so the paragraph starts no header or footer.
    fi.header_qtf = fi.newhdrftr ? header_qtf : String();
    fi.footer_qtf = fi.newhdrftr ? footer_qtf : String();
  }
  flag(keep, FI::KEEP, fi.keep);
  flag(keepnext, FI::KEEPNEXT, fi.keepnext);
  flag(orphan, FI::ORPHAN, fi.orphan);
  choice(bullet, FI::BULLET, fi.bullet);
  choice(linespacing, FI::SPACING, fi.linespacing);
  if (NumberingUsed()) {
    // Numbering is written as a whole once any part of it is in use.
    fi.GetNumberFormat() = ReadNumbering();
    mask |= FI::NUMBERING;
  }
  // A row still being edited counts as the user left it.
  tabs.AcceptEdit();
  // A uniform list is replaced even when the user removed every row, which clears the stops; a
  // mixed list with no new rows is left untouched.
  if (tabs_uniform_ || tabs.GetCount() > 0) {
    fi.tabs.clear();
    for (int i = 0; i < tabs.GetCount(); i++) {
      RichTab t;
      const Value pos = tabs.Get(i, TAB_POS);
      // An empty position cell reaches the model as Null, which drops the stop.
      t.pos = IsNull(pos) ? int(Null) : pos.To<int>();
      const Value type = tabs.Get(i, TAB_TYPE);
      const Value fill = tabs.Get(i, TAB_FILL);
      // A row left without a type is stored as a left stop, and one without a fill as fill 0.
      t.align = static_cast<std::uint8_t>(IsNull(type) ? RICH_ALIGN_LEFT : type.To<int>());
      t.fillchar = static_cast<std::uint8_t>(IsNull(fill) ? 0 : fill.To<int>());
      fi.tabs.push_back(t);
    }
    mask |= FI::TABS;
  }
  length(tabsize, FI::TABSIZE, fi.tabsize);
  length(ruler, FI::RULER, fi.ruler);
  const Value ink = rulerink.GetData();
  if (!IsNull(ink)) {
    fi.rulerink = ink.To<Color>();
    mask |= FI::RULERINK;
  }
  choice(rulerstyle, FI::RULERSTYLE, fi.rulerstyle);
  return mask;
}

bool ParaFormatting::IsChanged() const { return IsModifiedDeep() || changed; }

void ParaFormatting::SyncNumberingEnable() {
  const Value b = bullet.GetData();
  // Only an explicit BULLET_NONE enables numbering; a mixed (Null) bullet disables it.
  const bool on = !IsNull(b) && b.To<int>() == BULLET_NONE;
  before_number.Enable(on);
  after_number.Enable(on);
  for (DropList& level : n)
    level.Enable(on);
}

int ParaFormatting::AutoIndentWidth() const {
  const Value b = bullet.GetData();
  // Any real bullet gets the fixed indent, and a mixed bullet falls through to the numbering.
  if (!IsNull(b) && b.To<int>() != BULLET_NONE)
    return kBulletAutoIndent;
  if (!NumberingUsed())
    return 0;
  const RichPara::NumberFormat f = ReadNumbering();
  RichNumber sample;
  for (int i = 0; i < kNumberLevels; i++) {
    // Each numbered level gets a sample counter by style and level: level index 5 with style
    // NUMBER_1 reads kSampleCounter[0][2]. Other styles leave the level's counter at its default.
    const int style = f.level_style[i];
    if (style >= NUMBER_1 && style <= NUMBER_I)
      sample.n[i] = kSampleCounter[style - 1][std::min(i, 2)];
  }
  // Levels that all hold " - " and empty texts number nothing: no room to make.
  const String number = sample.GetText(f);
  if (number.empty())
    return 0;
  // The number plus one space, measured in the paragraph's font, gives the indent in dots.
  const String text = number + " ";
  return parafont.GetTextWidth(std::string_view(text));
}

void ParaFormatting::RefreshAutoIndent() {
  SyncNumberingEnable();
  // A typed indent or a loaded one that differed from the automatic width is kept.
  if (indent.IsModified() || indent_set_by_user)
    return;
  indent.SetData(AutoIndentWidth());
  // Clearing the modify flag lets the next bullet or numbering change recompute the indent again.
  indent.ClearModify();
}

std::optional<PageTexts> ParaFormatting::StorePageTexts() const {
  if (!page_texts)
    return std::nullopt;
  // An unticked (or mixed) option stands for no page texts at all, the default PageTexts.
  const PageTexts texts = IsTicked(newhdrftr) ? *page_texts : PageTexts();
  if (texts == *loaded_page_texts)
    return std::nullopt;
  return texts;
}

void ParaFormatting::OnNewHeaderFooter() {
  SyncHeaderFooterButton();
  const Value v = newhdrftr.GetData();
  // Ticking or leaving the option mixed opens the header/footer dialog at once; unticking only
  // disables the button.
  if ((IsNull(v) || v.To<int>() != 0))
    OnHeaderFooterButton();
}

void ParaFormatting::OnHeaderFooterButton() {
  // The page texts dialog is used when page texts were loaded, else the paragraph's own texts;
  // changed is set only when the dialog is confirmed.
  if (page_texts ? RunPageTextsDialog(*page_texts, unit_)
                 : RunHeaderFooterDialog(header_qtf, footer_qtf, unit_))
    changed = true;
}

} // namespace quibo

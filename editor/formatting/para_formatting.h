// ParaFormatting: the panel that shows and edits every paragraph property of a format
// record. Loading shows each uniform property and leaves a differing one empty (Null);
// storing writes back only the controls that hold a value and answers the paragraph mask
// of what it wrote. The paragraph format dialog and the style manager embed it.
#pragma once

#include "editor/formatting/unit_edit.h"
#include "platform/draw/draw.h"
#include "platform/gui/widgets/array_ctrl.h"
#include "platform/gui/widgets/color_pusher.h"
#include "platform/gui/widgets/display.h"
#include "platform/gui/widgets/drop_list.h"
#include "platform/gui/widgets/static_ctrls.h"
#include "platform/gui/widgets/switch_ctrl.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "richtext/model/range_format.h"

#include <functional>
#include <optional>

namespace quibo {

// Paints a ruler style (0 solid, 1 dotted, 2 dashed) as a line across the rectangle;
// Null paints only the paper.
class RulerStyleDisplay : public Display {
 public:
  // Thickness of the sample line, units of the target.
  static constexpr int kLineWidth = 2;
  void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
};
const RulerStyleDisplay& GetRulerStyleDisplay();

// Paints a bullet kind (0 none .. 5 text) as the editor's bullet icon, centred.
class BulletDisplay : public Display {
 public:
  void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
  // The icon's height plus a small gap: the height of a bullet list's rows.
  static int RowHeight();
};
const BulletDisplay& GetBulletDisplay();

// The tab-stop position field. A stop measured from the right margin shows its distance
// and keeps its stored value until the user edits the position.
class TabPositionEdit : public UnitEdit {
 public:
  void SetData(const Value& v) override;
  Value GetData() const override;
  // "<distance> from right" for a right-measured stop, else the length in the unit.
  Value Format(const Value& v) const override;

 private:
  Value right_measured_;
};

// Shows a drop list's key as the text of its entry (a table column's cells).
class ListEntryText : public Convert {
 public:
  explicit ListEntryText(const DropList& list) : list_(list) {}
  Value Format(const Value& v) const override;

 private:
  const DropList& list_;
};

// Runs the header/footer dialog on the two QTF texts; true (with the texts written back)
// on OK. unit is the calling editor's display unit. Until the dialog is installed with
// SetHeaderFooterRunner it opens nothing and answers false.
bool RunHeaderFooterDialog(String& header, String& footer, int unit);
using HeaderFooterRunner = std::function<bool(String& header, String& footer, int unit)>;
void SetHeaderFooterRunner(HeaderFooterRunner runner);

// Runs the dialog on the document's page texts (its header and footer and its first page's
// own); true (with the texts written back) on OK. Installed with SetPageTextsRunner; until
// then it opens nothing and answers false.
bool RunPageTextsDialog(PageTexts& texts, int unit);
using PageTextsRunner = std::function<bool(PageTexts& texts, int unit)>;
void SetPageTextsRunner(PageTextsRunner runner);

class ParaFormatting : public Ctrl {
 public:
  // Layout units.
  static constexpr Size kSize = Size(488, 380);
  // The indent a bullet gets when the user typed none (dots).
  static constexpr int kBulletAutoIndent = 150;
  static constexpr int kNumberLevels = 8;

  ParaFormatting();

  // With `texts` (the cursor at the document's start), "New header / footer" shows and
  // edits the document's page texts instead of the paragraph's own header and footer.
  void LoadFormat(int unit, const RichText::FormatInfo& fi, bool allow_header_footer,
                  const PageTexts* texts = nullptr);
  // Writes the controls that hold a value into fi; the paragraph mask of what was written
  // (never the header and footer while the page texts are edited).
  dword StoreFormat(RichText::FormatInfo& fi);
  // The page texts as edited, unticked: none; nothing when they are as loaded or were not
  // loaded.
  std::optional<PageTexts> StorePageTexts() const;
  // The user changed something since the last loading.
  bool IsChanged() const;

  bool NumberingUsed() const;
  RichPara::NumberFormat ReadNumbering() const;
  // The numbering texts and levels are enabled exactly while no bullet is chosen.
  void SyncNumberingEnable();
  // The first-line indent a bullet or the numbering asks for (dots).
  int AutoIndentWidth() const;
  // After a bullet or numbering change: the automatic indent, unless the user set one.
  void RefreshAutoIndent();
  void OnNewHeaderFooter();
  void OnHeaderFooterButton();
  void MarkChanged() { changed = true; }

  // Group frames and labels, in layout order.
  LabelBox alignment_box, spacing_box, flow_box, ruler_box, indent_box, tabs_box, numbering_box;
  Label before_label, after_label, linespacing_label, ruler_label, rulerink_label, rulerstyle_label, lm_label,
      rm_label, indent_label, bullet_label, tabsize_label, before_number_label, after_number_label;

  Switch align;
  UnitEdit before, after;
  DropList linespacing;
  Option page, firstonpage, keep, keepnext, orphan, newhdrftr;
  Button hdrftr;
  UnitEdit ruler;
  ColorPusher rulerink;
  DropList rulerstyle;
  UnitEdit lm, rm, indent;
  DropList bullet;
  // Rows of (position in dots, alignment, fill), edited in place.
  ArrayCtrl tabs;
  UnitEdit tabsize;
  EditString before_number, after_number;
  Option reset_number;
  DropList n[kNumberLevels];

  // The tab list's cell editors, and how its type and fill cells show.
  enum TabColumn { TAB_POS, TAB_TYPE, TAB_FILL };
  TabPositionEdit tabpos;
  DropList tabtype, tabfill;
  ListEntryText tabtype_text{tabtype}, tabfill_text{tabfill};

  bool indent_set_by_user = false;
  Font parafont;
  bool changed = false;
  String header_qtf, footer_qtf;
  std::optional<PageTexts> page_texts, loaded_page_texts; // while the page texts are edited

 private:
  void Place(Ctrl& c, int x, int cx, int y, int cy, const char* id);
  void PlaceLabel(Label& l, const char* text, int x, int cx, int y, int cy, const char* id);
  void PlaceBox(LabelBox& b, const char* text, int x, int cx, int y, int cy, const char* id);
  void SyncHeaderFooterButton();

  int unit_ = UNIT_POINTS;
  bool tabs_uniform_ = false;
};

} // namespace quibo

// RichText: the document value. A RichTxt together with the document's named paragraph
// styles, the recursive mutex that the layout, painting and position queries hold, and
// two printing settings. Documents are values: copies are deep (the page header and
// footer included), moves leave the source empty.
//
// Also here: the entries that build documents from QTF and from plain text.
#pragma once

#include "platform/core/mutex.h"
#include "richtext/model/style.h"
#include "richtext/model/table.h"
#include "richtext/model/rich_txt.h"
#include "richtext/model/zoom.h"
#include "richtext/model/page_pos.h"
#include "richtext/model/page_setup.h"

#include <climits>
#include <memory>
#include <string_view>

namespace quibo {

class RichText : public RichTxt {
 public:
  // Paragraphs of style `from` take style `to` (and a new serial).
  class StyleChangeOp : public ParaOp {
   public:
    StyleChangeOp(const Uuid& from, const Uuid& to) : from(from), to(to) {}
    bool Apply(Para& para) override;

   private:
    Uuid from;
    Uuid to;
  };

  // Every paragraph takes a new serial; ids the map lacks become the "Default" id.
  class SetStylesOp : public ParaOp {
   public:
    explicit SetStylesOp(const RichStyles& styles) : styles(styles) {}
    bool Apply(Para& para) override;

   private:
    const RichStyles& styles;
  };

  // Copies the style of each paragraph of source into target's map when target lacks
  // it. Changes no paragraph.
  class MergeStylesOp : public ParaOp {
   public:
    MergeStylesOp(RichText& target, const RichText& source) : target(target), source(source) {}
    bool Apply(Para& para) override;

   private:
    RichText& target;
    const RichText& source;
  };

  RichText();
  RichText(const RichText& src);
  RichText& operator=(const RichText& src);
  RichText(RichText&& src) noexcept;
  RichText& operator=(RichText&& src) noexcept;
  ~RichText();

  // Resets caches and tracking and puts the style "Default" under the Null id.
  void Init();
  // An empty document: no parts, only the "Default" style, no page header, footer,
  // page-number format or page of its own (a new document must not show the old one's).
  void Clear();

  // Adds or replaces a style; the stored format gets the id, language 0 and no page
  // break before. True when any paragraph uses the style.
  bool SetStyle(const Uuid& id, const RichStyle& style);
  // Replaces the whole map by a copy (the same rules for language and page break);
  // paragraphs of ids the new map lacks move to "Default". True when the text has a
  // paragraph.
  bool SetStyles(const RichStyles& styles);
  // Moves the style's paragraphs to "Default" and removes the style. An id the map
  // lacks changes nothing.
  void RemoveStyle(const Uuid& id);
  const RichStyles& GetStyles() const { return styles; }
  const RichStyle& GetStyle(const Uuid& id) const { return quibo::GetStyle(styles, id); }

  // Moves the source's parts to the end of this document, with the styles they use
  // that this document lacks. The source keeps its styles and is left without parts.
  void AppendMove(RichText& source);

  // Scales every length of the document by z. A zoom of m/m changes nothing.
  void ApplyZoom(Zoom z);

  using RichTxt::EvaluateFields;
  bool EvaluateFields(const VectorMap<String, Value>& vars) { return RichTxt::EvaluateFields(styles, vars); }

  // ---- Position queries and page layout (richpos.cpp, richtext/layout/) ----
  // What lies at pos, entering tables down to maxlevel; holds the mutex.
  RichPos GetRichPos(int pos, int maxlevel = INT_MAX) const;
  // The context in which the document is walked for the page rectangle from py.
  RichLayoutContext Context(const Rect& page, PagePos py) const;
  // Evaluates the page fields ("PAGENUMBER" = pageindex + 1, "PAGECOUNT") in place.
  RichText& EvaluatePageFields(int pageindex, int pagecount);
  // The place where the text ends when laid out on pages of the rectangle page.
  PagePos GetHeight(const Rect& page) const;
  // The end as far as the layout on `page` has come: GetHeight's answer once every part is
  // laid out (`exact` then true), else the place reached stretched by the share of the
  // text laid out before it. Only when no more than `rest` parts are left to lay out (a
  // short document), it lays them out and answers exactly.
  static constexpr int kShortRest = 64;
  PagePos GetHeightSoFar(const Rect& page, bool* exact = nullptr, int rest = kShortRest) const;
  // Lays out up to `parts` more parts on `page`, resuming where the layout stands; true
  // once every part is laid out.
  bool LayOutAhead(const Rect& page, int parts) const;
  // ---- Document geometry (richtext/layout/document_geometry.cpp, page.cpp) ----
  // Height in device units of the text laid out cx device units wide at zoom z.
  int GetHeight(Zoom z, int cx) const;
  int GetWidth() const;
  // Paints the text from py, then the headers and footers of the pages painted.
  void Paint(PageDraw& pw, PagePos py, const Rect& page, const PaintInfo& pi) const;
  void Paint(PageDraw& pw, const Rect& page, const PaintInfo& pi) const;
  // Paints the first page at (x, y), cx device units wide.
  void Paint(Draw& w, int x, int y, int cx, const PaintInfo& pi) const;
  void Paint(Zoom z, Draw& w, int x, int y, int cx) const;
  void Paint(Draw& w, int x, int y, int cx) const;
  void PaintHeaderFooter(PageDraw& pw, const Rect& page, PagePos py, const PaintInfo& pi, int from_page,
                         int to_page) const;
  RichCaret GetCaret(int pos, const Rect& page) const;
  int GetPos(int x, PagePos y, const Rect& page) const;
  int GetVertMove(int pos, int gx, const Rect& page, int dir) const;
  Vector<RichValuePos> GetValPos(const Rect& page, int kind) const;
  // The table column border or frame edge under the point; table 0 and column Null
  // away from every table.
  RichHotPos GetHotPos(int x, PagePos y, int tolerance, const Rect& page) const;
  // The vertical band [top, bottom) to repaint after the edits recorded since the last
  // ResetUpdateTracking and the selection change from (osell, oselh) to (sell, selh).
  // A band that runs to the end ends at GetHeightSoFar's end. False (top == bottom) when
  // nothing needs repainting. An edit that also shows on other pages (in the header rows a
  // table repeats) gives those as `repeated`; without it, such an edit repaints to the end.
  bool GetInvalidRange(PagePos& top, PagePos& bottom, const Rect& page, int sell, int selh, int osell,
                       int oselh, RepeatedBand* repeated = nullptr) const;
  // Prints through the print dialog; true when the pages reached the printing system.
  // Defined with the views (views/print_dialog.cpp, library views), since
  // it needs the GUI; only programs that link that library may call it.
  bool PrintWithDialog(const Rect& page, int current = 0, const String& name = String()) const;
  // ---- end of layout declarations ----

  // ---- Range editing (range_edit.cpp) ----
  // A range lies inside the one text (the document's or a cell's) that holds its start.
  // Removes count positions from pos; the range is cut at the end of that text. A range
  // that would end inside a table changes nothing.
  void Remove(int pos, int count);
  // Inserts the whole of text at pos, adding the styles it uses that this document
  // lacks. The first resulting paragraph takes the format of text's first paragraph,
  // the last one the format of the paragraph that was split.
  void Insert(int pos, const RichText& text);
  // The range as a new document with all of this document's styles; a range reaching
  // past the end of its text ends with an extra empty "Default" paragraph.
  RichText Copy(int pos, int count) const;
  // The selection end to use from anchor towards pos: kept inside the anchor's text and
  // moved past any table it would cut, away from the anchor.
  int AdjustSelectionEnd(int anchor, int pos) const;
  // ---- end of range editing ----

  // ---- Range formatting (range_format.h/.cpp) ----
  struct FormatInfo;
  struct Formatting;
  // The common format of a range of one text; holds the mutex.
  FormatInfo GetFormatInfo(int pos, int count) const;
  // Formats the range with the valid properties of info.
  void ApplyFormatInfo(int pos, const FormatInfo& info, int count);
  // The formatting of the paragraphs the range touches; holds the mutex. With range_only
  // (the change to come keeps the style and the character formats outside the range), a
  // range inside one long paragraph keeps the paragraph's format and the range's alone.
  Formatting SaveFormat(int pos, int count, bool range_only = false) const;
  // Reapplies saved formatting from the paragraph holding pos, as far as the record
  // and the parts last.
  void RestoreFormat(int pos, const Formatting& info);
  // The formatting of every paragraph of the document, cells included, and its
  // reapplication; paragraphs that still have their saved format are left untouched.
  Formatting SaveFormat() const;
  void RestoreFormat(const Formatting& info);
  // Re-bases the paragraph at pos on style id: what it set on its own stays, the rest
  // follows the new style. (The editor calls this "set paragraph style".)
  void ReStyle(int pos, const Uuid& id);
  // The paragraph at pos takes style id keeping its visible format unchanged. (The
  // editor's "set paragraph style, keep format".)
  void SetParaStyle(int pos, const Uuid& id);
  // ---- end of range formatting ----

  // ---- Whole-table operations by table number (table_ops.cpp) ----
  // Table numbers run from 1 in document order; a number out of range changes nothing
  // and reads give defaults.
  bool IsTableNumber(int n) const { return n >= 1 && n <= GetTableCount(); }
  RichTable::Format GetTableFormat(int n) const;
  void SetTableFormat(int n, const RichTable::Format& fmt);
  RichTable CopyTable(int n) const;
  // Puts a copy of table in place of the paragraph at pos; answers the number of the
  // table placed (0 when pos holds no paragraph).
  int SetTable(int pos, const RichTable& table);
  void ReplaceTable(int n, const RichTable& table);
  // Table n becomes one empty "Default" paragraph.
  void DestroyTable(int n);
  // Whether the part directly before (after) table n is an empty paragraph.
  // (The editor's "has empty paragraph beside".)
  bool CanRemoveParaSpecial(int n, bool before) const;
  // Whether an empty paragraph may be put before (after) table n. (The editor's "needs
  // paragraph beside".)
  bool ShouldInsertParaSpecial(int n, bool before) const;
  void InsertParaSpecial(int n, bool before, const RichPara::Format& fmt);
  // Removes the empty paragraph before (after) table n; anything else stays.
  void RemoveParaSpecial(int n, bool before);
  // The cell covering slot (row, column), clamped to the table; (0, 0) for a table
  // without rows or columns.
  Point GetMasterCell(int n, int row, int column) const;
  // ---- end of whole-table operations ----

  // ---- Rows, columns and cells of a table by number (table_cell_ops.cpp) ----
  // Cells are slots (x column, y row); rectangles are slot rectangles, inclusive. A
  // table number, row, column, cell or rectangle out of range changes nothing and
  // reads give defaults. Each change lays the whole document out again.
  // A new table of the rectangle's cells. (The editor's "copy cells".)
  RichTable CopyTable(int n, const Rect& r) const;
  void InsertTableRow(int n, int row);
  // The last row of a table stays: a table keeps at least one cell.
  void RemoveTableRow(int n, int row);
  void InsertTableColumn(int n, int column);
  // The last column of a table stays.
  void RemoveTableColumn(int n, int column);
  void SplitCell(int n, Point cell, Size size);
  // Joins the cells of the rectangle, grown to whole cells, into its top-left cell:
  // their texts follow its own, each without its final empty paragraph. (The editor's
  // "join cell".)
  void JoinCells(int n, const Rect& r);
  // (The editor's "paste table at".)
  void PasteCells(int n, Point at, const RichTable& source);
  RichCell::Format GetCellFormat(int n, const Rect& r) const;
  void SetCellFormat(int n, const Rect& r, const RichCell::Format& fmt, bool setkeep, bool setround);
  // Every cell of the rectangle becomes one empty paragraph in the format it began with.
  void ClearCells(int n, const Rect& r);
  // The common format of the whole texts of the rectangle's cells. (The editor's "cells
  // format info".)
  FormatInfo GetFormatInfoOfCells(int n, const Rect& r) const;
  void ApplyFormatInfoToCells(int n, const Rect& r, const FormatInfo& info);
  // ---- end of rows, columns and cells ----

  mutable RecursiveMutex mutex;
  RichStyles styles;
  String pagenumber_format; // page number and page count under printed pages; empty = none
  bool nolinks = false;     // print links without their colour
  PageSetup page_setup;     // the paper and margins the document asks for; none: the application's
  FirstPageHeaderFooter first_page;

 private:
  // Runs change on table n when n is in range and check accepts the table; the lookup
  // marks the way to it changed, and the document is laid out again from its start.
  template <class Check, class Change>
  void EditTable(int n, Check check, Change change);
};

// Parses QTF (UTF-8). Never fails: a syntax error leaves what was parsed so far plus the
// parser's error paragraph.
RichText ParseQTF(std::string_view qtf, int accesskey = 0, void* context = nullptr);

// Replaces the document in slot by the parse of qtf, or empties the slot when qtf is
// empty. Used for the page header and footer of documents, tables and paragraphs.
void SetRichTextFromQTF(std::unique_ptr<RichText>& slot, const String& qtf);

} // namespace quibo

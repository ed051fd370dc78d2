// EditCore: the editing core of the rich-text editor, without a window. It holds the
// document, the selection (a Selection: cursor and anchor with their position records, a
// cell range, a selection that starts before a leading table, the selected object), the
// formats in force at the cursor (formatinfo) and the undo history, all private: callers
// read them through the accessors and change them only through the operations below.
//
// Every primitive that changes the document records its own undo entry, so a command
// built from them cannot forget one: Insert, Remove, RemoveSelection, ApplyFormatRange,
// ApplyStyle, ChangeTable (rows, columns, cells), PasteText and the special paragraphs
// beside tables. A command starts its user action with NextUndo; OneUndoStep keeps
// several commands one action.
//
// The control around the core (RichEdit) learns what to follow through an EditCoreHost:
// the view after a move, the tool-bar controls after formatinfo is read anew, the
// modification flag. Without a host the core runs alone (tests need no display).
// Positions are character offsets into the document; lengths are dots (1/600 inch).
#pragma once

#include "editor/core/selection.h"
#include "editor/core/undo_records.h"
#include "platform/core/text_array_ops.h"
#include "richtext/layout/page.h"
#include "richtext/model/page_setup.h"
#include "richtext/model/richpos.h"
#include "richtext/model/richtext.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace quibo {

class UndoHistory;

// What the core tells the control that shows it. Each hook does nothing by default.
class EditCoreHost {
 public:
  virtual ~EditCoreHost() = default;
  // Whether the user may not change the document.
  virtual bool IsCoreReadOnly() const { return false; }
  // The document was emptied (before the cursor is placed in it).
  virtual void CoreCleared() {}
  // A document was taken over (before the cursor is placed in it).
  virtual void CoreDocumentTaken() {}
  // The modification flag changed (true: the document differs from the saved one).
  virtual void CoreModified(bool) {}
  // An undo record was added: the document is about to change.
  virtual void CoreChanging() {}
  // The cursor was placed by Move; select: the anchor stayed.
  virtual void CoreMoved(bool) {}
  // Finish brought the position records and the caret in line: the view follows.
  virtual void CoreFinished() {}
  // formatinfo was read anew.
  virtual void CoreFormatsRead() {}
  // The selection was dropped or removed (a found match goes with it).
  virtual void CoreSelectionDropped() {}
  // A document is about to be inserted (the language list takes its languages).
  virtual void CoreInserting(const RichText&) {}
  // The document's styles may have changed.
  virtual void CoreStylesChanged() {}
  // What the owner's bar shows may have changed.
  virtual void CoreBarChanged() {}
  // The page the document is laid out on (dots): the view's.
  virtual std::optional<Size> CorePageSize() const { return std::nullopt; }
  // The style chosen for ApplyChosenStyle; null: the style of formatinfo.
  virtual std::optional<Uuid> CoreChosenStyle() const { return std::nullopt; }
};

class EditCore : public TextArrayOps {
 public:
  static constexpr int kDefaultBulletIndent = 150;

  EditCore();
  ~EditCore() override;
  EditCore(const EditCore&) = delete;
  EditCore& operator=(const EditCore&) = delete;

  void SetHost(EditCoreHost* h) { host = h ? h : &nohost; }

  // ----- TextArrayOps -----
  // The character at a position; 127 for an object or a field.
  int GetCharAt(int64 pos) const override;
  int64 GetTotal() const override { return text.GetLength(); }

  // ----- the document -----
  // One empty paragraph in the current language, no history, cursor at 0.
  void Clear();
  // Takes a document over (one empty paragraph when it has no part); cursor at 0.
  void Pick(RichText&& t);
  const RichText& Get() const { return text; }
  bool IsReadOnly() const { return readonly || host->IsCoreReadOnly(); }
  // A read-only core moves the cursor but changes nothing.
  void SetReadOnly(bool b = true) { readonly = b; }
  // The modification flag: set by every change, cleared by ClearModify.
  void SetModify();
  bool IsModified() const { return modified; }
  // The page the document is laid out on: the document's own, else the host's, else the
  // default page's (DefaultPage).
  Size GetPageSize() const;
  Rect GetPageRect() const { return Rect(GetPageSize()); }
  // Typing replaces the character at the cursor (the Insert key's mode).
  bool IsOverwrite() const { return overwrite; }
  void SetOverwrite(bool on) { overwrite = on; }
  // The indent a bullet switched on gives its paragraph (dots).
  int GetBulletIndent() const { return bulletindent; }
  // Whether the text changed since the last call: the host takes the change once.
  bool TakeTextChanged() { return std::exchange(textchanged, false); }

  // ----- cursor and selection -----
  // The one way to move the cursor; with select the anchor stays.
  void Move(int newpos, bool select = false);
  // Move, then the column of vertical moves from the new caret.
  void MoveSetColumn(int pos, bool select = false);
  // Selects count characters from pos (the end saturates).
  void Select(int pos, int count);
  // The common step after any change of text, cursor or anchor: the position records,
  // the cell range, the before-table mark and the caret; then the host's view.
  void Finish();
  // Finish, then formatinfo read anew.
  void SyncCursorAndFormat() {
    Finish();
    UpdateFormatInfo();
  }
  // The anchor to the cursor: no text, cell or before-table selection.
  void CollapseSelection();
  // The cursor and the anchor to pos, no object selected (no find window touched, no
  // column kept: typing and deleting steps).
  void PlaceCursor(int pos);
  // One line up (-1) or down (+1), then pagedelta dots further.
  void MoveVertical(int dir, bool select, int pagedelta = 0);
  // Along the caret's line to its start (-1) or end (+1).
  void MoveInLine(int dir, bool select);
  // Shift with an arrow while a cell range is selected.
  void MoveCellSelection(int dx, int dy);
  // The word at or just before the cursor (letters, with apostrophes between letters);
  // (0, 0) when there is none.
  void WordBoundsAtCursor(int& pos, int& len) const;
  // The object at pos selected (the cursor stays; formatinfo becomes the object's), and
  // none selected; false when no object is at pos.
  bool SelectObject(int pos);
  void DeselectObject();
  const Selection& GetSelection() const { return sel; }
  bool IsSelection() const { return sel.IsSelection(); }
  int GetCursor() const { return sel.cursor; }
  int GetAnchor() const { return sel.anchor; }
  // The cursor's caret as the last Finish found it.
  const RichCaret& GetCursorCaret() const { return cursorcaret; }
  // formatinfo from the text at the cursor, over the selection or of the object.
  void UpdateFormatInfo();
  // Every field evaluated again with the document's styles and vars (no undo record: a
  // field's text is computed, not the user's).
  void EvaluateFields(const VectorMap<String, Value>& vars);
  // The spelling marks are found again (the user's word list changed).
  void RecheckSpelling() { text.Invalidate(); }
  // The view repainted what the edits since the last call changed.
  void ResetUpdateTracking() { text.ResetUpdateTracking(); }
  // The formats in force (at the cursor, over the selection or of the object).
  const RichText::FormatInfo& GetFormatInfo() const { return formatinfo; }
  // formatinfo becomes f, then its masked parts apply as ApplyFormat's.
  void ApplyFormatInfo(const RichText::FormatInfo& f, dword charmask, dword paramask);

  // ----- inserting and removing (text_edit.cpp) -----
  // Inserts a document with its undo record; typed runs share one record.
  void Insert(int pos, const RichText& doc, bool typing);
  // Removes a range (clamped; refused across cells and when read-only: false) with its
  // undo record. With keepformat the joined paragraph takes the style and formats found
  // at pos.
  bool Remove(int pos, int count, bool keepformat = false);
  // Removes the text or cell selection; false when nothing is selected.
  bool RemoveSelection(bool keepformat = false);
  bool CrossesCells(int a, int b) const;
  // Backspace (b = a - 1, back) and Delete (b = a + 1) beside a table: removes an empty
  // paragraph there, or refuses the removal; false when the ordinary removal may go on.
  bool RemoveSpecialParagraph(int a, int b, bool back);
  // Enter at the very start or end of a table opens an empty paragraph beside it.
  bool InsertSpecialParagraph();
  // Enter in an empty or Backspace at the start of a bulleted or numbered paragraph.
  bool RemoveBullet(bool back);
  // The paragraph break at the cursor.
  void NewParagraph();
  // Replaces the selection with a document.
  void PasteText(const RichText& doc);
  // A pasted or dropped document: a single table goes over the cursor's cells (the
  // selection collapsed), anything else replaces the selection.
  void PasteDocument(RichText doc);
  // Replaces the object at objectpos; it stays selected.
  void ReplaceObject(const RichObject& obj);
  // Inserts an object at the cursor in place of the selection, in the format in force.
  void InsertObject(const RichObject& obj);
  // "To single paragraph": the selection joined into one paragraph, blanks collapsed.
  void ToPara();

  // ----- find and replace (text_edit.cpp, over find_iterator.h) -----
  // The first match of pattern at or after start (table cells included), or -1; an empty
  // pattern finds nothing.
  int FindNext(const WString& pattern, bool wholeword, bool ignorecase, int start) const;
  // Replaces count characters from pos (clamped; refused across cells) with doc, in the
  // current action so that one Undo takes it back; the cursor after the replacement.
  void ReplaceRange(int pos, int count, const RichText& doc);

  // ----- the editing keys (edit_keys.cpp) -----
  // A key code of platform/gui/keys.h as one action: the cursor keys (also on a read-only
  // core), then typing and the editing keys; false when the key is not the core's.
  bool Key(dword key, int count);
  // The cursor keys alone, and typing and the editing keys alone: for a control that
  // began the action and tried its own keys between them, so no key is handled twice.
  bool MoveKey(dword key);
  bool EditKey(dword key, int count);
  // Dots that Page Up and Page Down move.
  void SetPageMove(int dots) { pagemove = dots; }
  // Each is one action. c is the character typed (count times).
  bool TypeCharacter(dword c, int count);
  bool EnterKey();
  bool TabKey(dword c, int count);
  bool BackspaceKey();
  bool DeleteKey();
  bool DeletePrevWord();
  bool DeleteNextWord();
  // Called on text about to be typed in; the default leaves it as it is.
  std::function<void(RichText&)> filter;

  // ----- formats (format_apply.cpp) -----
  // Applies the masked parts of formatinfo to the selection, the object or the paragraph;
  // a character change without selection is kept for the text typed next.
  void ApplyFormat(dword charmask, dword paramask);
  // Formats a range with its undo record.
  void ApplyFormatRange(int pos, const RichText::FormatInfo& info, int count);
  // The style id to the paragraphs of the selection, with the style's formats.
  void ApplyStyle(const Uuid& id);
  // The style the host chose (the style of formatinfo without a host) applied again.
  void ApplyChosenStyle();
  // Applies the paragraph properties of formatinfo that the mask names to the cursor's
  // paragraph, the cell range or the selection; no undo record, no refresh.
  void ApplyParaFormat(dword paramask);
  // The toggles clear a property the whole selection has, else set it.
  void ToggleFontStyle(dword bit, bool set_now, void (*set)(Font&, bool));
  void Bold();
  void Italic();
  void Underline();
  void Strikeout();
  // Cleared when set; when clear, a mixed selection stays without capitals.
  void Capitals();
  // 0 normal, 1 superscript, 2 subscript.
  void SetScript(int script);
  void SetAlign(int align);
  // The same bullet over all of the selection switches it off (the style's indent back).
  void SetBullet(int bullet);
  // The style id takes the format in force (a new style when isnew) and the cursor's
  // paragraph takes the style; the paragraph's format and the style are recorded.
  void StoreStyle(const Uuid& id, const RichStyle& style, bool isnew);
  // Any change of the style map (the style manager's), with the whole map and every
  // paragraph's format recorded.
  void ChangeStyles(const std::function<void(RichText&)>& change);
  // Each one action: one character property of formatinfo set and applied.
  void SetFaceIndex(int face);
  void SetHeightDots(int dots);
  void SetInkColor(Color c);
  void SetPaperColor(Color c);
  void SetLanguageCode(int code);
  void SetLink(const String& link);
  void SetIndexEntry(const WString& entry);
  void SetLabel(const String& label);

  // ----- paragraph editing through the ruler (ruler_editing.cpp) -----
  // The width of the cursor's text column (dots): the ruler's scale.
  int GetRulerTextWidth() const { return cursorcaret.textpage.Width(); }
  // A press on the ruler: one undo step holding the formats before the change; false on a
  // read-only core.
  bool BeginRulerEdit();
  // Adds a tab stop at pos (refused outside the column or beyond the stop limit).
  void AddTabAt(int pos, int align);
  static constexpr std::size_t kMaxRulerTabs = 30000;
  // A marker (0 left margin, 1 right margin, 2 indent, 3 + i tab stop i) dragged to pos;
  // a Null tab position removes the stop while it stays. False for an unknown index.
  bool MoveRulerMarker(int marker, int pos);
  // Tab stop i's alignment (0 keeps it) and fill; fill -1 removes the stop.
  bool SetRulerTab(int tab, int align, int fill);

  // ----- tables (table_edit.cpp) -----
  // Each is one action and runs only without a selection (JoinCells: with a cell range).
  // A table of `columns` empty cells (and a header row) at the cursor.
  void InsertTable(int columns, bool header);
  void SetTableFormat(int table, const RichTable::Format& fmt);
  // A table's format changed step by step within one action (a border dragged): the
  // first step records the format before it, the next ones only change it.
  void DragTableFormat(int table, const RichTable::Format& fmt);
  // Removes the cursor's table; the caller begins the undo step.
  void DestroyTable();
  // At the table's very end (Tab there too) a row is appended, else one goes above.
  void InsertTableRow();
  void RemoveTableRow();
  void InsertTableColumn();
  void RemoveTableColumn();
  // False when the table cannot take the split (nothing changes).
  bool SplitCell(Size size);
  void JoinCells();
  // The cell range or the cursor's cell; keep and round as the cell dialog says.
  void SetCellFormat(int table, const Rect& cells, const RichCell::Format& fmt, bool keep, bool round);
  // A copied table laid over the cells from the cursor's cell on.
  void PasteCells(const RichTable& cells);
  // Any other change of one table, with its undo record.
  void ChangeTable(int table, const std::function<void(RichText&)>& change);

  // The document's own header and footer and its first page's, with their undo record.
  void SetPageTexts(const PageTexts& texts);

  // ----- undo and redo -----
  // Starts a new action: every command calls it first.
  void NextUndo();
  // While one lives, NextUndo starts nothing: a key made of several commands (a style
  // key, Enter removing a selection and a bullet) stays one action for one Undo.
  class OneUndoStep {
   public:
    explicit OneUndoStep(EditCore& c) : c(c) { c.undo_step_holds++; }
    ~OneUndoStep() { c.undo_step_holds--; }
    OneUndoStep(const OneUndoStep&) = delete;
    OneUndoStep& operator=(const OneUndoStep&) = delete;

   private:
    EditCore& c;
  };
  // Records the change about to be made, in the current action, with the cursor to
  // restore; empties the redo list and sets the modification flag.
  void AddUndo(std::unique_ptr<UndoRec> rec);
  // A change no other primitive makes, recorded by the caller's AddUndo just before it:
  // change runs on the document, then the cursor records follow. It stays open for the
  // tests of the undo records, which make each change a record must undo; the editor's
  // own commands change the text only through the primitives above.
  void ChangeText(const std::function<void(RichText&)>& change);
  // Undo and Redo reverse one whole action; nothing on a read-only core. The
  // modification flag follows: clear when they come back to the saved state, else set.
  void Undo();
  void Redo();
  // The document as it is now is the saved one: clears the modification flag and marks
  // this state in the history.
  void ClearModify();
  bool IsAtSavedState() const;
  int GetUndoCount() const;
  int GetRedoCount() const;
  // The newest record, to be looked at; null when none.
  const UndoRec* GetNewestUndo() const;
  // Records kept before a new one is added (500).
  int GetUndoSteps() const;
  // Drops every undo and redo record and restarts the serials.
  void ClearHistory();
  // The formats of the paragraphs the range (clamped to the text) touches; range_only as
  // for UndoFormat (undo_records.h).
  void SaveFormatRange(int pos, int count, bool range_only = false);
  // The undo record of a formatting change of the selection.
  void SaveFormat();
  // A copy of the whole style map, before the styles change.
  void SaveStyles();
  // Bracket an operation on a selection that starts before a table that opens the text:
  // an empty paragraph stands before the table meanwhile (count grows by it).
  bool BegSelFix(int& count);
  void BegSelUnFix(bool fixed);

 private:
  RichText text;
  RichText::FormatInfo formatinfo;
  Selection sel;
  RichCaret cursorcaret; // the cursor's caret as the last Finish found it
  int pagemove = 0;      // dots Page Up and Page Down move
  bool overwrite = false;
  // A change since the last Finish that the host has not taken yet.
  bool textchanged = false;
  int bulletindent = kDefaultBulletIndent;

  // Finish's cell range and before-table cases, from the two position records.
  void FormCellSelection();
  // After Undo or Redo: the styles, and the cursor where the action began.
  void FinishHistoryStep(int restore);
  // The steps after a key that placed the cursor: no object, records, formats.
  void FinishKey(bool column);
  bool InTableWithoutSelection() const;
  // The cursor to the start of the cell covering slot (row, column), no selection.
  void MoveToCell(int table, int row, int column);
  const RichCell& CursorCell() const;
  // The newest record, which typing grows; null when none.
  UndoRec* NewestUndo();

  EditCoreHost nohost;
  EditCoreHost* host = &nohost;
  std::unique_ptr<UndoHistory> history;
  int undo_step_holds = 0; // OneUndoStep guards alive
  bool modified = false;
  bool readonly = false;
};

} // namespace quibo

// RichEdit: the rich-text editor control. Its EditCore (edit_core.h) holds the document,
// the selection, the formats in force and the undo history and makes every edit; its
// EditView (edit_view.h) shows the document as a strip of zoomed pages and repaints what
// an edit touched; ToolBarControls (tool_bar_controls.h) are the controls lent to the
// owner's tool bar; FindReplace (formatting/find_replace.h) is the find window. The
// control adds what needs the window (the mouse, the clipboard and drag and drop, the
// ruler, the dialogs), which then calls the core. The view, the controls and the find
// window take the core and a small host interface that this control implements
// (EditViewHost, ToolBarHost, FindReplaceHost). Members that moved to one of those
// classes stay here as one-line forwarders; each section names the files that define
// the rest. Positions are character offsets into the document; lengths are dots
// (1/600 inch) unless pixels are said.
#pragma once

#include "editor/core/edit_core.h"
#include "editor/edit_view.h"
#include "editor/editor_settings.h"
#include "editor/formatting/find_replace.h"
#include "editor/rich_ruler.h"
#include "editor/tool_bar_controls.h"
#include "platform/core/containers.h"
#include "platform/gui/ctrl.h"
#include "platform/gui/file_sel.h"
#include "platform/gui/widgets/push_ctrls.h"
#include "richtext/layout/hot_pos.h"
#include "richtext/model/object.h"
#include "richtext/model/richtext.h"

#include <functional>
#include <memory>
#include <optional>

namespace quibo {

class Bar;
class PasteClip;
class Stream;
class RichEdit : public Ctrl,
                 public TextArrayOps,
                 private EditCoreHost,
                 private EditViewHost,
                 private ToolBarHost,
                 private FindReplaceHost {
 public:
  // One of the twenty style keys: a key press applies the style, face, height and colours.
  using StyleKey = EditorStyleKey;
  static constexpr int kStyleKeyCount = EditorSettings::kStyleKeyCount;
  // The types the image file dialog offers.
  static constexpr int kImageFileTypes = 1;

  // Timer ids of the control.
  static constexpr int kSizeTrackingTimer = EditView::kSizeTrackingTimer;
  static constexpr int kRefreshBarTimer = ToolBarControls::kRefreshBarTimer;
  static constexpr int kLayoutTimer = EditView::kLayoutTimer;
  static_assert(kRefreshBarTimer != kSizeTrackingTimer && kRefreshBarTimer != kLayoutTimer);

  // The document as GetData gives it: QTF in UTF-8 with the default options.
  static constexpr byte kQtfCharset = 255;

  RichEdit();
  ~RichEdit() override;

  // ----- Ctrl -----
  // Takes the value's text (another kind converted to text) as QTF.
  void SetData(const Value& v) override;
  // The document as QTF (UTF-8, default options).
  Value GetData() const override;
  void Paint(Draw& w) override { view_.Paint(w); }
  void Layout() override { view_.Layout(); }
  Rect GetCaret() const override { return view_.GetCaret(); }
  // The stored form: a packed version 0 and the document as one QTF string.
  void Serialize(Stream& s);

  // ----- TextArrayOps and the editor's own virtual operations -----
  // The character at a position; 127 for an object or a field.
  int GetCharAt(int64 pos) const override { return core.GetCharAt(pos); }
  int64 GetTotal() const override { return core.GetTotal(); }
  // Called on every pasted or dropped text; the default calls Filter.
  virtual void PasteFilter(RichText& txt, const String& format);
  // Called on text about to be inserted; the default leaves it as it is.
  virtual void Filter(RichText& txt);

  // ----- the document -----
  // Empties the editor: one empty paragraph, no history, the modification flag set.
  void Clear();
  // Takes a document over (one empty paragraph when it has no part).
  void Pick(RichText&& t);
  // Parses QTF (a damaged text still gives a document) and takes it over.
  void SetQTF(const char* qtf);
  void SetQTF(const String& qtf) { SetQTF(qtf.c_str()); }
  const RichText& Get() const { return core.Get(); }
  String GetQTF() const;
  // Re-evaluates every field with the document's styles and `vars`.
  void EvaluateFields();
  // Asks the owner to rebuild its tool bar, once after the current event.
  void RefreshBar();
  void ToggleSpellCheck();

  bool IsReadOnly() const { return !IsEditable(); }

  // ----- cursor and selection (EditCore's; rich_edit_caret.cpp for the view's side) -----
  void Move(int newpos, bool select = false) { core.Move(newpos, select); }
  void MoveSetColumn(int pos, bool select = false) { core.MoveSetColumn(pos, select); }
  // Selects count characters from pos (the end saturates); a found match is forgotten.
  void Select(int pos, int count);
  void Finish() { core.Finish(); }
  void MoveVertical(int dir, bool select, int pagedelta = 0) { core.MoveVertical(dir, select, pagedelta); }
  // Page Up (-1), Page Down (+1): the caret keeps its height in the window.
  void MovePage(int dir, bool select);
  void WordBoundsAtCursor(int& pos, int& len) const { core.WordBoundsAtCursor(pos, len); }
  // The input method's composition: where and in which font.
  Point GetPreedit() override;
  Font GetPreeditFont() override;
  void UpdateFormatInfo() { core.UpdateFormatInfo(); }
  void SyncCursorAndFormat() { core.SyncCursorAndFormat(); }
  void CollapseSelection() { core.CollapseSelection(); }
  bool IsSelection() const { return core.IsSelection(); }
  int GetCursor() const { return core.GetCursor(); }
  int GetAnchor() const { return core.GetAnchor(); }

  // ----- inserting and removing (EditCore's, text_edit.cpp) -----
  void Insert(int pos, const RichText& doc, bool typing) { core.Insert(pos, doc, typing); }
  void Remove(int pos, int count, bool keepformat = false) { core.Remove(pos, count, keepformat); }
  bool RemoveSelection(bool keepformat = false) { return core.RemoveSelection(keepformat); }
  void PasteText(const RichText& doc) { core.PasteText(doc); }
  // Replaces the object at objectpos; it stays selected.
  void ReplaceObject(const RichObject& obj);
  // A new object of the registered kind with that index, made by its creation dialog.
  void InsertNewObject(int kind);

  // ----- formats in force (EditCore's, format_apply.cpp) -----
  // Applies the style of formatinfo to the paragraphs of the selection again.
  void ApplyChosenStyle();

  // ----- links, index entries and labels (link_commands.cpp) -----
  // Ctrl+H: edits the hyperlink of the selection (a linked run at the cursor is selected
  // first); a display text given by OnHyperlink replaces the selection.
  void HyperlinkCommand();
  // Ctrl+Q: edits the index entry of the selection or of the text typed next.
  void IndexEntryCommand();
  // The go-to buttons: the labels or index entries of the document in a pop-up list.
  void GoToLabel();
  void GoToIndexEntry();
  // The row chosen in that list: the cursor to the label, or the entry's text selected.
  void PickTargetEntry();
  // "To single paragraph": the selection joined into one paragraph, blanks collapsed.
  void ToPara() { core.ToPara(); }

  // ----- formatting commands (formatting/format_commands.cpp) -----
  // Each is one undo step (EditCore's, format_apply.cpp).
  void Bold() { core.Bold(); }
  void Italic() { core.Italic(); }
  void Underline() { core.Underline(); }
  void Strikeout() { core.Strikeout(); }
  void Capitals() { core.Capitals(); }
  void SetScript(int script) { core.SetScript(script); }
  // From the tool-bar controls; an empty field or a Null value does nothing.
  void SetFace();
  void SetHeight();
  void SetInk();
  void SetPaper();
  void SetLanguage();
  void AlignLeft() { SetAlign(RICH_ALIGN_LEFT); }
  void AlignRight() { SetAlign(RICH_ALIGN_RIGHT); }
  void AlignCenter() { SetAlign(RICH_ALIGN_CENTER); }
  void AlignJustify() { SetAlign(RICH_ALIGN_JUSTIFY); }
  void SetBullet(int bullet) { core.SetBullet(bullet); }
  // The label of the cursor's paragraph through OnLabel; nothing with a selection.
  void EditLabel();

  // ----- tool-bar controls (tool_bar_controls.h) -----
  ToolBarControls& Tools() { return tools_; }
  const ToolBarControls& Tools() const { return tools_; }
  void CheckBarAfterEvent(bool force) { tools_.CheckBarAfterEvent(force); }
  // Shows formatinfo in the tool-bar controls.
  void RefreshToolControls() { tools_.Refresh(); }
  // Refills the style list from the document's styles, sorted by name.
  void ReadStyles() { tools_.ReadStyles(core.Get().GetStyles()); }
  // The language list from the document's languages.
  void SetupLanguages() {
    Vector<int> codes = core.Get().GetAllLanguages();
    tools_.SetLanguages(codes);
  }
  void SetupLanguages(Vector<int>& codes) { tools_.SetLanguages(codes); }
  void SetFontFaces(const Vector<int>& faces) { tools_.SetFontFaces(faces); }
  static bool DefaultLabelDialog(String& label) { return ToolBarControls::DefaultLabelDialog(label); }
  // Commands of other concerns bound to the controls: the style dialogs and the language
  // dialog.
  void StoreStyle();
  void ManageStyles();
  // Paints the default style's name in the style dialogs' lists (formatting/style_manager.cpp).
  static const Display& DisplayDefault();
  // The "Styling keys" dialog over stylekey (formatting/style_keys.cpp).
  void StyleKeys();

  // ----- formatting dialogs (formatting/para_format_dialog.cpp, language_dialog.cpp) -----
  // The "Paragraph format" dialog on formatinfo; one undo step when it changes something.
  void OpenParaFormatDialog();
  // Whether a paragraph may start a new header and footer: no selection, not in a table,
  // and not turned off by an editor that is itself a header's.
  bool ParaHeaderFooterAllowed() const;
  void AllowParaHeaderFooter(bool on) { allowparahdrftr = on; }
  // The "Language" dialog: any language for the selection, added to the language list.
  void LanguageDialog();

  // ----- paragraph editing through the ruler (EditCore's, core/ruler_editing.cpp) -----
  int GetRulerTextWidth() const { return core.GetRulerTextWidth(); }
  bool BeginRulerEdit() { return core.BeginRulerEdit(); }
  void AddTabAt(int pos, int align) { core.AddTabAt(pos, align); }
  static constexpr std::size_t kMaxRulerTabs = EditCore::kMaxRulerTabs;
  bool MoveRulerMarker(int marker, int pos) { return core.MoveRulerMarker(marker, pos); }
  bool SetRulerTab(int tab, int align, int fill) { return core.SetRulerTab(tab, align, fill); }
  // The ruler's tab menu at the pointer (formatting/ruler_tab_menu.cpp): tab is the hit tab
  // stop (-1 for none), clickpos where a new stop goes.
  void RunRulerTabMenu(int tab, int clickpos);

  // ----- keys (key_map.cpp) -----
  bool Key(dword key, int count) override;
  // The cursor and view keys; used on a read-only editor too.
  bool CursorKey(dword key);
  // Applies style key i (0..19); any other i does nothing.
  void ApplyStyleKey(int i);

  // ----- clipboard, X11 selection, drag and drop (rich_edit_clipboard.cpp, rich_edit_drag.cpp) -----
  // The exchanged format names; the RTF list is one name for the three RTF targets.
  static constexpr const char* kQtfFormat = "text/QTF";
  static constexpr const char* kRtfFormats = "Rich Text Format;text/rtf;application/rtf";
  static constexpr const char* kFilesFormat = "files";
  static constexpr const char* kSvgFormat = "image/x-inkscape-svg";
  static constexpr const char* kPlainTextFormat = "text/plain";
  static constexpr const char* kHtmlFormat = "text/html";
  // What the selection and drags offer, the plain text last.
  static constexpr const char* kSelectionFormats = "text/QTF;Rich Text Format;text/rtf;application/rtf;text";
  // A drag's preview: its size in pixels and the characters painted into it.
  static constexpr Size kDragPreviewSize = Size(126, 106);
  static constexpr int kDragPreviewChars = 5000;
  // Pixels per step the view scrolls while a drag hovers near its top or bottom.
  static constexpr int kDragScrollMax = 16;
  void Copy();
  void Cut();
  void Paste();
  // The selection as a document (a cell range, the tables before the selection, or text)
  // on the document's page.
  RichText GetSelectionText(int maxlen) const;
  // Puts a document on the clipboard: plain text now, QTF and RTF when asked.
  void OfferClipboard(RichText doc);
  // Reads the best format of an offer into doc; on a drag that only hovers, marks the
  // offer acceptable and answers false.
  bool AcceptClip(PasteClip& clip, RichText& doc, String& format);
  // Inserts a pasted or dropped document (a single table goes over the cursor's cells).
  void PasteInsert(RichText doc, const String& format);
  String GetSelectionData(const String& format) const override;
  void LeftDrag(Point p, dword keyflags) override;
  void DragAndDrop(Point p, PasteClip& clip) override;
  void DragRepeat(Point p) override;
  void DragLeave() override;
  void MiddleDown(Point p, dword keyflags) override;
  // A copy of the selected object; an empty object when none is selected.
  RichObject GetSelectedObject() const;

  // ----- tables (formatting/table_commands.cpp, formatting/table_cell_commands.cpp) -----
  // Each runs only without a selection (JoinCell: with a cell range; CellProperties: with a
  // cell range or none) and is undone in one step.
  void InsertTable();
  void TableProperties();
  // EditCore's (table_edit.cpp).
  void DestroyTable() { core.DestroyTable(); }
  void InsertTableRow() { core.InsertTableRow(); }
  void RemoveTableRow() { core.RemoveTableRow(); }
  void InsertTableColumn() { core.InsertTableColumn(); }
  void RemoveTableColumn() { core.RemoveTableColumn(); }
  void SplitCell();
  void JoinCell() { core.JoinCells(); }
  void CellProperties();

  // ----- mouse (rich_edit_mouse.cpp) -----
  void LeftDown(Point p, dword keyflags) override;
  void LeftUp(Point p, dword keyflags) override;
  void MouseMove(Point p, dword keyflags) override;
  void LeftDouble(Point p, dword keyflags) override;
  void LeftTriple(Point p, dword keyflags) override;
  void LeftRepeat(Point p, dword keyflags) override;
  void RightDown(Point p, dword keyflags) override;
  // Shift+F10 and the Menu key: the context menu at the caret.
  void ContextMenuKey();
  void MouseWheel(Point p, int zdelta, dword keyflags) override;
  Cursor CursorImage(Point p, dword keyflags) override;
  void CancelMode() override;
  // The table border under a view point (table 0 when none), found within 4 pixels.
  ColumnBorderPos GetBorderAt(Point p) const;
  // Runs the context menu for what the cursor is on, at the pointer or below at (screen
  // coordinates); oldcaret is the caret's place before the opening click.
  void RunContextMenu(const Rect& oldcaret, const Rect* at);

  // ----- context menu and object commands (rich_edit_menu.cpp, object position dialog) -----
  // The right-click menu: clipboard commands, an object's sizes and shifts, a field's
  // entries or the spelling suggestions for the word at the cursor.
  void StdBar(Bar& bar);
  // The clipboard and image tools (menus and tool bars); key is the caller's extra key.
  void CutTool(Bar& bar, dword key = 0);
  void CopyTool(Bar& bar, dword key = 0);
  void PasteTool(Bar& bar, dword key = 0);
  void ImageTool(Bar& bar);
  // Entries that insert a new object of each kind that has a creation text.
  void NewObjectItems(Bar& bar);
  // The selected object at a percentage of its physical size, or shifted by points.
  void SetObjectPercent(int percent);
  void ShiftObject(int points);
  // The word at the cursor (letters, with apostrophes inside); empty when none.
  WString GetWordAtCursor() const;
  void ReplaceWordWithSuggestion(const String& word);
  void AddWordToUserDictionary();
  // The "Object position" dialog on the selected object.
  void EditObjectPosition();
  // Menu and tool items mark their command as the user's after running it.
  void UserAction() { useraction = true; }
  // Inserts a picture chosen from a file (rich_edit_image.cpp).
  void InsertImage();

  // ----- page view, zoom and scrolling (edit_view.h) -----
  EditView& View() { return view_; }
  const EditView& View() const { return view_; }
  Rect GetTextRect() const { return view_.GetTextRect(); }
  Zoom GetZoom() const { return view_.GetZoom(); }
  int GetPosY(PagePos pp) const { return view_.GetPosY(pp); }
  PagePos GetPageY(int y) const { return view_.GetPageY(y); }
  int GetDotX(int x) const { return view_.GetDotX(x); }
  int GetSnapDotX(int x) const { return view_.GetSnapDotX(x); }
  void GetTextPoint(Point p, PagePos& pp, int& x) const { view_.GetTextPoint(p, pp, x); }
  int GetMousePos(Point p) const { return view_.GetMousePos(p); }
  int GetNearestPos(int x, PagePos pp) const { return view_.GetNearestPos(x, pp); }
  Rect CaretToView(const RichCaret& c) const { return view_.CaretToView(c); }
  Rect GetCaretRect() const { return view_.GetCaretRect(); }
  Rect PlaceCaret() { return view_.PlaceCaret(); }
  Rect GetObjectRect(int pos) const { return view_.GetObjectRect(pos); }
  void SyncObjectRect() { view_.SyncObjectRect(); }
  int GetObjectHandle(Point p) const { return view_.GetObjectHandle(p); }
  void StoreScrollPos() { view_.StoreScrollPos(); }
  void SetScrollTotal() { view_.SetScrollTotal(); }
  void ZoomView(int steps) { view_.ZoomView(steps); }
  void SetupRuler() { view_.SetupRuler(); }
  void EndSizeTracking() { view_.EndSizeTracking(); }
  Rect GetPageRect() const { return view_.GetPageRect(); }
  int GetScrollPos() const { return view_.GetScrollPos(); }

  // ----- find and replace (formatting/find_replace.h) -----
  FindReplace& GetFindReplace() { return find_; }
  const FindReplace& GetFindReplace() const { return find_; }
  void Find() { find_.Find(); }
  void Replace() { find_.Replace(); }
  void OpenFindReplace() { find_.Open(); }

  // ----- settings record and the units dialog (rich_edit_settings.cpp) -----
  // The user settings as plain data, and applying them (repaints and lays out again).
  EditorSettings GetSettings() const;
  void ApplySettings(const EditorSettings& st);
  // The settings record, stored or loaded by the stream's mode; a damaged record changes
  // nothing and leaves the stream's error flag set.
  void SerializeSettings(Stream& s);
  // The "Units" dialog: unit, formatting-mark colour, zoom and the style-keys button.
  void AdjustUnits();

  // ----- tool-bar and menu builders (rich_edit_bars.cpp) -----
  // Each adds one command or control to the owner's bar with the state of the moment;
  // `key` is the caller's accelerator (0: none), added after the item's own keys.
  // The style box is at least `width` wide, wider (up to twice) for a longer style name.
  void StyleTool(Bar& bar, int width);
  void FaceTool(Bar& bar, int width);
  void HeightTool(Bar& bar, int width);
  void LanguageTool(Bar& bar, int width);
  void InkTool(Bar& bar);
  void PaperTool(Bar& bar);
  void BoldTool(Bar& bar, dword key = 0);
  void ItalicTool(Bar& bar, dword key = 0);
  void UnderlineTool(Bar& bar, dword key = 0);
  void StrikeoutTool(Bar& bar, dword key = 0);
  void CapitalsTool(Bar& bar);
  void SuperscriptTool(Bar& bar);
  void SubscriptTool(Bar& bar);
  void SpellCheckTool(Bar& bar);
  void LeftTool(Bar& bar, dword key = 0);
  void RightTool(Bar& bar, dword key = 0);
  void CenterTool(Bar& bar, dword key = 0);
  void JustifyTool(Bar& bar, dword key = 0);
  void RoundBulletTool(Bar& bar, dword key = 0);
  void RoundWhiteBulletTool(Bar& bar, dword key = 0);
  void BoxBulletTool(Bar& bar, dword key = 0);
  void BoxWhiteBulletTool(Bar& bar, dword key = 0);
  void TextBulletTool(Bar& bar, dword key = 0);
  void ParaFormatTool(Bar& bar, dword key = 0);
  void ToParaTool(Bar& bar, dword key = 0);
  // Undo and Redo repeat while their tool button is held.
  void UndoTool(Bar& bar, dword key = 0);
  void RedoTool(Bar& bar, dword key = 0);
  void FindReplaceTool(Bar& bar, dword key = 0);
  void InsertTableTool(Bar& bar, dword key = 0);
  void TablePropertiesTool(Bar& bar, dword key = 0);
  void InsertTableRowTool(Bar& bar, dword key = 0);
  void RemoveTableRowTool(Bar& bar, dword key = 0);
  void InsertTableColumnTool(Bar& bar, dword key = 0);
  void RemoveTableColumnTool(Bar& bar, dword key = 0);
  // "Join cells" while a cell range is selected, else "Split cell..".
  void SplitJoinCellTool(Bar& bar, dword key = 0);
  void CellPropertiesTool(Bar& bar, dword key = 0);
  // Menus only: a tool bar gets nothing.
  void InsertImageTool(Bar& bar);
  // The font, paragraph and table groups with their keys.
  void FontTools(Bar& bar);
  void ParaTools(Bar& bar);
  void TableTools(Bar& bar);

  // ----- the ruler's markers and events (formatting/ruler_events.cpp) -----
  // Places every marker and the default tab ticks from formatinfo.
  void ShowRulerMarkers();
  void ShowRulerTabs();
  void SetIndentMarker();
  // Tab stop i's marker in its tracking image.
  void HighlightTabMarker(int i);
  // A stop of the alignment at the ruler's last click.
  void AddTab(int align);
  // The ruler's events: a click on empty space, its tab menu, a press and a drag of a marker.
  void RulerAddTab();
  void RulerTabMenu();
  void RulerBeginTrack();
  void RulerTrack();

  // ----- undo and redo (EditCore's; rich_edit_undo.cpp) -----
  // The records (undo_records.h) under the editor's names.
  using UndoRec = quibo::UndoRec;
  using UndoInsert = quibo::UndoInsert;
  using UndoRemove = quibo::UndoRemove;
  using UndoFormat = quibo::UndoFormat;
  using UndoStyle = quibo::UndoStyle;
  using UndoStyles = quibo::UndoStyles;
  using UndoBegSelFix = quibo::UndoBegSelFix;
  using UndoBegSelUnFix = quibo::UndoBegSelUnFix;
  using UndoTableFormat = quibo::UndoTableFormat;
  using UndoCreateTable = quibo::UndoCreateTable;
  using UndoDestroyTable = quibo::UndoDestroyTable;
  using UndoInsertParaSpecial = quibo::UndoInsertParaSpecial;
  using UndoRemoveParaSpecial = quibo::UndoRemoveParaSpecial;
  using UndoTable = quibo::UndoTable;

  void NextUndo() { core.NextUndo(); }
  // Keeps several commands one action while it lives (EditCore::OneUndoStep).
  class OneUndoStep {
   public:
    explicit OneUndoStep(RichEdit& e) : step(e.core) {}

   private:
    EditCore::OneUndoStep step;
  };
  void AddUndo(std::unique_ptr<UndoRec> rec) { core.AddUndo(std::move(rec)); }
  void Undo() { core.Undo(); }
  void Redo() { core.Redo(); }
  // The saved state: the modification flag cleared and the state marked in the history.
  void ClearModify();
  int GetUndoCount() const { return core.GetUndoCount(); }
  int GetRedoCount() const { return core.GetRedoCount(); }
  void ClearHistory() { core.ClearHistory(); }

  // ----- the control's parts and plain settings -----
  EditCore& Core() { return core; }
  const EditCore& Core() const { return core; }
  RichRuler& Ruler() { return ruler; }
  const RichRuler& Ruler() const { return ruler; }
  // The units button at the ruler's right end.
  const ToolButton& AdjustUnitsButton() const { return adjustunits; }
  // The unit of the ruler and the dialogs (0 dots, 1 points, 2 inches, 3 mm, 4 cm).
  int GetUnit() const { return unit; }
  void SetUnit(int u) { unit = u; }
  bool IsSpellCheck() const { return spellcheck; }
  void SetSpellCheck(bool on) { spellcheck = on; }
  // Style key i (0..kStyleKeyCount - 1).
  StyleKey& GetStyleKey(int i) { return stylekey[i]; }
  const StyleKey& GetStyleKey(int i) const { return stylekey[i]; }
  // The values of the fields EvaluateFields evaluates, by field name.
  VectorMap<String, Value>& Vars() { return vars; }
  // The scale of the documents the clipboard and drags exchange.
  void SetClipZoom(Zoom z) { clipzoom = z; }
  FileSel& ImageFiles() { return imagefiles; }
  // Whether a command since the last view update was the user's (menu, tool or mouse).
  bool IsUserAction() const { return useraction; }

  // ----- events -----
  // Rebuilds the owner's tool bar; called after an event when what the bar shows changed.
  std::function<void()> OnRefreshBar;
  std::function<void()> OnBeforeEvaluate;
  std::function<bool(String& link, WString& text)> OnHyperlink;
  std::function<bool(String& label)> OnLabel;
  std::function<bool(String& entry)> OnIndexEntry;
  std::function<void(Bar& bar)> OnContextMenu;

 private:
  // The selected part of GetSelectionText, with the document's styles.
  RichText SelectedPart(int maxlen) const;
  // ----- the control's state (the document and the selection are the core's) -----
  EditCore core;
  bool allowparahdrftr = true;
  RichRuler ruler;
  ToolButton adjustunits; // the units button at the ruler's right end
  ColumnBorderPos columndrag = Null;
  int dragpos = 0;
  bool clickinselection = false;
  bool useraction = false;
  RichObject barobject;
  String barparam;
  VectorMap<String, Value> vars;
  int unit = 1;
  bool spellcheck = true;
  FileSel imagefiles;
  StyleKey stylekey[kStyleKeyCount];
  Zoom clipzoom = Zoom(1, 1);

  // EditCoreHost: what the view and the controls follow.
  bool IsCoreReadOnly() const override { return IsReadOnly(); }
  void CoreModified(bool on) override;
  void CoreChanging() override { find_.ForgetMatch(); }
  void CoreMoved(bool select) override;
  void CoreFinished() override;
  void CoreFormatsRead() override { RefreshToolControls(); }
  void CoreSelectionDropped() override;
  void CoreInserting(const RichText& doc) override { UniteLanguages(doc); }
  void CoreStylesChanged() override { ReadStyles(); }
  void CoreBarChanged() override { RefreshBar(); }
  std::optional<Uuid> CoreChosenStyle() const override;
  void CoreCleared() override;
  void CoreDocumentTaken() override;
  std::optional<Size> CorePageSize() const override { return view_.GetDefaultPageSize(); }
  // The find window goes when it does not stay open.
  void CloseFindWindow();

  // EditViewHost: the window the view paints into.
  Size ViewSize() const override { return GetSize(); }
  void ViewRefresh() override { Refresh(); }
  void ViewRefresh(const Rect& r) override { Refresh(r); }
  void ViewScroll(int dy) override { ScrollView(Rect(GetSize()), 0, dy); }
  void ViewSetTimer(int id, int delay, std::function<void()> fn) override {
    SetTimeCallback(delay, std::move(fn), id);
  }
  void ViewKillTimer(int id) override { KillTimeCallback(id); }
  RichRuler& ViewRuler() override { return ruler; }
  int ViewUnit() const override { return unit; }
  bool ViewSpellCheck() const override { return spellcheck; }

  // ToolBarHost: the flags the bar shows and the owner's bar.
  bool BarEditable() const override { return IsEditable(); }
  bool BarModified() const override { return IsModified(); }
  bool BarSpellCheck() const override { return spellcheck; }
  void BarShowRulerMarkers() override { ShowRulerMarkers(); }
  void BarAfterEvent(int id, std::function<void()> fn) override { SetTimeCallback(0, std::move(fn), id); }
  void BarRebuild() override {
    if (OnRefreshBar)
      OnRefreshBar();
  }
  // The editor's commands as the tool-bar controls' actions, and the default dialogs.
  void BindToolControls();

  // FindReplaceHost: where the find window goes, and the focus back.
  Rect FindScreenView() const override { return GetScreenView(); }
  Rect FindCaretRect() const override { return view_.GetCaretRect(); }
  void FindFocusEditor() override { SetFocus(); }

  void SetAlign(int align) { core.SetAlign(align); }

  // Adds the languages doc uses to the language list when it lacks one.
  void UniteLanguages(const RichText& doc);
  // Ctrl+Enter: the action of the next object, when only blanks lie before it.
  bool ObjectKey();

  // GoToLabel and GoToIndexEntry: kind 0 labels, 1 index entries.
  void ShowTargets(int kind);

  RichText ParseText(const String& qtf) const;
  // The units button on the ruler and the ruler's events.
  void SetupRulerControls();
  bool CanEditTable() const;
  // One paragraph holding the object, in the format in force.
  RichText ObjectDocument(const RichObject& object) const;
  // The first of an offer's files when it is a readable picture.
  bool AcceptImageFiles(PasteClip& clip, RichText& doc);
  // This editor started the drag now running.
  bool IsDragSource() const;
  // The mouse's pieces: the border tolerance in dots, an object resized by a handle, a
  // column border or table edge dragged, a field put back with a new parameter.
  int GetBorderTolerance() const;
  void ResizeObject(int handle);
  void DragColumnBorder(Point p);
  void DragTableEdge(Point p);
  void ReplaceField(int pos, const String& id, const String& param);
  // The entries of a selected object's menu.
  void ObjectBar(Bar& bar);

  EditView view_;
  ToolBarControls tools_;
  FindReplace find_;
};

} // namespace quibo

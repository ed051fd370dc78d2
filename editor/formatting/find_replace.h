// FindReplace: the editor's find and replace. It owns the "Find / Replace" window (the
// texts with their history and the two options), knows whether the selection is the
// match last found and whether the last search ran out, and runs the steps: find the
// next match from the cursor, replace it, replace every match in the document or in a
// selection (one undo step). The search and the replacements are the editing core's
// (FindNext, Select, ReplaceRange), so a match is selected and a replacement undone like
// any other.
#pragma once

#include "editor/find_replace_window.h"
#include "richtext/model/richtext.h"

namespace quibo {

class EditCore;

// What find and replace need from the editor's window.
class FindReplaceHost {
 public:
  virtual ~FindReplaceHost() = default;
  // The editor's view on the screen, and the caret in view coordinates: the window is
  // placed beside the match.
  virtual Rect FindScreenView() const = 0;
  virtual Rect FindCaretRect() const = 0;
  // The editor takes the keyboard focus back.
  virtual void FindFocusEditor() = 0;
};

class FindReplace {
 public:
  FindReplace(EditCore& core, FindReplaceHost& host);
  FindReplace(const FindReplace&) = delete;
  FindReplace& operator=(const FindReplace&) = delete;

  // Binds the window's buttons to Find, Replace and ReplaceAll.
  void Setup();
  // Selects the next match behind the cursor (from the top after a miss) and places the
  // window over the view.
  void Find();
  // Replaces the current match and finds the next one.
  void Replace();
  // Replaces every match in the document as one undo step; the cursor keeps its offset.
  void ReplaceAll();
  // The first match at or after the cursor (at or after start), or -1.
  int FindNextPos();
  int FindNextPosFrom(int start) const;
  // The replacement as a document in the given format (the selection's, or a match's).
  RichText ReplaceText(const RichText::FormatInfo& format) const;
  // Opens the window; over a selection it asks modally and replaces inside it.
  void Open();
  // The texts of both fields join their history lists.
  void AddHistory();

  // The selection or the text changed by other means: no match is selected, and the next
  // search starts at the cursor.
  void Reset() { found = notfound = false; }
  // The selection moved or the text changed: it is no longer the match last found (a
  // search that ran out still starts the next one at the top).
  void ForgetMatch() { found = false; }
  bool IsMatchSelected() const { return found; }
  bool RanOut() const { return notfound; }
  bool StaysOpen() const { return stayopen; }
  void SetStayOpen(bool stay) { stayopen = stay; }
  // An edit closes the window unless it is to stay open.
  void CloseUnlessStaying();

  FindReplaceWindow window;

 private:
  // A cell range of a table; table 0: none.
  struct SelectedCells {
    int table = 0;
    Rect cells;
  };
  void ReplaceInSelection();
  // Replaces the matches inside [l, h), or inside the selected cells when some are given;
  // answers where the range ends now.
  int ReplaceInRange(int l, int h, const SelectedCells& selected);
  Size GetWindowSize() const;

  EditCore& core;
  FindReplaceHost& host;
  bool finding = false;  // Find is moving the cursor: the window stays
  bool found = false;    // the selection is the match last found
  bool notfound = false; // the last search ran out: the next one starts at the top
  bool stayopen = true;  // the window stays open while the user edits
};

} // namespace quibo

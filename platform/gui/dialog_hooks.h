// Seams for tests: answers to modal runs, prompts, file dialogs and pop-up menus given by
// script, so that tests drive dialogs without a person. With no hook installed the real
// dialog runs.
#pragma once

#include "platform/core/text.h"
#include "platform/draw/geometry.h"
#include "platform/draw/image.h"
#include "platform/gui/cursor.h"

#include <functional>
#include <vector>

namespace quibo {

class Ctrl;
class TopWindow;
class MenuBar;

// Answers every modal run (TopWindow::Run and Execute): fill controls by id (FindById) and
// return the exit code. IDOK runs the acceptance check first; when a control refuses, the
// hook is asked again, as a person who corrects the field would, and after
// kModalHookTries refusals the run answers IDCANCEL. The refusal's message box goes to the
// prompt hook, or, without one, to the modal hook as a run of its own (never to a person).
using ModalHook = std::function<int(TopWindow& dialog)>;
inline constexpr int kModalHookTries = 5;
void SetModalHook(ModalHook hook);
const ModalHook& GetModalHook();

// A message box as the prompt hook sees it.
struct PromptCall {
  String title;
  String qtf;
  std::vector<String> buttons; // labels, first the one that answers 1
  Image image;                 // an own image in place of the icon (empty: the theme's icon)
  int focus = 0;               // index of the button that has the focus when the box opens
};
// Answers every message box; returns the code the box would (1, 0, -1, ...).
using PromptHook = std::function<int(const PromptCall& call)>;
void SetPromptHook(PromptHook hook);
const PromptHook& GetPromptHook();

// Answers file dialogs: the chosen paths, or nothing for Cancel.
struct FileDialogCall {
  String title;
  bool save = false;
  bool multi = false;
  String folder;
  String name;
  std::vector<String> types; // the type names, in order
  // The type shown at start; the hook may set the one the user chose.
  mutable int type = 0;
};
using FileDialogHook = std::function<std::vector<String>(const FileDialogCall& call)>;
void SetFileDialogHook(FileDialogHook hook);
const FileDialogHook& GetFileDialogHook();

// Answers pop-up menus: the hook may look at the items and run one (MenuBar::Activate).
using MenuHook = std::function<void(MenuBar& menu)>;
void SetMenuHook(MenuHook hook);
const MenuHook& GetMenuHook();

// Answers pop-up lists (drop-down choices, lists, palettes): the row chosen, -1 when the
// list is dismissed.
struct PopUpCall {
  Ctrl* owner = nullptr;    // the control that opened the list
  std::vector<String> rows; // the rows' texts
  int cursor = -1;          // the row marked when it opens
};
using PopUpHook = std::function<int(const PopUpCall& call)>;
void SetPopUpHook(PopUpHook hook);
const PopUpHook& GetPopUpHook();

// Scripted drags: while a target is set, DoDragAndDrop does not go to GTK but offers the
// source's data to the target at point p (view coordinates), first as a query, then, when
// accepted, as the drop; the answer is the drop's action. Null: real drags again.
void SetDragAndDropTarget(Ctrl* target, Point p);
Ctrl* GetDragAndDropTarget();
Point GetDragAndDropTargetPoint();

// Answers rectangle tracking with the final rectangle; the call holds the options given.
struct RectTrackerCall {
  Ctrl* ctrl = nullptr;
  Rect start;
  Size min, max;
  bool keep_ratio = false;
  int edges = 0;
  Cursor cursor;
};
using RectTrackerHook = std::function<Rect(const RectTrackerCall& call)>;
void SetRectTrackerHook(RectTrackerHook hook);
const RectTrackerHook& GetRectTrackerHook();

// Sees every Refresh of a control: the rectangle of its view asked to be painted again
// (the whole view for Refresh()). Off-screen controls report too.
using RefreshHook = std::function<void(Ctrl& c, const Rect& r)>;
void SetRefreshHook(RefreshHook hook);
const RefreshHook& GetRefreshHook();

// Writes down every Refresh while it lives (installs the refresh hook).
class RefreshRecorder {
 public:
  RefreshRecorder();
  ~RefreshRecorder();
  RefreshRecorder(const RefreshRecorder&) = delete;
  RefreshRecorder& operator=(const RefreshRecorder&) = delete;

  // The rectangles one control asked for, in order.
  std::vector<Rect> Of(const Ctrl& c) const;
  void Clear() { calls_.clear(); }

 private:
  std::vector<std::pair<const Ctrl*, Rect>> calls_;
};

} // namespace quibo

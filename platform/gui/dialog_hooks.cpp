/*
 * Keeps the test hooks and the scripted drag target in file-scope variables. Each setter replaces
 * the stored value, and each getter returns a reference to it; an empty function means no hook is
 * installed. RefreshRecorder installs a refresh hook that logs every call while the recorder
 * lives.
 */
#include "platform/gui/dialog_hooks.h"

namespace quibo {

namespace {
ModalHook modal_hook;
PromptHook prompt_hook;
FileDialogHook file_dialog_hook;
MenuHook menu_hook;
RefreshHook refresh_hook;
PopUpHook popup_hook;
RectTrackerHook rect_tracker_hook;
Ctrl* drag_target = nullptr;
Point drag_target_point;
} // namespace

void SetDragAndDropTarget(Ctrl* target, Point p) {
  drag_target = target;
  drag_target_point = p;
}
Ctrl* GetDragAndDropTarget() { return drag_target; }
Point GetDragAndDropTargetPoint() { return drag_target_point; }

void SetModalHook(ModalHook hook) { modal_hook = std::move(hook); }
const ModalHook& GetModalHook() { return modal_hook; }
void SetPromptHook(PromptHook hook) { prompt_hook = std::move(hook); }
const PromptHook& GetPromptHook() { return prompt_hook; }
void SetFileDialogHook(FileDialogHook hook) { file_dialog_hook = std::move(hook); }
const FileDialogHook& GetFileDialogHook() { return file_dialog_hook; }
void SetMenuHook(MenuHook hook) { menu_hook = std::move(hook); }
const MenuHook& GetMenuHook() { return menu_hook; }
void SetPopUpHook(PopUpHook hook) { popup_hook = std::move(hook); }
const PopUpHook& GetPopUpHook() { return popup_hook; }
void SetRectTrackerHook(RectTrackerHook hook) { rect_tracker_hook = std::move(hook); }
const RectTrackerHook& GetRectTrackerHook() { return rect_tracker_hook; }
void SetRefreshHook(RefreshHook hook) { refresh_hook = std::move(hook); }
const RefreshHook& GetRefreshHook() { return refresh_hook; }

RefreshRecorder::RefreshRecorder() {
  // The hook holds this, and the destructor clears the hook outright. A second recorder therefore
  // replaces the first one's hook, and the end of either recorder removes the hook for both.
  SetRefreshHook([this](Ctrl& c, const Rect& r) { calls_.push_back({&c, r}); });
}

RefreshRecorder::~RefreshRecorder() { SetRefreshHook(nullptr); }

// Matches calls by the control's address and keeps them in the order they were made.
std::vector<Rect> RefreshRecorder::Of(const Ctrl& c) const {
  std::vector<Rect> r;
  for (const auto& call : calls_)
    if (call.first == &c)
      r.push_back(call.second);
  return r;
}

} // namespace quibo

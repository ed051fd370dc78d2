// platform/gui: the GTK 3 floor of quibo's platform layer, in one include.
//
// Real GTK widgets for windows (TopWindow), menus and tool bars (Bar, MenuBar, ToolBar,
// StatusBar), dialogs and their controls (widgets/dialog_controls.h, prompt.h, file_sel.h;
// printing is platform/print/); a GtkDrawingArea under each control of our own that paints (Ctrl,
// with its frames and ScrollBar). One event loop on the GUI thread delivers keys (keys.h),
// mouse input (input.h), timers (timer.h), clipboard and selection requests (clipboard.h,
// paste_clip.h) and paint requests. External programs run with an argument vector
// (platform/core/process.h, launch.h). Tests drive it all without a person through the seams
// of dialog_hooks.h, the injectable clock and the recording process runner, under Xvfb.
#pragma once

#include "platform/gui/widgets/bar.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/ctrl.h"
#include "platform/gui/file_sel.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/input.h"
#include "platform/gui/keys.h"
#include "platform/gui/launch.h"
#include "platform/gui/paste_clip.h"
#include "platform/gui/prompt.h"
#include "platform/gui/widgets/scroll_bar.h"
#include "platform/gui/widgets/status_bar.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/timer.h"
#include "platform/gui/widgets/tool_bar.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"

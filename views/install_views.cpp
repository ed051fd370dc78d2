// The views joined to the GUI floor: message boxes show their QTF texts in a
// RichTextCtrl, and rich text is painted at the screen's zoom.
#include "views/rich_text_view.h"

#include "platform/gui/gui_start.h"
#include "platform/gui/prompt.h"
#include "richtext/layout/page.h"

#include <algorithm>
#include <climits>

namespace quibo {

void InstallRichTextViews() {
  SetStdScreenZoomHook([](int num, int den) { SetStdScreenZoom(num, den); });
  SetPromptContentFactory([](const String& qtf, int width, int& height) -> std::unique_ptr<Ctrl> {
    auto view = std::make_unique<RichTextCtrl>();
    view->SetData(qtf);
    // The bar hides while the text fits, but its width is kept free either way.
    int text_width = std::max(width - view->GetScrollBar().GetBarSize(), 0);
    height = view->Get().GetHeight(Rect(0, 0, text_width, INT_MAX)).y;
    return view;
  });
}

} // namespace quibo

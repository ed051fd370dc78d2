// quibo: the word processor's main window. `quibo FILE` opens FILE after start.
#include "app/main_window.h"
#include "platform/gui/gui_start.h"
#include "richtext/view/rich_text_view.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (!quibo::GuiInit()) {
    std::fprintf(stderr, "quibo: cannot open the display (is DISPLAY set?)\n");
    return 1;
  }
  quibo::InstallRichTextViews();
  quibo::quibo win;
  if (argc >= 2)
    win.OpenFile(argv[1]);
  win.OpenMain();
  win.editor.SetFocus();
  win.Run();
  return 0;
}

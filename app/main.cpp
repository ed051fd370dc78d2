// quibo: the word processor's main window. `quibo FILE` opens FILE after start.
#include "app/main_window.h"
#include "platform/gui/gui_start.h"
#include "views/rich_text_view.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (!quibo::GuiInit()) {
    std::fprintf(stderr, "quibo: cannot open the display (is DISPLAY set?)\n");
    return 1;
  }
  quibo::InstallRichTextViews();
  quibo::GuiMain(argc >= 2 ? quibo::String(argv[1]) : quibo::String());
  return 0;
}

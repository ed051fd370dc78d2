// quibo: until the editor exists, the read-only viewer. `quibo [FILE]` shows FILE
// (.mtf/.qtf, .rtf or plain text), or a short welcome document without one.
#include "app/viewer_window.h"
#include "platform/gui/gui_start.h"

#include <cstdio>

int main(int argc, char** argv) {
  using namespace quibo;
  if (!GuiInit()) {
    std::fprintf(stderr, "quibo: cannot open the display (is DISPLAY set?)\n");
    return 1;
  }
  InstallRichTextViews();
  ViewerWindow win;
  if (argc < 2 || !win.OpenFile(argv[1]))
    win.ShowWelcome();
  win.OpenMain();
  win.GetView().SetFocus();
  win.Run();
  return 0;
}

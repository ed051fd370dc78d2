// Stand-in bodies: the icons come from the GTK icon theme, so a system without the theme's
// edit icons shows the items by their texts. Own drawn icons can replace these bodies.
#include "platform/gui/ctrl_img.h"

#include "platform/gui/image_gtk.h"

namespace quibo {

namespace {

constexpr int kIconSize = 16;

} // namespace

const Image& CtrlImg::copy() {
  static const Image img = ThemeIconImage("edit-copy", kIconSize);
  return img;
}

const Image& CtrlImg::cut() {
  static const Image img = ThemeIconImage("edit-cut", kIconSize);
  return img;
}

const Image& CtrlImg::paste() {
  static const Image img = ThemeIconImage("edit-paste", kIconSize);
  return img;
}

const Image& CtrlImg::undo() {
  static const Image img = ThemeIconImage("edit-undo", kIconSize);
  return img;
}

const Image& CtrlImg::redo() {
  static const Image img = ThemeIconImage("edit-redo", kIconSize);
  return img;
}

} // namespace quibo

/*
 * Builds the stock control images from small SVG sources. Each body in kIcons is wrapped in a 16 x
 * 16 svg root and rendered on the first request, when every image is rendered at once. Lookups by
 * id and by name read the same cached array. Register hands the image-list registry a builder of
 * name/image pairs. The entries of kIcons must follow the order of CtrlImg::Id, because an id
 * indexes kIcons and the image array directly.
 */
#include "platform/gui/ctrl_icons.h"

#include "platform/draw/image_list.h"
#include "platform/draw/svg.h"

#include <array>
#include <mutex>

namespace quibo {

namespace {

constexpr int kIconSize = 16; // pixels; every source draws in a 16 x 16 view box

struct IconSource {
  const char* name;
  const char* body;
};

#define STROKE "stroke='#2d2d2d' stroke-linecap='round' stroke-linejoin='round'"
#define INK STROKE " fill='none'"
#define ARROW_INK \
  "stroke='#1f6fd1' stroke-width='2' stroke-linecap='round' stroke-linejoin='round' fill='none'"
// SHEET stringizes its arguments, so SHEET(1.5, 1.5) yields a rect with x='1.5' and y='1.5'
// through literal concatenation. It is used only inside kIcons and is undefined right after.
#define SHEET(x, y) "<rect x='" #x "' y='" #y "' width='8' height='10' rx='1' fill='#fff' " STROKE "/>"

const std::array<IconSource, CtrlImg::COUNT> kIcons = {{
    {"undo",
     "<path d='M5 9.5H10.5a3 3 0 0 0 0-6H6' " ARROW_INK "/><path d='M7.5 6.5L4.5 9.5l3 3' " ARROW_INK "/>"},
    {"redo",
     "<path d='M11 9.5H5.5a3 3 0 0 1 0-6H10' " ARROW_INK "/><path d='M8.5 6.5l3 3-3 3' " ARROW_INK "/>"},
    {"cut", "<path d='M5 1.5l6 9M11 1.5l-6 9' " INK "/><circle cx='4.5' cy='12.5' r='2' fill='#fff' " STROKE
            "/><circle cx='11.5' cy='12.5' r='2' fill='#fff' " STROKE "/>"},
    {"copy", SHEET(1.5, 1.5) SHEET(6.5, 4.5) "<path d='M8.5 8h4M8.5 10h4M8.5 12h3' stroke='#8c8c8c'/>"},
    {"paste",
     "<rect x='2.5' y='2.5' width='10' height='12' rx='1' fill='#c8a165' stroke='#7a5a2b'/><rect x='5.5' "
     "y='1.5' width='4' height='2.5' rx='.5' fill='#9aa3ad' stroke='#2d2d2d'/>" SHEET(6.5, 5.5)},
    {"smallleft", "<path d='M10 4L6 8l4 4z' fill='#2d2d2d'/>"},
    {"checkers",
     "<rect width='16' height='16' fill='#fff'/><path d='M0 0h4v4H0zM8 0h4v4H8zM4 4h4v4H4zM12 4h4v4h-4zM0 "
     "8h4v4H0zM8 8h4v4H8zM4 12h4v4H4zM12 12h4v4h-4z' fill='#c0c0c0'/>"},
}};

#undef SHEET
#undef ARROW_INK
#undef INK
#undef STROKE

// std::call_once renders all the images exactly once, even when several threads ask at the same
// moment; later calls return the filled array.
const std::array<Image, CtrlImg::COUNT>& Images() {
  static std::once_flag once;
  static std::array<Image, CtrlImg::COUNT> images;
  std::call_once(once, [] {
    String size = std::to_string(kIconSize);
    for (int i = 0; i < CtrlImg::COUNT; ++i)
      images[i] = RenderSvgImage("<svg xmlns='http://www.w3.org/2000/svg' width='" + size + "' height='" +
                                     size + "' viewBox='0 0 16 16'>" + kIcons[i].body + "</svg>",
                                 Size(kIconSize, kIconSize));
  });
  return images;
}

} // namespace

const Image& CtrlImg::Get(int id) {
  // An id out of range, COUNT included, gets one shared empty image instead of reading past the
  // array.
  static const Image empty;
  return id >= 0 && id < COUNT ? Images()[id] : empty;
}

// The name must match exactly, and the names are scanned in order; an unknown name falls through
// to Get(COUNT), which is the empty image.
const Image& CtrlImg::Get(std::string_view name) {
  for (int i = 0; i < COUNT; ++i)
    if (name == kIcons[i].name)
      return Get(i);
  return Get(COUNT);
}

const char* CtrlImg::GetName(int id) { return id >= 0 && id < COUNT ? kIcons[id].name : ""; }

void CtrlImg::Register() {
  // The builder reads the images through Get, so if no image has been requested yet, running it
  // renders them all.
  RegisterImageList("CtrlImg", [] {
    ImageList list;
    for (int i = 0; i < COUNT; ++i)
      list.Add(GetName(i), Get(i));
    return list;
  });
}

} // namespace quibo

/*
 * Builds the icons from SVG sources and renders each one lazily. On the first request, all of them
 * are rendered together into one cached array. Entry i of kIcons is the icon of quiboImg::Id i, so
 * Get(id) indexes by position, and Get(name) looks the name up first. Register gives the platform
 * a function that builds the named image list from the same names and images. A namespace-scope
 * initializer calls Register while the program loads.
 */
#include "app/quibo_icons.h"

#include "platform/draw/image_list.h"
#include "platform/draw/svg.h"

#include <array>
#include <mutex>

namespace quibo {

namespace {

constexpr const char* kListName = "quiboImg";

struct IconSource {
  const char* name;
  // A size larger than 16 scales the same drawing up; the 64-pixel logo is the 16-unit drawing at
  // four times.
  int size; // pixels; every source draws in a 16 x 16 view box
  const char* body;
};

// Shared pieces.
#define STROKE "stroke='#2d2d2d' stroke-linecap='round' stroke-linejoin='round'"
// A stroke with no fill, used for bare lines and outlines.
#define INK STROKE " fill='none'"
#define PAGE "<path d='M3.5 1.5h6l3 3v10h-9z' fill='#fff' " STROKE "/><path d='M9.5 1.5v3h3' " INK "/>"
#define LINES "<path d='M5.5 7.5h5M5.5 9.5h5M5.5 11.5h3' stroke='#8c8c8c'/>"
// A page with a coloured box over its lower part, showing the given text in bold white and
// centred.
#define BADGE(color, text)                                                                                  \
  PAGE "<rect x='1' y='8' width='11' height='6' rx='1' fill='" color                                        \
       "'/><text x='6.5' y='12.9' "                                                                         \
       "font-family='sans-serif' font-size='4.6' font-weight='bold' fill='#fff' text-anchor='middle'>" text \
       "</text>"
#define LOGO                                                                                                \
  "<rect x='1' y='1' width='14' height='14' rx='3' fill='#1f6fd1'/><path d='M4 5h8M4 8h8M4 11h5' "          \
  "stroke='#fff' stroke-width='1.4' stroke-linecap='round'/><path d='M10.5 13.5l3.5-3.5-1.2-1.2-3.5 3.5z' " \
  "fill='#f5c542'/>"
#define FLOPPY                                                                                        \
  "<path d='M2.5 2.5h9l2 2v9h-11z' fill='#4a7fc1' stroke='#2b4f7e'/><rect x='4.5' y='2.5' width='6' " \
  "height='4' fill='#fff'/><rect x='4.5' y='9.5' width='7' height='4' fill='#dfe7f1'/>"
#define PRINTER                                                    \
  "<rect x='4.5' y='1.5' width='7' height='5' fill='#fff' " STROKE \
  "/><rect x='1.5' y='6.5' width='13' "                            \
  "height='6' rx='1' fill='#9aa3ad' " STROKE                       \
  "/><rect x='4.5' y='10.5' width='7' height='4' fill='#fff' " STROKE "/>"

// The order here must follow quiboImg::Id exactly. Moving an entry gives its id another picture
// and its name another index.
const std::array<IconSource, quiboImg::COUNT> kIcons = {{
    {"html", 16, BADGE("#e06c1f", "HTM")},
    {"pdf", 16, BADGE("#c0392b", "PDF")},
    {"quibo64", 64, LOGO},
    {"fileprint", 16, PRINTER "<path d='M6 12h4' stroke='#2d2d2d'/>"},
    {"document_new", 16, PAGE "<path d='M12 9v6M9 12h6' stroke='#2e9e44' stroke-width='1.8'/>"},
    {"document_open", 16,
     "<path d='M1.5 4.5v9h11l2-6h-11l-2 6' fill='#f0c75e' stroke='#9a7a22'/><path d='M1.5 4.5v-2h4l1 1h5v2' "
     "fill='none' stroke='#9a7a22'/>"},
    {"quibo32", 32, LOGO},
    {"export_ltx", 16, BADGE("#3b7a57", "TeX")},
    {"export_pdb", 16, BADGE("#6a5acd", "PDB")},
    {"export_xls", 16, BADGE("#2e7d32", "XLS")},
    {"print", 16, PRINTER},
    {"export_xml", 16, BADGE("#8e44ad", "XML")},
    {"export_doc", 16, BADGE("#2b579a", "DOC")},
    {"export_any", 16, PAGE LINES "<path d='M9 13h5M12 11l2 2-2 2' " INK "/>"},
    {"filesave", 16, FLOPPY},
    {"export_odt", 16, BADGE("#1e88c9", "ODT")},
    {"export_psw", 16, BADGE("#607d8b", "PSW")},
    {"export_sxw", 16, BADGE("#00897b", "SXW")},
    {"export_txt", 16, BADGE("#555555", "TXT")},
    {"export_exp", 16,
     PAGE LINES "<path d='M8 8.5h6M11.5 6l2.5 2.5-2.5 2.5' stroke='#1f6fd1' fill='none' "
                "stroke-width='1.5'/>"},
    {"export_ott", 16, BADGE("#1565c0", "OTT")},
    {"FindReplace", 16,
     "<circle cx='6.5' cy='6.5' r='4' fill='#fff' " STROKE " stroke-width='1.5'/><path d='M9.5 9.5l5 5' " INK
     " stroke-width='2'/>"},
    {"filesaveas", 16, FLOPPY "<path d='M9 14l5-5 1.5 1.5-5 5H9z' fill='#f5c542' stroke='#9a7a22'/>"},
    {"quit", 16,
     "<path d='M9.5 2.5h-6v11h6' " INK "/><path d='M7 8h8M12 5l3 3-3 3' stroke='#c0392b' fill='none' "
     "stroke-width='1.6' stroke-linecap='round' stroke-linejoin='round'/>"},
    {"quibo128", 128, LOGO},
    {"help", 16,
     "<circle cx='8' cy='8' r='6.5' fill='#1f6fd1'/><path d='M6 6.2a2 2 0 1 1 2.6 1.9c-.5.2-.6.5-.6 1v.6' "
     "stroke='#fff' fill='none' stroke-width='1.5' stroke-linecap='round'/><circle cx='8' cy='11.8' r='.9' "
     "fill='#fff'/>"},
    {"import", 16,
     PAGE LINES "<path d='M1 8.5h6M4.5 6l2.5 2.5-2.5 2.5' stroke='#2e9e44' fill='none' "
                "stroke-width='1.5'/>"},
    {"image_folder", 16,
     "<path d='M1.5 4.5v9h13v-9h-6l-1-2h-4l-1 2z' fill='#f0c75e' stroke='#9a7a22'/><path d='M4 12l3-3 2 2 "
     "1.5-1.5 2.5 2.5z' fill='#2e7d32'/>"},
    {"zoom_in", 16,
     "<circle cx='6.5' cy='6.5' r='4.5' fill='#fff' " STROKE
     " stroke-width='1.5'/><path d='M10 10l4.5 4.5' " INK
     " stroke-width='2'/><path d='M4.5 6.5h4M6.5 4.5v4' " INK "/>"},
    {"zoom_out", 16,
     "<circle cx='6.5' cy='6.5' r='4.5' fill='#fff' " STROKE
     " stroke-width='1.5'/><path d='M10 10l4.5 4.5' " INK " stroke-width='2'/><path d='M4.5 6.5h4' " INK
     "/>"},
}};

// Wraps the body in an svg element whose width and height are the pixel size while the view box
// stays 16 by 16, so the renderer scales the body to icon.size.
Image Render(const IconSource& icon) {
  String svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(icon.size) + "' height='" +
               std::to_string(icon.size) + "' viewBox='0 0 16 16'>" + icon.body + "</svg>";
  return RenderSvgImage(svg, Size(icon.size, icon.size));
}

// call_once renders every icon on the first call, and concurrent first callers wait for it. Later
// calls return the same array without rendering again.
const std::array<Image, quiboImg::COUNT>& Images() {
  static std::once_flag once;
  static std::array<Image, quiboImg::COUNT> images;
  std::call_once(once, [] {
    for (int i = 0; i < quiboImg::COUNT; ++i)
      images[i] = Render(kIcons[i]);
  });
  return images;
}

} // namespace

const Image& quiboImg::Get(int id) {
  static const Image empty;
  // An id outside 0 to COUNT-1 answers a shared empty image instead of indexing past the array.
  return id >= 0 && id < COUNT ? Images()[id] : empty;
}

// A linear search in table order, where the first entry with that name wins.
const Image& quiboImg::Get(std::string_view name) {
  for (int i = 0; i < COUNT; ++i)
    if (name == kIcons[i].name)
      return Get(i);
  // COUNT is out of range, so a name that is not there gets the empty image.
  return Get(COUNT);
}

// An id out of range gets an empty name.
const char* quiboImg::GetName(int id) { return id >= 0 && id < COUNT ? kIcons[id].name : ""; }

void quiboImg::Register() {
  RegisterImageList(kListName, [] {
    ImageList list;
    // Names and images are paired by index, so each registered name shows the image of the same
    // entry.
    for (int i = 0; i < COUNT; ++i)
      list.Add(GetName(i), Get(i));
    return list;
  });
}

} // namespace quibo

namespace quibo {
namespace {
// The list is known by name before the program's first window asks for it.
[[maybe_unused]] const bool registered = (quiboImg::Register(), true);
} // namespace
} // namespace quibo

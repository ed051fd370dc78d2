/*
 * Builds the editor's icons from a table of small SVG sources, one entry per RichEditImg::Id taken
 * by position, so the table's order must follow that enum. Each source is wrapped into a full SVG
 * document whose root colour sets currentColor from the entry's tone. It is rendered at scale 1
 * for Get and at scale 2 for GetLarge. Each scale's whole set is rendered once, on the first
 * request for any image of it, and is then handed out by reference for the life of the program.
 * Names map to indexes by a linear search, and Register offers the normal-size set to the
 * platform's image lists under those names.
 */
#include "editor/rich_edit_icons.h"

#include <mutex>
#include <vector>

#include "platform/draw/image_list.h"
#include "platform/draw/svg.h"

namespace quibo {

namespace {

// How an icon is coloured: its sources draw in currentColor, which is the normal ink, a
// grey for a property that is not uniform across the selection, or the highlight of a
// ruler marker being dragged.
enum Tone { NORMAL, MIXED, TRACK };

// Maps a tone to the colour written on the root svg element, from which currentColor in the bodies
// is taken; NORMAL and any other value fall to the default ink.
const char* ToneColor(Tone t) {
  switch (t) {
    case MIXED: return "#a3a3a3";
    case TRACK: return "#1f6fd1";
    default: return "#2d2d2d";
  }
}

// Marks an icon without a hot spot; Render tests only hot_x against it, so an icon with a hot spot
// must set both coordinates.
constexpr int kNoHotSpot = -1;

// One icon: its registered name, its size at scale 1, its tone and its drawing; the hot spot is
// given in the same unscaled pixels as cx and cy.
struct IconSource {
  const char* name;
  int cx, cy; // size in pixels at the normal density
  Tone tone;
  const char* body; // SVG elements in a cx x cy view box
  // The default member values let every icon but the ruler markers be written with five
  // initialisers.
  int hot_x = kNoHotSpot, hot_y = kNoHotSpot;
};

// Shared pieces of the sources.
#define STROKE "fill='none' stroke='currentColor' stroke-linecap='round' stroke-linejoin='round'"
// With crispEdges the renderer is asked to skip anti-aliasing, so each marker rectangle fills
// whole pixels.
#define CRISP "shape-rendering='crispEdges' fill='currentColor'"
#define LINES_FULL "<path d='M2 3.5h12M2 6.5h12M2 9.5h12M2 12.5h12' " STROKE " stroke-width='1.2'/>"
#define TEXT_LINES "<path d='M7 4.5h7M7 8h7M7 11.5h7' " STROKE " stroke-width='1.2'/>"
// A 13 by 11 table whose inner lines split it in thirds: 13 / 3 is about 4.33, so the columns sit
// at 1.5 + 4.33 = 5.83 and 10.17, and the rows likewise at 6.17 and 9.83 from 2.5; the row and
// column icons fill those middle bands.
#define GRID                                                                                       \
  "<rect x='1.5' y='2.5' width='13' height='11' fill='#fff' stroke='currentColor'/>"               \
  "<path d='M1.5 6.17h13M1.5 9.83h13M5.83 2.5v11M10.17 2.5v11' fill='none' stroke='currentColor' " \
  "stroke-width='0.8'/>"
// A page with a folded top-right corner, drawn alone in PageNumber and in front of a grey page in
// PageCount.
#define PAGE "<path d='M3.5 1.5h6l3 3v10h-9z' fill='#fff' stroke='currentColor'/>"

#define LETTER_B                                                                                     \
  "<path d='M4.5 2.5v11h4.5a2.75 2.75 0 0 0 0-5.5H4.5M4.5 8h3.75a2.75 2.75 0 0 0 0-5.5H4.5' " STROKE \
  " stroke-width='2'/>"
#define LETTER_I "<path d='M7 2.5h5M4 13.5h5M9.5 2.5l-3 11' " STROKE " stroke-width='1.8'/>"
// The trailing "/" and ">" are adjacent literals that join into the "/>" closing the underline
// stroke.
#define LETTER_U                                                                                         \
  "<path d='M4.5 2v6.5a3.5 3.5 0 0 0 7 0V2' " STROKE " stroke-width='1.8'/><path d='M3 14.5h10' " STROKE \
  "/"                                                                                                    \
  ">"
#define LETTER_S                                                                                          \
  "<path d='M11.5 4.5c-.5-1.5-2-2.3-3.5-2.3-2 0-3.5 1-3.5 2.8 0 3.6 7 2.2 7 6 0 1.8-1.5 2.8-3.5 2.8-1.6 " \
  "0-3.1-.8-3.6-2.3' " STROKE " stroke-width='1.7'/><path d='M2 8h12' stroke='#c0392b' stroke-width='1.4'/>"
// The argument is stringized into the path's start y: LETTER_X(6) gives M2 6l6 8M8 6l-6 8, an X
// from y 6 to 14 below the raised two, and LETTER_X(2) one from 2 to 10 above the lowered two.
#define LETTER_X(y) "<path d='M2 " #y "l6 8M8 " #y "l-6 8' " STROKE " stroke-width='1.7'/>"
#define SMALL_TWO_UP "<path d='M10.5 3a1.6 1.5 0 1 1 2.9.8L10.5 7h3.5' " STROKE " stroke-width='1.2'/>"
#define SMALL_TWO_DOWN "<path d='M10.5 10a1.6 1.5 0 1 1 2.9.8L10.5 14h3.5' " STROKE " stroke-width='1.2'/>"
#define LETTER_A "<path d='M1.5 13.5 5 3l3.5 10.5M2.8 10h4.4' " STROKE " stroke-width='1.7'/>"
#define SMALL_A "<path d='M9 13.5 11.5 7l2.5 6.5M9.9 11.3h3.2' " STROKE " stroke-width='1.4'/>"

// The ruler markers; their hot spots are given with each icon.
#define RIGHT_TAB_MARK \
  "<rect x='6' y='0' width='2' height='7' " CRISP "/><rect x='0' y='5' width='8' height='2' " CRISP "/>"
// Each tab mark is an upright over a bar on rows 5 and 6. The left tab's 2-pixel upright starts at
// x 1 and the right tab's at x 6, while the centre tab's is 1 pixel at x 4. Their hot spots in
// kIcons pick a column of that upright on row 6.
#define LEFT_TAB_MARK \
  "<rect x='1' y='0' width='2' height='7' " CRISP "/><rect x='1' y='5' width='8' height='2' " CRISP "/>"
#define CENTER_TAB_MARK \
  "<rect x='4' y='0' width='1' height='7' " CRISP "/><rect x='0' y='5' width='9' height='2' " CRISP "/>"
// The margin mark is a triangle pointing up to its base on row 5, the bottom row of a 6-high icon,
// hence its hot spot (4, 5). The indent mark mirrors it, with its base on row 0 and hot spot (4,
// 0).
#define MARGIN_MARK "<path d='M4.5 0 9 5v1H0V5z' fill='currentColor'/>"
#define INDENT_MARK "<path d='M0 0h9v1L4.5 6 0 1z' fill='currentColor'/>"

// Sized by COUNT and read by index, so entry i is the image for Id value i; the names here are
// those GetName returns, Find searches and Register publishes.
const IconSource kIcons[RichEditImg::COUNT] = {
    // Ruler markers: tabs and margins on the ruler's lower edge, the indent on its upper.
    {"RightTab", 9, 7, NORMAL, RIGHT_TAB_MARK, 7, 6},
    {"RightTabTrack", 9, 7, TRACK, RIGHT_TAB_MARK, 7, 6},
    {"LeftTab", 9, 7, NORMAL, LEFT_TAB_MARK, 1, 6},
    {"LeftTabTrack", 9, 7, TRACK, LEFT_TAB_MARK, 1, 6},
    {"CenterTab", 9, 7, NORMAL, CENTER_TAB_MARK, 4, 6},
    {"CenterTabTrack", 9, 7, TRACK, CENTER_TAB_MARK, 4, 6},
    {"Margin", 9, 6, NORMAL, MARGIN_MARK, 4, 5},
    {"MarginMixed", 9, 6, MIXED, MARGIN_MARK, 4, 5},
    {"MarginTrack", 9, 6, TRACK, MARGIN_MARK, 4, 5},
    {"Indent", 9, 6, NORMAL, INDENT_MARK, 4, 0},
    {"IndentMixed", 9, 6, MIXED, INDENT_MARK, 4, 0},
    {"IndentTrack", 9, 6, TRACK, INDENT_MARK, 4, 0},
    // Character formats; the Mixed forms are the same letters greyed.
    {"Bold", 16, 16, NORMAL, LETTER_B},
    {"BoldMixed", 16, 16, MIXED, LETTER_B},
    {"Italic", 16, 16, NORMAL, LETTER_I},
    {"ItalicMixed", 16, 16, MIXED, LETTER_I},
    {"Underline", 16, 16, NORMAL, LETTER_U},
    {"UnderlineMixed", 16, 16, MIXED, LETTER_U},
    {"Left", 16, 16, NORMAL, "<path d='M2 3.5h12M2 6.5h8M2 9.5h12M2 12.5h8' " STROKE " stroke-width='1.2'/>"},
    {"SuperScript", 16, 16, NORMAL, LETTER_X(6) SMALL_TWO_UP},
    {"SuperScriptMixed", 16, 16, MIXED, LETTER_X(6) SMALL_TWO_UP},
    {"SubScript", 16, 16, NORMAL, LETTER_X(2) SMALL_TWO_DOWN},
    {"SubScriptMixed", 16, 16, MIXED, LETTER_X(2) SMALL_TWO_DOWN},
    {"Capitals", 16, 16, NORMAL, LETTER_A SMALL_A},
    {"CapitalsMixed", 16, 16, MIXED, LETTER_A SMALL_A},
    {"Right", 16, 16, NORMAL,
     "<path d='M2 3.5h12M6 6.5h8M2 9.5h12M6 12.5h8' " STROKE " stroke-width='1.2'/>"},
    {"Strikeout", 16, 16, NORMAL, LETTER_S},
    {"StrikeoutMixed", 16, 16, MIXED, LETTER_S},
    {"Center", 16, 16, NORMAL,
     "<path d='M2 3.5h12M4 6.5h8M2 9.5h12M4 12.5h8' " STROKE " stroke-width='1.2'/>"},
    {"Justify", 16, 16, NORMAL, LINES_FULL},
    // Bullet menu: the kinds of paragraph labels.
    {"bullet", 16, 16, NORMAL,
     "<circle cx='3.5' cy='4.5' r='1.6' fill='currentColor'/><circle cx='3.5' cy='11.5' r='1.6' "
     "fill='currentColor'/><path d='M7 4.5h7M7 11.5h7' " STROKE " stroke-width='1.2'/>"},
    {"boxbullet", 16, 16, NORMAL,
     "<rect x='2' y='3' width='3' height='3' fill='currentColor'/><rect x='2' y='10' width='3' height='3' "
     "fill='currentColor'/><path d='M7 4.5h7M7 11.5h7' " STROKE " stroke-width='1.2'/>"},
    {"firstnumberbullet", 16, 16, NORMAL,
     "<path d='M2.5 3.5 4 2v5' " STROKE
     "/><circle cx='5.6' cy='6.6' r='.5' fill='currentColor'/><path d='M8 4.5h6M2 10h12M2 13h12' " STROKE
     " stroke-width='1.2'/>"},
    {"numberbullet", 16, 16, NORMAL,
     "<path d='M2.5 2.5 4 1v5M2.2 9.5a1.3 1.3 0 1 1 2.3.9L2.2 13.5h2.6' " STROKE
     "/><path d='M7 3.5h7M7 11.5h7' " STROKE " stroke-width='1.2'/>"},
    {"print", 16, 16, NORMAL,
     "<path d='M4.5 6.5v-5h7v5' fill='#fff' stroke='currentColor'/><rect x='1.5' y='6.5' width='13' "
     "height='6' rx='1' fill='#e4e4e4' stroke='currentColor'/><rect x='4.5' y='10.5' width='7' height='4' "
     "fill='#fff' stroke='currentColor'/><circle cx='12.5' cy='8.5' r='.7' fill='#2e9e44'/>"},
    {"newpage", 16, 16, NORMAL,
     "<path d='M3.5 .5v5h9v-5M3.5 15.5v-5h9v5' fill='#fff' stroke='currentColor'/><path d='M1 8h2M5 8h2M9 "
     "8h2M13 8h2' stroke='#1f6fd1' stroke-width='1.2'/>"},
    // Colour buttons: the first image is tinted with the colour, the Null form stands in
    // for it when there is no colour, ColorA is drawn over both.
    {"InkColor", 16, 16, NORMAL, "<rect x='1' y='12' width='14' height='4' fill='#000'/>"},
    {"NullInkColor", 16, 16, NORMAL,
     "<rect x='1.5' y='12.5' width='13' height='3' fill='#fff' stroke='#8c8c8c'/><path d='M2 15 14 13' "
     "stroke='#c0392b'/>"},
    {"PaperColor", 16, 16, NORMAL, "<rect x='0' y='0' width='16' height='16' rx='2' fill='#000'/>"},
    {"ColorA", 16, 16, NORMAL, "<path d='M4 11 8 1l4 10M5.4 7.5h5.2' " STROKE " stroke-width='1.8'/>"},
    {"NullPaperColor", 16, 16, NORMAL,
     "<rect x='.5' y='.5' width='15' height='15' rx='2' fill='#fff' stroke='#8c8c8c' stroke-dasharray='2 "
     "1'/>"},
    // Paragraph and editor commands.
    {"ManageStyles", 16, 16, NORMAL,
     "<rect x='1.5' y='1.5' width='9' height='6' fill='#fff' stroke='currentColor'/><rect x='5.5' y='8.5' "
     "width='9' height='6' fill='#dce8f7' stroke='currentColor'/><path d='M3.5 4.5h5M7.5 11.5h5' " STROKE
     "/>"},
    {"AdjustUnits", 16, 16, NORMAL,
     "<rect x='.5' y='4.5' width='15' height='7' fill='#f4e7b8' stroke='currentColor'/><path d='M3.5 "
     "4.5v3M6.5 4.5v2M9.5 4.5v3M12.5 4.5v2' stroke='currentColor'/>"},
    {"ParaFormat", 16, 16, NORMAL,
     "<path d='M7.5 14.5v-12h5M10.5 14.5v-12' " STROKE
     " stroke-width='1.4'/><path d='M7.5 2.5a3 3 0 0 0 0 6' fill='currentColor' stroke='currentColor'/>"},
    {"ToPara", 16, 16, NORMAL,
     "<path d='M2 2.5h5M2 5.5h8M2 8.5h4' " STROKE
     " stroke-width='1.2'/><path d='M12 3v6l-2-2m2 2 2-2' " STROKE "/><path d='M2 12.5h12' " STROKE
     " stroke-width='1.6'/>"},
    {"RoundBullet", 16, 16, NORMAL, "<circle cx='4' cy='8' r='2.2' fill='currentColor'/>" TEXT_LINES},
    {"RoundWhiteBullet", 16, 16, NORMAL,
     "<circle cx='4' cy='8' r='2' fill='#fff' stroke='currentColor'/>" TEXT_LINES},
    {"BoxBullet", 16, 16, NORMAL, "<rect x='2' y='6' width='4' height='4' fill='currentColor'/>" TEXT_LINES},
    {"BoxWhiteBullet", 16, 16, NORMAL,
     "<rect x='2.5' y='6.5' width='3' height='3' fill='#fff' stroke='currentColor'/>" TEXT_LINES},
    {"NoneBullet", 16, 16, NORMAL, "<path d='M2 4.5h12M2 8h12M2 11.5h12' " STROKE " stroke-width='1.2'/>"},
    {"SpellCheck", 16, 16, NORMAL,
     "<path d='M2.5 6.5 6 10l7.5-8' fill='none' stroke='#2e9e44' stroke-linecap='round' "
     "stroke-linejoin='round' stroke-width='1.8'/><path d='M1 14c1-1.5 2-1.5 3 0s2 1.5 3 0 2-1.5 3 0 2 1.5 3 "
     "0 1.5-1 2-.8' fill='none' stroke='#c0392b' stroke-width='1.2'/>"},
    {"TextBullet", 16, 16, NORMAL, "<path d='M2 8h3' " STROKE " stroke-width='1.6'/>" TEXT_LINES},
    {"FindReplace", 16, 16, NORMAL,
     "<circle cx='6.5' cy='6.5' r='4' fill='#dce8f7' stroke='currentColor' stroke-width='1.5'/><path d='M9.5 "
     "9.5l5 5' " STROKE " stroke-width='2.2'/>"},
    {"GoTo", 16, 16, NORMAL,
     "<path d='M13.5 2v12' " STROKE " stroke-width='1.4'/><path d='M1.5 8h9m-3-3.5L11 8l-3.5 3.5' " STROKE
     " stroke-width='1.6'/>"},
    // Tables.
    {"InsertTable", 16, 16, NORMAL, GRID "<path d='M12 .5v5M9.5 3h5' stroke='#2e9e44' stroke-width='1.6'/>"},
    {"TableProperties", 16, 16, NORMAL,
     GRID "<path d='M9 13.5l5-5 1.5 1.5-5 5H9z' fill='#f4e7b8' stroke='currentColor' stroke-width='.8'/>"},
    {"TableInsertRow", 16, 16, NORMAL,
     GRID "<rect x='1.5' y='6.17' width='13' height='3.66' fill='#bfe6c7' stroke='#2e9e44'/>"},
    {"TableRemoveRow", 16, 16, NORMAL,
     GRID "<rect x='1.5' y='6.17' width='13' height='3.66' fill='#f3c5c0' stroke='#c0392b'/>"},
    {"TableInsertColumn", 16, 16, NORMAL,
     GRID "<rect x='5.83' y='2.5' width='4.34' height='11' fill='#bfe6c7' stroke='#2e9e44'/>"},
    {"TableRemoveColumn", 16, 16, NORMAL,
     GRID "<rect x='5.83' y='2.5' width='4.34' height='11' fill='#f3c5c0' stroke='#c0392b'/>"},
    {"SplitCell", 16, 16, NORMAL,
     "<rect x='1.5' y='3.5' width='13' height='9' fill='#fff' stroke='currentColor'/><path d='M8 3.5v9' "
     "stroke='#1f6fd1' stroke-dasharray='1.5 1'/><path d='M6 8H3.5m1-1.5L3 8l1.5 1.5M10 8h2.5m-1-1.5L13 "
     "8l-1.5 1.5' " STROKE "/>"},
    {"JoinCell", 16, 16, NORMAL,
     "<rect x='1.5' y='3.5' width='13' height='9' fill='#fff' stroke='currentColor'/><path d='M3 "
     "8h3.5m-1-1.5L7 8 5.5 9.5M13 8H9.5m1-1.5L9 8l1.5 1.5' " STROKE "/>"},
    {"CellProperties", 16, 16, NORMAL,
     GRID "<rect x='5.83' y='6.17' width='4.34' height='3.66' fill='#1f6fd1'/>"},
    // Objects, header and footer, fields.
    {"LoadImageFile", 16, 16, NORMAL,
     "<rect x='1.5' y='2.5' width='13' height='11' fill='#dce8f7' stroke='currentColor'/><path d='M2 13l4-5 "
     "3 3 2-2 3.5 4z' fill='#2e9e44'/><circle cx='11' cy='5.5' r='1.3' fill='#e6a700'/>"},
    {"HeaderFooter", 16, 16, NORMAL,
     "<rect x='2.5' y='.5' width='11' height='15' fill='#fff' stroke='currentColor'/><rect x='4' y='2' "
     "width='8' height='2' fill='#1f6fd1'/><rect x='4' y='12' width='8' height='2' fill='#1f6fd1'/><path "
     "d='M4.5 7h7M4.5 9h7' stroke='#a3a3a3'/>"},
    {"PageNumber", 16, 16, NORMAL,
     PAGE "<path d='M6.5 6l-1 7M9 6l-1 7M5 8.5h5M4.5 10.8h5' " STROKE " stroke-width='.9'/>"},
    {"PageCount", 16, 16, NORMAL,
     "<path d='M1.5 3.5h6l3 3v9h-9z' fill='#fff' stroke='#8c8c8c'/>" PAGE
     "<path d='M10.5 6h-4l2.3 3.5-2.3 3.5h4' " STROKE " stroke-width='.9'/>"},
    {"sss", 16, 16, NORMAL,
     "<circle cx='3.5' cy='8' r='1.3' fill='currentColor'/><circle cx='8' cy='8' r='1.3' "
     "fill='currentColor'/><circle cx='12.5' cy='8' r='1.3' fill='currentColor'/>"},
};

// The width and height carry the scale while the view box stays at cx by cy, so the renderer
// enlarges the body: Bold at scale 2 opens as width='32' height='32' viewBox='0 0 16 16'.
String SvgOf(const IconSource& icon, int scale) {
  String s = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(icon.cx * scale) +
             "' height='" + std::to_string(icon.cy * scale) + "' viewBox='0 0 " + std::to_string(icon.cx) +
             ' ' + std::to_string(icon.cy) + "' color='" + ToneColor(icon.tone) + "'>";
  return s + icon.body + "</svg>";
}

Image Render(const IconSource& icon, int scale) {
  // The requested raster size matches the document's scaled width and height.
  Image img = RenderSvgImage(SvgOf(icon, scale), Size(icon.cx * scale, icon.cy * scale));
  // Only the ruler markers carry hot spots, and both coordinates are multiplied by the scale, so x
  // points at the left column of the enlarged pixel. Example: RightTab at scale 2 has hot (7, 6)
  // with cy 7, giving (14, 12 + 1) = (14, 13), the last row of its 14-row image; the indent's (4,
  // 0) becomes (8, 0).
  if (icon.hot_x != kNoHotSpot)
    // A marker on the lower edge keeps its hot spot on the bottom row when doubled.
    img.SetHotSpot(
        Point(icon.hot_x * scale, icon.hot_y * scale + (icon.hot_y == icon.cy - 1 ? scale - 1 : 0)));
  return img;
}

// Per-scale cache: the flag guards the one-time fill of images, which is not changed afterwards,
// so references into it stay valid.
struct Rendered {
  std::once_flag once;
  std::vector<Image> images;
};

// Any scale other than 1 shares the large cache, so whichever such scale comes first fixes its
// contents; the callers in this file pass only 1 and 2.
const std::vector<Image>& Images(int scale) {
  static Rendered normal, large;
  Rendered& r = scale == 1 ? normal : large;
  // call_once makes concurrent first callers wait for a single fill; if Render throws, the flag
  // stays unset and a later call tries again.
  std::call_once(r.once, [&r, scale] {
    r.images.reserve(RichEditImg::COUNT);
    for (const IconSource& icon : kIcons)
      r.images.push_back(Render(icon, scale));
  });
  return r.images;
}

// The range check comes first, so an unknown id returns the static empty image without rendering
// anything.
const Image& ImageAt(int id, int scale) {
  static const Image empty;
  return id >= 0 && id < RichEditImg::COUNT ? Images(scale)[id] : empty;
}

} // namespace

const Image& RichEditImg::Get(int id) { return ImageAt(id, 1); }

const Image& RichEditImg::GetLarge(int id) { return ImageAt(id, 2); }

// Where Find returns -1 for an unknown name, an out-of-range id here yields an empty name rather
// than null.
const char* RichEditImg::GetName(int id) { return id >= 0 && id < COUNT ? kIcons[id].name : ""; }

// Linear search in table order; the first entry equal to name wins, and no match gives -1.
int RichEditImg::Find(const String& name) {
  for (int i = 0; i < COUNT; i++)
    if (name == kIcons[i].name)
      return i;
  return -1;
}

// Registers a factory rather than images: the list is built only when the lambda runs, and calling
// Get there renders the scale-1 set, the only size the list holds.
void RichEditImg::Register() {
  RegisterImageList(kListName, [] {
    ImageList list;
    for (int i = 0; i < COUNT; i++)
      list.Add(GetName(i), Get(i));
    return list;
  });
}

} // namespace quibo

/*
 * Builds the formatting-mark icons from text masks once, and registers them as an image list at
 * start-up. kMasks gives each mark's name, size and pixel rows. List() turns every mask into an
 * RGBA image under std::call_once: the colour is always black, and only alpha varies. Get, GetName
 * and Find all index that one table by Id. Register hands the image list a factory that walks all
 * COUNT entries through GetName and Get.
 */
#include "richtext/layout/rich_text_icons.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/draw/image_list.h"

namespace quibo {

namespace {

// The masks, one row of text per pixel row: '#' opaque, '+' half, '.' transparent.
struct Mask {
  const char* name;
  int cx, cy;
  const char* rows;
};

// Sized by COUNT, so the entries must follow the order of the Id enum. Each rows string holds
// cx*cy characters, row after row.
const Mask kMasks[RichTextImg::COUNT] = {
    {"Label", 5, 7,
     "#####"
     "#...#"
     "#.#.#"
     "#...#"
     "#...#"
     "#...#"
     "#####"},
    {"HdrFtr", 6, 8,
     "######"
     "#....#"
     "######"
     "......"
     "......"
     "######"
     "#....#"
     "######"},
    {"EndParaChar", 5, 8,
     ".####"
     "###.#"
     "###.#"
     ".##.#"
     "...#."
     "...#."
     "...#."
     "...#."},
    {"TabChar", 6, 5,
     "...#.."
     "....#."
     "######"
     "....#."
     "...#.."},
    {"SpaceChar", 2, 6,
     ".."
     ".."
     ".."
     "##"
     "##"
     ".."},
    {"HardSpaceChar", 4, 8,
     "...."
     "...."
     "...."
     ".##."
     "#..#"
     "#..#"
     ".##."
     "...."},
};

struct BuiltMasks {
  std::once_flag once;
  std::vector<Image> images;
};

BuiltMasks& List() {
  static BuiltMasks list;
  std::call_once(list.once, [] {
    for (const Mask& m : kMasks) {
      ImageBuffer b(m.cx, m.cy);
      for (int y = 0; y < m.cy; y++)
        for (int x = 0; x < m.cx; x++) {
          // For example, row 2 of TabChar is "######", so all six of its pixels get alpha 255.
          char c = m.rows[y * m.cx + x];
          b[y][x] = RGBA{0, 0, 0, std::uint8_t(c == '#' ? 255 : c == '+' ? 128 : 0)};
        }
      list.images.emplace_back(std::move(b));
    }
  });
  return list;
}

} // namespace

const Image& RichTextImg::Get(int id) {
  static const Image empty;
  const BuiltMasks& l = List();
  // An id outside 0..COUNT-1 gets a static empty Image instead of an index into the vector.
  return id >= 0 && id < COUNT ? l.images[id] : empty;
}

const char* RichTextImg::GetName(int id) { return id >= 0 && id < COUNT ? kMasks[id].name : ""; }

// Registered at start-up wherever the layout's painting is linked in, so that documents
// can name the marks ("RichTextImg:Label") before anything is painted.
[[maybe_unused]] const bool registered_at_start = (RichTextImg::Register(), true);

void RichTextImg::Register() {
  // The factory reads the images through Get, so it shares the images built once by List().
  RegisterImageList(kListName, [] {
    ImageList list;
    for (int i = 0; i < COUNT; i++)
      list.Add(GetName(i), Get(i));
    return list;
  });
}

int RichTextImg::Find(const String& name) {
  for (int i = 0; i < COUNT; i++)
    if (name == kMasks[i].name)
      return i;
  return -1;
}

} // namespace quibo

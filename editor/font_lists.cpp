#include "editor/font_lists.h"

#include <charconv>
#include <cmath>

#include "editor/font_heights.h"
#include "platform/core/null.h"
#include "platform/gui/gui_start.h"
#include "platform/core/keys.h"

namespace quibo {

namespace {

// Room left above and below a face's name in a row.
constexpr int kNameMargin = 4;
// A face list's row: tall enough to show each face at a readable size.
constexpr int kFaceRowHeight = 22;

// The height text in the C form, whatever the locale; "12" or "10.5".
String PointsText(double points) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof(buf), points);
  return String(buf, r.ptr);
}

} // namespace

Font DisplayFont::NameFont(int face, int cy) const { return Font(face, cy - Zy(kNameMargin)); }

void DisplayFont::Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword) const {
  w.DrawRect(r, paper);
  if (IsNull(q))
    return;
  const int face = q.IsText() ? Font::FindFaceNameIndex(q.GetString()) : q.GetInt();
  if (face < 0)
    return;
  Font font = NameFont(face, r.Height());
  int text_cy = font.GetAscent() + font.GetDescent();
  w.DrawText(r.left, r.top + (r.Height() - text_cy) / 2, Font::GetFaceName(face), font, ink);
}

Font ValueDisplayFont::NameFont(int, int) const { return StandardFont(); }

const DisplayFont& GetDisplayFont() {
  static const DisplayFont display;
  return display;
}

const ValueDisplayFont& GetValueDisplayFont() {
  static const ValueDisplayFont display;
  return display;
}

void SetupFaceList(DropList& list) {
  // The entries' values are the face names (what the list's texts read), painted by the
  // face painters.
  std::vector<Value> keys;
  for (int i = 0; i < list.GetCount(); i++)
    keys.push_back(list.GetKey(i));
  Value chosen = list.GetData();
  list.ClearList();
  for (const Value& key : keys)
    list.Add(key, IsNull(key) ? String() : Font::GetFaceName(key.GetInt()));
  list.SetData(chosen);
  list.SetDisplay(GetDisplayFont());
  list.SetValueDisplay(GetValueDisplayFont());
  list.SetLineCy(Zy(kFaceRowHeight));
}

FontHeight::FontHeight() {
  MinMax(kMinFontHeightPoints, kMaxFontHeightPoints);
  for (int h : CommonFontHeights())
    AddList(Value(double(h)));
}

void FontHeight::SetData(const Value& v) {
  if (v.IsText())
    SetText(v.GetString());
  else
    WithDropChoice<EditDouble>::SetData(v);
}

Value FontHeight::Format(const Value& v) const {
  if (IsNull(v) || !v.IsNumber())
    return Value(String());
  return Value(PointsText(v.GetDouble()));
}

double FontHeight::GetPoints() const {
  String s = GetText();
  std::size_t a = s.find_first_not_of(' ');
  std::size_t b = s.find_last_not_of(' ');
  if (a == String::npos)
    return Null;
  String t = s.substr(a, b - a + 1);
  for (char& c : t)
    if (c == ',')
      c = '.';
  double v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
    return Null;
  return v;
}

bool FontHeight::IsValidHeight() const {
  double v = GetPoints();
  return !IsNull(v) && v >= kMinFontHeightPoints && v <= kMaxFontHeightPoints;
}

bool FontHeight::Key(dword key, int count) {
  if (key == K_ENTER) {
    // A height out of range or not a number does nothing, but the key is used.
    Commit();
    return true;
  }
  return DropKey(key) || WithDropChoice<EditDouble>::Key(key, count);
}

void FontHeight::Commit() {
  ClearUncommitted();
  if (IsValidHeight())
    Action();
}

bool FontHeight::DropKey(dword key) {
  if (key != K_UP && key != K_DOWN)
    return false;
  double v = GetPoints();
  int next = -1;
  if (key == K_DOWN) {
    for (int i = 0; i < GetCount(); i++)
      if (IsNull(v) || Get(i).GetDouble() > v) {
        next = i;
        break;
      }
  } else {
    for (int i = GetCount() - 1; i >= 0; i--)
      if (IsNull(v) || Get(i).GetDouble() < v) {
        next = i;
        break;
      }
  }
  // A choice from the list counts as typing.
  UserChoose(next);
  return true;
}

} // namespace quibo

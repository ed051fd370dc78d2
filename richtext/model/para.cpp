/*
 * Implements the editable paragraph: its parts, appending, trimming and restyling them, and the
 * field-kind registry. The appends, Trim, Mid and ApplyStyle clear cacheid. The destructor parks a
 * paragraph in the unpack cache only under a non-zero cacheid, so an edited one is never parked.
 * Copies and moves carry only the parts and format. Field kinds are found by id in one
 * process-wide map, and every access to it runs RichTextInitHook first.
 */
#include "richtext/model/para.h"

#include <algorithm>

namespace quibo {

bool RichPara::Part::operator==(const Part& b) const {
  return object == b.object && text == b.text && format == b.format && field == b.field &&
         fieldparam == b.fieldparam && fieldpart == b.fieldpart;
}

// cacheid, incache and stylekey keep their defaults, so the copy is never parked.
RichPara::RichPara(const RichPara& src) : part(src.part), format(src.format) {}

RichPara::RichPara(RichPara&& src) noexcept : part(std::move(src.part)), format(std::move(src.format)) {
  // The copies and moves name every member: a member added to RichPara goes into them
  // and here.
  struct Members {
    int64 cacheid;
    bool incache;
    Array<Part> part;
    Format format;
    std::uint64_t stylekey;
  };
  static_assert(sizeof(Members) == sizeof(RichPara),
                "a member of RichPara is missing from its copy and move");
  // Emptying the source's parts means its destructor never parks it.
  src.part.Clear();
}

RichPara& RichPara::operator=(const RichPara& src) {
  if (this != &src) {
    part = src.part;
    format = src.format;
    // With cacheid 0 this is no longer the stored paragraph, so it is not parked when it dies.
    cacheid = 0;
    incache = false;
  }
  return *this;
}

RichPara& RichPara::operator=(RichPara&& src) noexcept {
  if (this != &src) {
    part = std::move(src.part);
    format = std::move(src.format);
    src.part.Clear();
    cacheid = 0;
    incache = false;
  }
  return *this;
}

RichPara::~RichPara() {
  // Parks only a paragraph that has a cacheid and parts and is not yet handed to the cache.
  if (cacheid && !part.IsEmpty() && !incache)
    ParkInCache();
}

void RichPara::AppendText(const WString& text, const CharFormat& fmt) {
  // A changed paragraph no longer matches its stored bytes, so it must not be parked.
  cacheid = 0;
  Part& p = part.Add();
  p.text = text;
  p.format = fmt;
}

void RichPara::AppendText(WString&& text, const CharFormat& fmt) {
  cacheid = 0;
  Part& p = part.Add();
  p.text = std::move(text);
  p.format = fmt;
}

void RichPara::AppendText(const char* utf8, const CharFormat& fmt) {
  // A null pointer counts as empty text.
  AppendText(FromUtf8(utf8 ? utf8 : ""), fmt);
}

void RichPara::AppendObject(const RichObject& object, const CharFormat& fmt) {
  cacheid = 0;
  Part& p = part.Add();
  p.object = object;
  p.format = fmt;
}

void RichPara::AppendField(const String& id, const String& param, const CharFormat& fmt) {
  cacheid = 0;
  Part& p = part.Add();
  p.field = id;
  p.fieldparam = param;
  p.format = fmt;
  // An unknown id leaves fieldpart empty; a known one is evaluated once, with no variables.
  if (FieldType* kind = FindFieldType(id))
    p.fieldpart = kind->Evaluate(param, VectorMap<String, Value>(), p.format);
}

int RichPara::GetLength() const {
  // Summed in 64 bits: a paragraph of over 2^31 positions cannot be built, but the
  // sum must not wrap on the way there.
  int64 n = 0;
  for (const Part& p : part)
    n += p.GetLength();
  return int(std::min<int64>(n, INT_MAX));
}

WString RichPara::GetText() const {
  WString r;
  for (const Part& p : part)
    if (p.IsText())
      r += p.text;
    else
      r += char32_t(127);
  return r;
}

void RichPara::Trim(int n) {
  cacheid = 0;
  n = std::max(n, 0);
  int i = 0;
  // Example: parts of lengths 5, 1, 4 and n = 7. The loop passes the first two parts, leaving n =
  // 1 at the third, which is cut to 1 character, so 7 positions stay. At an exact part boundary n
  // ends at 0 and nothing is cut.
  while (i < part.GetCount() && n >= part[i].GetLength()) {
    n -= part[i].GetLength();
    i++;
  }
  if (i < part.GetCount() && n > 0) {
    // A part longer than the remaining n is always a text part.
    part[i].text.resize(n);
    i++;
  }
  part.Trim(i);
}

void RichPara::Mid(int n) {
  cacheid = 0;
  n = std::max(n, 0);
  int i = 0;
  // With the same parts and n = 7, the first two parts are removed and 1 character of the third is
  // erased, leaving 3; the part cut is longer than n, so it is a text part.
  while (i < part.GetCount() && n >= part[i].GetLength()) {
    n -= part[i].GetLength();
    i++;
  }
  part.Remove(0, i);
  if (!part.IsEmpty() && n > 0)
    part[0].text.erase(0, n);
}

void RichPara::ApplyStyle(const Format& f) {
  // Each part's format, and the paragraph's own, is restyled from this reference: the first part's
  // format, or the paragraph's own when there are no parts.
  CharFormat reference = part.IsEmpty() ? format.GetCharFormat() : part[0].format;
  for (Part& p : part)
    p.format.Restyle(reference, f);
  // Computed before format is replaced by f, whose character format it then overwrites.
  CharFormat own = format.GetCharFormat();
  own.Restyle(reference, f);
  format = f;
  format.GetCharFormat() = own;
  cacheid = 0;
}

bool RichPara::EvaluateFields(const VectorMap<String, Value>& vars) {
  bool evaluated = false;
  for (Part& p : part)
    if (!p.field.empty())
      if (FieldType* kind = FindFieldType(p.field)) {
        p.fieldpart = kind->Evaluate(p.fieldparam, vars, p.format);
        evaluated = true;
      }
  return evaluated;
}

void RichPara::FieldType::Menu(Bar&, String*) const {}
void RichPara::FieldType::DefaultAction(String*) const {}
RichPara::FieldType::~FieldType() = default;

namespace {

RichPara::FieldTypeMapType& RawFieldTypeMap() {
  // Built on first use, so registration from other static initialisers does not depend on start-up
  // order.
  static RichPara::FieldTypeMapType map;
  return map;
}

} // namespace

RichPara::FieldTypeMapType& RichPara::FieldTypeMap() {
  RichTextInitHook();
  return RawFieldTypeMap();
}

void RichPara::RegisterField(const char* id, FieldType* kind) {
  RichTextInitHook();
  // GetAdd keeps any kind already registered under id.
  RawFieldTypeMap().GetAdd(id, kind);
}

RichPara::FieldType* RichPara::FindFieldType(const String& id) {
  const FieldTypeMapType& map = FieldTypeMap();
  int i = map.Find(id);
  // nullptr for an unknown id.
  return i >= 0 ? map[i] : nullptr;
}

Array<RichPara::Part> RichNumberField::Evaluate(const String& param, const VectorMap<String, Value>& vars,
                                                const RichPara::CharFormat& fmt) {
  int i = vars.Find(param);
  // A missing variable gives a Null value, which shows as empty text.
  Value v = i >= 0 ? vars[i] : Value();
  Array<RichPara::Part> result;
  RichPara::Part& p = result.Add();
  p.text = IsNull(v) ? WString() : FromUtf8(AsString(v));
  p.format = fmt;
  int d = vars.Find("__DISPLAY_VALUE_FIELDS");
  if (d >= 0 && !IsNull(vars[d]))
    p.format.paper = Color(224, 224, 224);
  return result;
}

} // namespace quibo

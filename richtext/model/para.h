// RichPara: a paragraph in its unpacked, editable form: an ordered list of parts
// (text runs, embedded objects, fields) and the paragraph format. Documents keep
// their paragraphs packed (Pack/Unpack, para_pack_format.cpp) and unpack them on demand;
// a paragraph unpacked under a non-zero cacheid is parked in the process-wide unpack
// cache when it dies, so that the next unpack of the same stored paragraph is cheap.
//
// Fields are parts whose visible content is computed by a registered field kind
// (RichPara::FieldType) from a parameter and a set of variables; "VALUE" shows the
// value of one variable, such as the page number.
#pragma once

#include <algorithm>
#include <climits>
#include <memory>
#include <string_view>

#include "platform/core/containers.h"
#include "platform/core/text.h"
#include "platform/core/value.h"
#include "richtext/model/char_para_format.h"
#include "richtext/model/object.h"

namespace quibo {

class Bar;
class PageDraw;
class Draw;
struct RichLayoutContext;
struct PaintInfo;
struct RichCaret;
struct PagePos;
struct RichValuePos;
struct RichPos;
struct Zoom;
class BitSet;
class RichParaReader;

class RichPara {
 public:
  using CharFormat = RichCharFormat;
  using NumberFormat = RichNumberFormat;
  using Format = RichParaFormat;
  using Tab = RichTab;
  using Number = RichNumber;
  using BULLET_STYLE = RichBulletStyle;
  using enum RichBulletStyle;

  // One part: an object part when object holds data, else a field part when field is
  // not empty, else a text part. Text parts hold no character below 32 but the tab.
  struct Part {
    RichObject object;
    WString text;
    CharFormat format;
    String field;
    String fieldparam;
    Array<Part> fieldpart; // display parts of the field's last evaluation

    bool IsObject() const { return !IsNull(object.GetData()); }
    bool IsField() const { return !IsObject() && !field.empty(); }
    bool IsText() const { return !IsObject() && field.empty(); }
    // 1 for an object or a field, the number of characters for text.
    int GetLength() const { return IsText() ? int(std::min<std::size_t>(text.size(), INT_MAX)) : 1; }

    bool operator==(const Part& b) const;
  };

  // A field kind. Kinds are singletons registered under an id before use.
  class FieldType {
   public:
    virtual Array<Part> Evaluate(const String& param, const VectorMap<String, Value>& vars,
                                 const CharFormat& fmt) = 0;
    virtual void Menu(Bar& bar, String* param) const;
    virtual void DefaultAction(String* param) const;
    virtual ~FieldType();
  };

  using FieldTypeMapType = VectorMap<String, FieldType*>;

  // ---- Layout, painting and geometry (defined in richtext/layout/) ----
  struct HeightInfo;
  struct Line;
  struct LineLayoutData;
  struct LineLayout;
  // The paragraph laid out at width, from the line-layout cache when cacheid matches.
  LineLayout BreakLines(int width) const;
  void Paint(PageDraw& pw, RichLayoutContext& rc, const PaintInfo& pi, const Number& n,
             const BitSet& spellerror, bool baselevel) const;
  static void PaintRun(Draw& w, const PaintInfo& pi, WString& text, const CharFormat* format,
                       const int* zadvance, int from, int count, int x0, int x1, int baseline, int top,
                       int lineheight, int lineascent, Zoom z, bool highlight);
  RichCaret GetCaret(int pos, RichLayoutContext rc) const;
  int GetPos(int x, PagePos py, RichLayoutContext rc) const;
  int GetVertMove(int pos, int gx, const Rect& page, int dir) const;
  void GatherLabels(Vector<RichValuePos>& info, RichLayoutContext rc, int pos) const;
  void GatherIndexEntries(Vector<RichValuePos>& info, RichLayoutContext rc, int pos) const;
  // ---- end of layout declarations ----

  // What is at pos: the character (or object, field), its format (richpos.cpp).
  void GetRichPos(RichPos& rp, int pos) const;
  // Scales the format and every part (text heights, objects, fields) (para_zoom.cpp).
  void ApplyZoom(Zoom z);

  int64 cacheid = 0;    // id under which this paragraph is parked when it dies; 0 = none
  bool incache = false; // already handed to the unpack cache
  Array<Part> part;
  Format format;

  RichPara() = default;
  // Copies and moves start outside the cache: the copy is not the stored paragraph.
  RichPara(const RichPara& src);
  RichPara(RichPara&& src) noexcept;
  RichPara& operator=(const RichPara& src);
  RichPara& operator=(RichPara&& src) noexcept;
  ~RichPara();

  void AppendText(const WString& text, const CharFormat& fmt);
  void AppendText(WString&& text, const CharFormat& fmt);
  void AppendText(const char* utf8, const CharFormat& fmt);
  void AppendObject(const RichObject& object, const CharFormat& fmt);
  void AppendField(const String& id, const String& param, const CharFormat& fmt);

  int GetLength() const;
  // Text parts as they are; every object and field counts as the character 127.
  WString GetText() const;
  int GetCount() const { return part.GetCount(); }
  bool IsEmpty() const { return part.IsEmpty(); }

  // Keeps the first n positions (n is clamped to 0..GetLength()).
  void Trim(int n);
  // Drops the first n positions (n is clamped to 0..GetLength()).
  void Mid(int n);
  // Gives the paragraph format f, keeping what its parts set on their own.
  void ApplyStyle(const Format& f);
  // Evaluates every field part again; true when at least one field was evaluated.
  bool EvaluateFields(const VectorMap<String, Value>& vars);

  // Packed storage (para_pack_format.cpp, the parts in para_pack.cpp). Pack clamps the
  // geometry fields into the stored ranges; Unpack replaces parts and format, from the
  // cache when cacheid matches.
  String Pack(const Format& style, Array<RichObject>& obj) const;
  void Unpack(std::string_view data, const Array<RichObject>& obj, const Format& style);
  // The packed paragraph format that starts the bytes (what of f differs from the style),
  // and its reading into f, which holds the style's format before.
  static void PackFormat(String& out, const Format& f, const Format& style);
  static void UnpackFormat(RichParaReader& in, Format& f);
  static void EncodeCharFormat(String& out, const CharFormat& prev, const CharFormat& now,
                               const CharFormat& base);
  static void PackParts(String& out, const CharFormat& base, const Array<Part>& part, CharFormat& prev,
                        Array<RichObject>& obj);
  static void UnpackParts(RichParaReader& in, const CharFormat& base, Array<Part>& part,
                          const Array<RichObject>& obj, int& objindex, CharFormat& cf, int depth = 0);

  // Field registry.
  static FieldTypeMapType& FieldTypeMap();
  // Registers kind under id; an id already registered keeps its first kind.
  static void RegisterField(const char* id, FieldType* kind);
  template <class T>
  static void RegisterField(const char* id) {
    static T kind;
    RegisterField(id, &kind);
  }
  static FieldType* FindFieldType(const String& id);

 private:
  std::uint64_t stylekey = 0; // fingerprint of the style this paragraph was unpacked against

  friend class RichParaCache;
  void ParkInCache();
  bool TakeFromCache(std::uint64_t key);
};

// The "VALUE" field: the text of one variable, on light grey when the variables hold
// a non-Null "__DISPLAY_VALUE_FIELDS".
class RichNumberField : public RichPara::FieldType {
 public:
  Array<RichPara::Part> Evaluate(const String& param, const VectorMap<String, Value>& vars,
                                 const RichPara::CharFormat& fmt) override;
};

// Initialises the rich-text package once (registers the built-in object kinds and
// field kinds); every later call returns at once. Called by the registries' first use
// and by the package's static start-up code.
void RichTextInitHook();

} // namespace quibo

#include "platform/draw/font.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "platform/draw/font_engine.h"
#include "platform/draw/font_file_bytes.h"

namespace quibo {

namespace {

std::atomic<int> g_std_height{13};
std::atomic<bool> g_test_metrics{false};

const char* const kGenericFaces[] = {"STDFONT", "serif", "sans-serif", "monospace"};
// What fontconfig is asked for the generic faces; the standard face is sans-serif.
const char* const kGenericFamilies[] = {"sans-serif", "serif", "sans-serif", "monospace"};

// What fontconfig is asked for a family of Font::Family; none for kAny.
const char* FamilyGeneric(Font::Family family) {
  switch (family) {
    case Font::Family::kSerif: return "serif";
    case Font::Family::kSans: return "sans-serif";
    case Font::Family::kMonospace: return "monospace";
    case Font::Family::kScript: return "cursive";
    // Not "fantasy": fontconfig commonly answers it with a pi font (Dingbats), whose
    // letters are pictures, so a missing decorative face would show its words as symbols.
    case Font::Family::kDecorative:
    case Font::Family::kAny: break;
  }
  return nullptr;
}

// The name without the suffix by which Word names a face's code-page variant ("Times New
// Roman CYR" is Times New Roman with its Cyrillic code page); the name when it has none.
String WithoutCodePageSuffix(const String& name) {
  static const char* const kSuffixes[] = {" CE",     " CYR",      " Greek",    " Tur",
                                          " Baltic", " (Arabic)", " (Hebrew)", " (Vietnamese)"};
  String lower = ToLowerAscii(name);
  for (const char* suffix : kSuffixes) {
    String s = ToLowerAscii(suffix);
    if (lower.size() > s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0)
      return name.substr(0, name.size() - s.size());
  }
  return name;
}

FontMetrics TestMetrics(int h) {
  FontMetrics m;
  if (h <= 0)
    return m;
  m.ascent = h * 4 / 5;
  m.descent = h - m.ascent;
  m.ave_width = m.max_width = h / 2;
  return m;
}

int Round(double v) {
  double r = std::round(v);
  return r > 1e9 ? 1000000000 : r < -1e9 ? -1000000000 : int(r);
}

// One font file opened with FreeType for measuring, plus cairo faces over separate
// FreeType faces of the same file (cairo locks its own faces; ours are only touched
// under the engine's mutex).
struct FaceFile {
  String path;
  int index = 0;
  // The file's shared mapping, under every FreeType face of it (null: FreeType reads the
  // file itself).
  std::shared_ptr<const FontFileBytes> bytes;
  FT_Face ft = nullptr;
  int upem = 1000;
  bool fixed_pitch = false;
  bool scalable = true;
  cairo_font_face_t* cairo[4] = {}; // by synthesis flags: 1 bold, 2 oblique
  std::vector<FT_Face> cairo_ft;
};

// A face of the Font word resolved for one style: the file and what is synthesised.
struct Variant {
  FaceFile* file = nullptr;
  bool synth_bold = false;
  bool synth_italic = false;
  String family;
  bool bold = false;
  bool italic = false;
};

// A character resolved: the variant that draws it (the requested one or a fallback).
struct CharRef {
  const Variant* variant = nullptr;
  unsigned glyph = 0;
  int advance_units = 0;
};

class Engine {
 public:
  static Engine& Get() {
    static Engine* engine = new Engine; // lives to exit; fonts may be used by static destructors
    return *engine;
  }

  std::mutex mutex;

  // ---- face list ----
  const std::vector<std::pair<String, int>>& Faces() { // name, FaceInfo bits
    LoadFaceList();
    return faces_;
  }

  // Installed faces first, then the names registered for faces that are not installed.
  String FaceName(int face) {
    LoadFaceList();
    int n = int(faces_.size());
    if (face >= 0 && face < n)
      return faces_[face].first;
    if (face >= n && face - n < int(added_.size()))
      return added_[face - n].name;
    return String();
  }

  int FindFace(const String& lower) {
    LoadFaceList();
    for (int i = 0; i < int(faces_.size()); i++)
      if (ToLowerAscii(faces_[i].first) == lower)
        return i;
    auto it = added_index_.find(lower);
    return it == added_index_.end() ? -1 : int(faces_.size()) + it->second;
  }

  int AddFace(std::string_view name, Font::Family family) {
    // Bounded: a face is 16 bits of the font word, and hostile documents name many.
    if (added_.size() >= kMaxAddedFaces)
      return -1;
    added_index_[ToLowerAscii(name)] = int(added_.size());
    added_.push_back({String(name), family});
    return int(faces_.size() + added_.size()) - 1;
  }

  Font::Family AddedFamily(int face) {
    LoadFaceList();
    int added = face - int(faces_.size());
    return added >= 0 && added < int(added_.size()) ? added_[added].family : Font::Family::kAny;
  }

  // ---- resolving ----
  const Variant* GetVariant(int face, bool bold, bool italic) {
    std::uint64_t key = (std::uint64_t(std::uint16_t(face)) << 2) | (bold ? 2 : 0) | (italic ? 1 : 0);
    auto it = variants_.find(key);
    if (it != variants_.end())
      return it->second.get();
    LoadFaceList();
    String family = face >= 0 && face < 4 ? String(kGenericFamilies[face]) : FaceName(face);
    if (family.empty())
      family = kGenericFamilies[0];
    auto v = std::make_unique<Variant>();
    v->bold = bold;
    v->italic = italic;
    bool answers = false;
    FcPattern* match = Match(family, bold, italic, answers);
    int added = face - int(faces_.size());
    if (!answers && added >= 0 && added < int(added_.size())) {
      // A face that is not installed: its name without a code-page suffix, else its family.
      String base = WithoutCodePageSuffix(family);
      bool base_answers = false;
      FcPattern* other = base != family ? Match(base, bold, italic, base_answers) : nullptr;
      if (!base_answers && other) {
        FcPatternDestroy(other);
        other = nullptr;
      }
      const char* generic = FamilyGeneric(added_[added].family);
      if (!other && generic) {
        base = generic;
        other = Match(base, bold, italic, base_answers);
      }
      if (other) {
        if (match)
          FcPatternDestroy(match);
        match = other;
        family = base;
      }
    }
    v->family = family;
    if (match) {
      SetFromPattern(*v, match);
      FcPatternDestroy(match);
    }
    const Variant* out = v.get();
    variants_[key] = std::move(v);
    return out;
  }

  CharRef GetChar(const Variant* v, char32_t c) {
    auto& slot = chars_[v];
    auto it = slot.find(c);
    if (it != slot.end())
      return it->second;
    CharRef r;
    r.variant = v;
    if (v->file) {
      unsigned g = FT_Get_Char_Index(v->file->ft, FT_ULong(c));
      if (g == 0 && c >= 32) {
        if (const Variant* f = Fallback(v, c)) {
          unsigned fg = FT_Get_Char_Index(f->file->ft, FT_ULong(c));
          if (fg != 0) {
            r.variant = f;
            g = fg;
          }
        }
      }
      if (g == 0) {
        // A symbol font's bullet or mark that no installed face has: the character it
        // stands for, which every face shows.
        if (char32_t to = SymbolFontCounterpart(c)) {
          r = GetChar(v, to);
          slot[c] = r;
          return r;
        }
      }
      r.glyph = g;
      r.advance_units = AdvanceUnits(r.variant->file, g);
    }
    if (slot.size() > 200000) // a bound for text that walks all of Unicode
      slot.clear();
    slot[c] = r;
    return r;
  }

  // Advance of a resolved character in a font of height h and width field w.
  static int ScaleAdvance(const CharRef& r, int h, int w) {
    if (!r.variant || !r.variant->file)
      return h / 2;
    double em = w > 0 ? w : h;
    int adv = Round(double(r.advance_units) * em / r.variant->file->upem);
    if (r.variant->synth_bold)
      adv += SynthBoldExtra(h);
    return adv;
  }

  static int SynthBoldExtra(int h) { return std::max(1, Round(h / 24.0)); }

  FontMetrics Metrics(Font f) {
    int h = f.GetHeight();
    if (h <= 0)
      return FontMetrics();
    auto key = f.AsInt64() & 0xFFFFFFFFC000FFFFull; // face, height, width, bold, italic
    auto it = metrics_.find(key);
    if (it != metrics_.end())
      return it->second;
    FontMetrics m;
    const Variant* v = GetVariant(f.GetFace(), f.IsBold(), f.IsItalic());
    if (!v->file) {
      m = TestMetrics(h);
    } else {
      FT_Face ft = v->file->ft;
      double k = double(h) / v->file->upem;
      double kx = double(f.GetWidth() > 0 ? f.GetWidth() : h) / v->file->upem;
      int asc = ft->ascender, desc = -ft->descender, line = ft->height;
      if (!FT_IS_SFNT(ft) && FT_IS_SCALABLE(ft)) {
        // A Type 1 (or bare CFF) face declares no line spacing, and FreeType gives its
        // bounding box, which reaches the highest accent and the deepest hook: lines a
        // seventh too far apart. Other programs lay such a face out as its OpenType build
        // declares it, an em of ascent and descent and a fifth of one between lines
        // (Nimbus Sans Narrow: 718 + 282 + 200); the box's depth is the descent.
        const int em = v->file->upem;
        desc = std::clamp<int>(-ft->bbox.yMin, 0, em / 2);
        asc = em - desc;
        line = em * 6 / 5;
      }
      if (TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2))) {
        if (asc <= 0 && os2->usWinAscent > 0) {
          asc = os2->usWinAscent;
          desc = os2->usWinDescent;
        }
        m.ave_width = Round(os2->xAvgCharWidth * kx);
      }
      m.ascent = Round(asc * k);
      m.descent = Round(desc * k);
      m.external = std::max(0, Round(line * k) - m.ascent - m.descent);
      m.max_width = Round(ft->max_advance_width * kx);
      if (m.ave_width <= 0)
        m.ave_width = ScaleAdvance(GetChar(v, U'x'), h, f.GetWidth());
      if (v->synth_bold) {
        m.ave_width += SynthBoldExtra(h);
        m.max_width += SynthBoldExtra(h);
      }
      m.fixed_pitch = v->file->fixed_pitch;
      m.scalable = v->file->scalable;
    }
    if (metrics_.size() > 10000)
      metrics_.clear();
    metrics_[key] = m;
    return m;
  }

  font_engine::Decoration Decoration(Font f) {
    font_engine::Decoration d;
    int h = f.GetHeight();
    if (h <= 0)
      return d;
    const Variant* v = GetVariant(f.GetFace(), f.IsBold(), f.IsItalic());
    FontMetrics m = Metrics(f);
    if (!v->file || !v->file->scalable) {
      d.underline_thickness = d.strikeout_thickness = std::max(1, h / 14);
      d.underline_offset = std::max(1, m.descent / 3);
      d.strikeout_offset = -std::max(1, m.ascent * 3 / 10);
      return d;
    }
    FT_Face ft = v->file->ft;
    double k = double(h) / v->file->upem;
    d.underline_thickness = std::max(1, Round(ft->underline_thickness * k));
    // FreeType gives the centre of the line, positive above the baseline.
    d.underline_offset = Round(-ft->underline_position * k) - d.underline_thickness / 2;
    if (d.underline_offset < 1)
      d.underline_offset = 1;
    d.strikeout_thickness = d.underline_thickness;
    int strike = 0;
    if (TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2))) {
      strike = Round(os2->yStrikeoutPosition * k);
      if (os2->yStrikeoutSize > 0)
        d.strikeout_thickness = std::max(1, Round(os2->yStrikeoutSize * k));
    }
    if (strike <= 0)
      strike = m.ascent * 3 / 10;
    d.strikeout_offset = -strike - d.strikeout_thickness / 2;
    return d;
  }

  cairo_font_face_t* CairoFace(const Variant* v) {
    if (!v || !v->file)
      return nullptr;
    FaceFile* f = v->file;
    int synth = (v->synth_bold ? 1 : 0) | (v->synth_italic ? 2 : 0);
    if (!f->cairo[synth]) {
      FT_Face ft = nullptr;
      if (!NewFace(f->bytes, f->path, f->index, ft))
        return nullptr;
      f->cairo_ft.push_back(ft);
      cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
      unsigned flags = 0;
      if (v->synth_bold)
        flags |= CAIRO_FT_SYNTHESIZE_BOLD;
      if (v->synth_italic)
        flags |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
      if (flags)
        cairo_ft_font_face_set_synthesize(cf, flags);
      f->cairo[synth] = cf;
    }
    return f->cairo[synth];
  }

  bool FaceSourceOf(cairo_font_face_t* face, font_engine::FaceSource& out) {
    for (auto& [key, f] : files_)
      for (int synth = 0; f && synth < 4; synth++)
        if (face && f->cairo[synth] == face) {
          out.path = f->path;
          out.index = f->index;
          out.synth_bold = synth & 1;
          out.synth_oblique = synth & 2;
          return true;
        }
    return false;
  }

 private:
  Engine() {
    FcInit();
    FT_Init_FreeType(&library_);
  }

  void LoadFaceList() {
    if (faces_loaded_)
      return;
    faces_loaded_ = true;
    for (int i = 0; i < 4; i++)
      faces_.push_back({kGenericFaces[i], i == 3 ? Font::FIXEDPITCH | Font::SCALEABLE : Font::SCALEABLE});
    FcPattern* pat = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_SCALABLE, nullptr);
    FcFontSet* fs = FcFontList(nullptr, pat, os);
    std::map<String, int> found; // sorted by name
    if (fs) {
      for (int i = 0; i < fs->nfont; i++) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(fs->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family)
          continue;
        int info = 0;
        int spacing = 0;
        if (FcPatternGetInteger(fs->fonts[i], FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO)
          info |= Font::FIXEDPITCH;
        FcBool scalable = FcFalse;
        if (FcPatternGetBool(fs->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable)
          info |= Font::SCALEABLE;
        found[String(reinterpret_cast<const char*>(family))] |= info;
      }
      FcFontSetDestroy(fs);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    for (auto& [name, info] : found)
      faces_.push_back({name, info});
  }

  // fontconfig's choice for a family and style; answers tells whether the face chosen is
  // the family itself or one that fontconfig's configuration declares equal to it (bound
  // as strongly as the name), not merely a default.
  static FcPattern* Match(const String& family, bool bold, bool italic, bool& answers) {
    FcPattern* pat = MakePattern(family, bold, italic);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    answers = false;
    FcChar8* found = nullptr;
    for (int i = 0; match && !answers && FcPatternGetString(match, FC_FAMILY, i, &found) == FcResultMatch;
         i++) {
      FcValue asked;
      FcValueBinding binding;
      for (int j = 0;
           !answers && FcPatternGetWithBinding(pat, FC_FAMILY, j, &asked, &binding) == FcResultMatch; j++)
        answers = binding != FcValueBindingWeak && asked.type == FcTypeString &&
                  FcStrCmpIgnoreCase(asked.u.s, found) == 0;
    }
    FcPatternDestroy(pat);
    return match;
  }

  static FcPattern* MakePattern(const String& family, bool bold, bool italic) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    return pat;
  }

  // A FreeType face of the file over its shared mapping, so that the faces of one file (a
  // collection's, and the measuring and drawing faces of each) hold its pages once.
  bool NewFace(std::shared_ptr<const FontFileBytes>& bytes, const String& path, int index, FT_Face& ft) {
    if (!bytes)
      bytes = FontFileBytes::Map(path);
    if (!bytes)
      return FT_New_Face(library_, path.c_str(), index, &ft) == 0;
    return FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes->Bytes().data()),
                              FT_Long(bytes->Bytes().size()), index, &ft) == 0;
  }

  FaceFile* OpenFile(const String& path, int index) {
    String key = path + '\n' + std::to_string(index);
    auto it = files_.find(key);
    if (it != files_.end())
      return it->second.get();
    FT_Face ft = nullptr;
    std::unique_ptr<FaceFile> f;
    std::shared_ptr<const FontFileBytes> bytes;
    if (NewFace(bytes, path, index, ft)) {
      f = std::make_unique<FaceFile>();
      f->bytes = std::move(bytes);
      f->path = path;
      f->index = index;
      f->ft = ft;
      f->upem = ft->units_per_EM > 0 ? ft->units_per_EM : 1000;
      f->fixed_pitch = FT_IS_FIXED_WIDTH(ft);
      f->scalable = FT_IS_SCALABLE(ft);
      if (!f->scalable && ft->num_fixed_sizes > 0) {
        FT_Select_Size(ft, 0);
        f->upem = std::max<int>(1, ft->available_sizes[0].height);
      }
    }
    FaceFile* out = f.get();
    files_[key] = std::move(f);
    return out;
  }

  void SetFromPattern(Variant& v, FcPattern* p) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch || !file)
      return;
    FcPatternGetInteger(p, FC_INDEX, 0, &index);
    v.file = OpenFile(reinterpret_cast<const char*>(file), index);
    if (!v.file)
      return;
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(p, FC_SLANT, 0, &slant);
    v.synth_bold = v.bold && weight < FC_WEIGHT_DEMIBOLD;
    v.synth_italic = v.italic && slant == FC_SLANT_ROMAN;
  }

  // The variant of another font that has c, chosen by fontconfig's order of preference
  // for the variant's family and style.
  const Variant* Fallback(const Variant* v, char32_t c) {
    FcPattern* pat = MakePattern(v->family, v->bold, v->italic);
    FcCharSet* cs = FcCharSetCreate();
    FcCharSetAddChar(cs, FcChar32(c));
    FcPatternAddCharSet(pat, FC_CHARSET, cs);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcFontSet* fs = FcFontSort(nullptr, pat, FcFalse, nullptr, &result);
    const Variant* out = nullptr;
    if (fs) {
      for (int i = 0; i < fs->nfont && !out; i++) {
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet(fs->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !has ||
            !FcCharSetHasChar(has, FcChar32(c)))
          continue;
        FcPattern* ready = FcFontRenderPrepare(nullptr, pat, fs->fonts[i]);
        if (!ready)
          continue;
        auto fv = std::make_unique<Variant>();
        fv->family = v->family;
        fv->bold = v->bold;
        fv->italic = v->italic;
        SetFromPattern(*fv, ready);
        FcPatternDestroy(ready);
        if (fv->file) {
          String key = fv->file->path + '\n' + std::to_string(fv->file->index) + (fv->synth_bold ? "b" : "") +
                       (fv->synth_italic ? "i" : "");
          auto& slot = fallbacks_[key];
          if (!slot)
            slot = std::move(fv);
          out = slot.get();
        }
      }
      FcFontSetDestroy(fs);
    }
    FcCharSetDestroy(cs);
    FcPatternDestroy(pat);
    return out;
  }

  int AdvanceUnits(FaceFile* f, unsigned glyph) {
    // Bitmap faces: pixels of the selected strike, scaled like units (unscaled, a colour
    // face gives the advance in the units of its metrics table instead).
    if (!f->scalable)
      return FT_Load_Glyph(f->ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_TRANSFORM) != 0
                 ? 0
                 : int(f->ft->glyph->advance.x >> 6);
    if (FT_Load_Glyph(f->ft, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_TRANSFORM) != 0)
      return 0;
    return int(f->ft->glyph->advance.x);
  }

  FT_Library library_ = nullptr;
  bool faces_loaded_ = false;
  std::vector<std::pair<String, int>> faces_;
  static constexpr size_t kMaxAddedFaces = 4096;
  struct AddedFace {
    String name;
    Font::Family family;
  };
  std::vector<AddedFace> added_;                // faces that are not installed
  std::unordered_map<String, int> added_index_; // lower-case name to index in added_
  std::map<String, std::unique_ptr<FaceFile>> files_;
  std::map<std::uint64_t, std::unique_ptr<Variant>> variants_;
  std::map<String, std::unique_ptr<Variant>> fallbacks_;
  std::unordered_map<const Variant*, std::unordered_map<char32_t, CharRef>> chars_;
  std::unordered_map<std::uint64_t, FontMetrics> metrics_;
};

} // namespace

FontMetrics Font::GetMetrics() const {
  if (IsTestFontMetrics())
    return TestMetrics(GetHeight());
  if (GetHeight() <= 0)
    return FontMetrics();
  Engine& e = Engine::Get();
  std::lock_guard lock(e.mutex);
  return e.Metrics(*this);
}

int Font::GetWidth(int ch) const {
  int h = GetHeight();
  if (h <= 0 || ch < 32)
    return 0;
  if (IsTestFontMetrics())
    return h / 2;
  // Layout asks for every character it places; the Latin-1 advances of the fonts in
  // use are kept per thread so that most calls take no lock.
  using Table = std::array<int, 256>;
  thread_local std::unordered_map<std::uint64_t, Table> latin1;
  std::uint64_t key = AsInt64() & 0xFFFFFFFFC000FFFFull; // face, bold, italic, height, width
  if (ch < 256) {
    auto it = latin1.find(key);
    if (it != latin1.end() && it->second[ch] >= 0)
      return it->second[ch];
  }
  Engine& e = Engine::Get();
  std::lock_guard lock(e.mutex);
  const Variant* v = e.GetVariant(GetFace(), IsBold(), IsItalic());
  // Delete and the C1 controls are in no face; looking for a fallback for them is left
  // to the rare text that holds them.
  auto rare = [](int c) { return c >= 127 && c < 160; };
  if (ch >= 256 || rare(ch))
    return Engine::ScaleAdvance(e.GetChar(v, char32_t(ch)), h, GetWidth());
  if (latin1.size() >= 256)
    latin1.clear();
  Table& t = latin1[key];
  for (int c = 0; c < 256; c++)
    t[c] = c < 32 ? 0 : rare(c) ? -1 : Engine::ScaleAdvance(e.GetChar(v, char32_t(c)), h, GetWidth());
  return t[ch];
}

int Font::GetTextWidth(std::u32string_view text) const {
  int w = 0;
  for (char32_t c : text)
    w += GetWidth(int(c));
  return w;
}

int Font::GetTextWidth(std::string_view utf8) const { return GetTextWidth(FromUtf8(utf8)); }

int Font::GetFaceCount() {
  Engine& e = Engine::Get();
  std::lock_guard lock(e.mutex);
  return int(e.Faces().size());
}

String Font::GetFaceName(int face) {
  Engine& e = Engine::Get();
  std::lock_guard lock(e.mutex);
  return e.FaceName(face);
}

String Font::GetDrawnFaceName(int face) {
  Engine& e = Engine::Get();
  std::lock_guard lock(e.mutex);
  const Variant* v = e.GetVariant(face, false, false);
  if (v && v->file && v->file->ft && v->file->ft->family_name && *v->file->ft->family_name)
    return String(v->file->ft->family_name);
  return e.FaceName(face);
}

int Font::FindFaceNameIndex(std::string_view name) {
  String n = ToLowerAscii(name);
  if (n == "sans")
    return SANSSERIF;
  if (n == "mono")
    return MONOSPACE;
  Engine& e = Engine::Get();
  std::lock_guard lock(e.mutex);
  return e.FindFace(n);
}

int Font::FindOrAddFaceName(std::string_view name, Family family) {
  int face = FindFaceNameIndex(name);
  if (face >= 0 || name.empty())
    return face;
  Engine& e = Engine::Get();
  std::lock_guard lock(e.mutex);
  face = e.FindFace(ToLowerAscii(name)); // another thread may have added it meanwhile
  return face >= 0 ? face : e.AddFace(name, family);
}

Font::Family Font::GetFaceFamily(int face) {
  if (face == SERIF)
    return Family::kSerif;
  if (face == SANSSERIF)
    return Family::kSans;
  if (face == MONOSPACE)
    return Family::kMonospace;
  Engine& e = Engine::Get();
  std::lock_guard lock(e.mutex);
  return e.AddedFamily(face);
}

int Font::GetFaceInfo(int face) {
  Engine& e = Engine::Get();
  std::lock_guard lock(e.mutex);
  const auto& faces = e.Faces();
  if (face >= 0 && face < int(faces.size()))
    return faces[face].second;
  return e.FaceName(face).empty() ? 0 : SCALEABLE;
}

Font StandardFont() { return StdFont(GetStdFontHeight()); }
int GetStdFontHeight() { return g_std_height.load(std::memory_order_relaxed); }
void SetStdFontHeight(int height) { g_std_height.store(height > 0 ? height : 13, std::memory_order_relaxed); }

void UseTestFontMetrics(bool on) { g_test_metrics.store(on); }
bool IsTestFontMetrics() { return g_test_metrics.load(); }

namespace font_engine {

void ResolveGlyphs(Font font, const char32_t* text, int count, std::vector<Glyph>& out) {
  out.resize(std::max(0, count));
  int h = font.GetHeight();
  // Painting asks for every character it draws; as for the widths, the Latin-1 glyphs
  // of the fonts in use are kept per thread so that most runs take no lock. A table is
  // made whole on its first use.
  using Table = std::array<Glyph, 256>;
  thread_local std::unordered_map<std::uint64_t, Table> latin1;
  std::uint64_t key = font.AsInt64() & 0xFFFFFFFFC000FFFFull; // face, bold, italic, height, width
  auto rare = [](char32_t c) { return c >= 127 && c < 160; };
  const Table* table = nullptr;
  auto it = latin1.find(key);
  if (it != latin1.end())
    table = &it->second;
  int i = 0;
  if (table)
    for (; i < count && text[i] < 256 && !rare(text[i]); i++)
      out[i] = (*table)[text[i]];
  if (i == count)
    return;
  Engine& e = Engine::Get();
  std::lock_guard lock(e.mutex);
  const Variant* v = e.GetVariant(font.GetFace(), font.IsBold(), font.IsItalic());
  auto resolve = [&](char32_t c) {
    CharRef r = e.GetChar(v, c);
    return Glyph{e.CairoFace(r.variant), r.glyph, c < 32 ? 0 : Engine::ScaleAdvance(r, h, font.GetWidth())};
  };
  if (!table) {
    if (latin1.size() >= 256)
      latin1.clear();
    Table& t = latin1[key];
    for (char32_t c = 0; c < 256; c++)
      if (!rare(c))
        t[c] = resolve(c);
    table = &t;
  }
  for (; i < count; i++)
    out[i] = text[i] < 256 && !rare(text[i]) ? (*table)[text[i]] : resolve(text[i]);
}

Decoration GetDecoration(Font font) {
  Engine& e = Engine::Get();
  std::lock_guard lock(e.mutex);
  return e.Decoration(font);
}

bool GetFaceSource(cairo_font_face_t* face, FaceSource& out) {
  Engine& e = Engine::Get();
  std::lock_guard lock(e.mutex);
  return e.FaceSourceOf(face, out);
}

} // namespace font_engine

} // namespace quibo

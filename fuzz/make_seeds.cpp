// Writes the generated seeds of the fuzz targets: the packed paragraphs and the QTF of
// the RTF fixtures, a few recorded drawings, and the stored form of an object of every
// registered kind, a small TrueType font cut from the test sans-serif font; and the
// dictionaries of the RTF and QTF targets. Usage: fuzz_make_seeds RTF_DIR OBJECT_DIR
// OUT_DIR (OUT_DIR/qtf, OUT_DIR/unpack, OUT_DIR/drawing, OUT_DIR/object and
// OUT_DIR/font_file are filled, OUT_DIR/rtf.dict and OUT_DIR/qtf.dict written;
// OBJECT_DIR holds picture files).
#include "formats/qtf_writer.h"
#include "fuzz/dictionaries.h"
#include "formats/rtf_reader.h"
#include "platform/codecs/image_codecs.h"
#include "platform/core/file.h"
#include "platform/core/stream.h"
#include "platform/draw/drawing.h"
#include "platform/draw/drawing_draw.h"
#include "platform/draw/font_engine.h"
#include "platform/draw/image_string.h"
#include "platform/pdf/pdf_font_file.h"
#include "richtext/model/object_kind_drawing.h"
#include "richtext/model/object_kinds.h"
#include "richtext/model/richtext.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace quibo {
namespace {

namespace fs = std::filesystem;

// Small QTF samples that reach the parser's main branches.
const char* const kQtfSamples[] = {
    "plain text&second paragraph",
    "[* bold] [/ italic] [_ underline] [` escaped`]]",
    "[s0;= centred][s1;l200;r100;i150; indented]",
    "[~500=.2000>3000; tab\tstops\tleaders]",
    "{{1:2 a:: b:: c:: d}}",
    "{{1 outer {{1:1 inner:: cell}}}}",
    "[ ++::2 a||::|2 b--c++&]",
    "[$$1,0#00000000000000000000000000000001:Heading][s1* Title]",
    "[+200 big @3 red $(255.0.0) background]",
    "[%EN-US language] @$20AC; [{_} field]",
    "{:VALUE:PAGENUMBER:}",
    "^H[ header]^^^F[ footer]^^ body",
};

bool Write(const fs::path& path, std::string_view bytes) {
  if (SaveFile(path.string(), bytes))
    return true;
  std::fprintf(stderr, "fuzz_make_seeds: cannot write %s\n", path.string().c_str());
  return false;
}

// Packed paragraphs of the document's body, top level.
void WritePacked(const RichText& doc, const fs::path& dir, const std::string& stem) {
  for (int i = 0; i < doc.GetPartCount() && i < 20; i++)
    if (doc.IsPara(i))
      Write(dir / (stem + "-" + std::to_string(i)), doc.GetParaPart(i).content);
}

void WriteDrawings(const fs::path& dir) {
  DrawingDraw w(200, 100);
  w.DrawRect(10, 10, 50, 30, Color(255, 0, 0));
  w.DrawLine(0, 0, 200, 100, 3, Color(0, 0, 255));
  w.DrawEllipse(Rect(100, 10, 180, 90), Color(0, 255, 0), 1, Color(0, 0, 0));
  StringStream a;
  StoreDrawing(a, w.GetResult());
  Write(dir / "shapes", a.GetResult());

  DrawingDraw t(300, 60);
  t.DrawText(5, 5, "Text in a drawing", Font().Height(20));
  t.DrawRect(0, 40, 300, 2, Color(0, 0, 0));
  StringStream b;
  StoreDrawing(b, t.GetResult());
  Write(dir / "text", b.GetResult());

  // A page recorded for printing keeps a plain PNG file whole.
  struct PrintRecorder : DrawingDraw {
    PrintRecorder() : DrawingDraw(Size(200, 100), true) {}
    unsigned GetInfo() const override { return DOTS | PRINTER; }
  } p;
  ImageBuffer pixels(4, 3);
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 4; x++)
      pixels[y][x] = RGBA{std::uint8_t(60 * x), std::uint8_t(80 * y), 128, 255};
  p.DrawPngFile(Rect(10, 10, 90, 70), PNGEncoder(24).SaveString(Image(std::move(pixels))));
  StringStream c;
  StoreDrawing(c, p.GetResult());
  Write(dir / "png-file", c.GetResult());
}

// A drawing of a few shapes and a line of text.
Drawing SampleDrawing() {
  DrawingDraw w(200, 100);
  w.DrawRect(10, 10, 50, 30, Color(255, 0, 0));
  w.DrawText(5, 60, "Drawn", Font().Height(20));
  return w.GetResult();
}

// Seeds of the object target: the kind's index in the registry, then its stored form.
void WriteObjects(const fs::path& picdir, const fs::path& dir) {
  std::vector<String> pictures;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(picdir, ec))
    if (const fs::path ext = entry.path().extension();
        ext == ".png" || ext == ".jpg" || ext == ".wmf" || ext == ".emf")
      if (std::optional<String> bytes = LoadFile(entry.path().string()))
        pictures.push_back(*bytes);
  ImageBuffer b(12, 8);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 12; x++)
      b[y][x] = RGBA{std::uint8_t(x * 20), std::uint8_t(y * 30), 90, 255};
  Image image(std::move(b));

  const RichObject::TypeMapType& kinds = RichObject::TypeMap();
  for (int i = 0; i < kinds.GetCount(); i++) {
    const String& name = kinds.GetKey(i);
    std::vector<String> stored;
    if (name == "Drawing")
      stored.push_back(RichObject(name,
                                  Value(RichObjectTypeDrawingCls::Data(SampleDrawing(), Size(2000, 1000))),
                                  Size(3967, 3967))
                           .Write());
    else if (name == "image")
      stored.push_back(StoreImageAsString(image));
    else if (name == "iml")
      stored = {"RichTextImg:Label", "NoSuchList:Icon", ":"};
    else
      stored = pictures; // the picture kinds read image file bytes
    if (name == "PING")
      stored.push_back(CreatePNGObject(image, Size(Null, Null)).Write());
    for (std::size_t k = 0; k < stored.size(); k++)
      Write(dir / (name + "-" + std::to_string(k)), String(1, char(i)) + stored[k]);
  }
}

// The glyphs of a few letters of the sans-serif face, the rest of its glyphs empty.
void WriteFont(const fs::path& dir) {
  const char32_t text[] = U"Aé";
  std::vector<font_engine::Glyph> glyphs = font_engine::ResolveGlyphs(SansSerif(100), text, 2);
  font_engine::FaceSource source;
  pdf::SfntFont font;
  std::optional<String> data;
  if (!font_engine::GetFaceSource(glyphs[0].face, source) || !(data = LoadFile(source.path)) ||
      !font.Open(*data, source.index))
    return;
  std::vector<bool> used(std::size_t(font.GetGlyphCount()));
  for (const font_engine::Glyph& g : glyphs)
    if (g.index < used.size())
      used[g.index] = true;
  Write(dir / "sans-subset.ttf", font.SubsetTrueType(used));
}

int Run(const fs::path& rtfdir, const fs::path& picdir, const fs::path& out) {
  for (const char* sub : {"qtf", "unpack", "drawing", "object", "font_file"})
    fs::create_directories(out / sub);
  int n = 0;
  for (const char* sample : kQtfSamples) {
    RichText doc = ParseQTF(sample);
    std::string stem = "sample" + std::to_string(n++);
    Write(out / "qtf" / stem, sample);
    WritePacked(doc, out / "unpack", stem);
  }
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(rtfdir, ec)) {
    if (entry.path().extension() != ".rtf")
      continue;
    std::optional<String> rtf = LoadFile(entry.path().string());
    if (!rtf)
      continue;
    RichText doc = ParseRTF(*rtf);
    std::string stem = entry.path().stem().string();
    Write(out / "qtf" / stem, RichTextToQtf(doc));
    WritePacked(doc, out / "unpack", stem);
  }
  WriteDrawings(out / "drawing");
  WriteObjects(picdir, out / "object");
  WriteFont(out / "font_file");
  if (!Write(out / "rtf.dict", DictionaryFile(RtfDictionary())) ||
      !Write(out / "qtf.dict", DictionaryFile(QtfDictionary())))
    return 1;
  return 0;
}

} // namespace
} // namespace quibo

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fuzz_make_seeds RTF_DIR OBJECT_DIR OUT_DIR\n");
    return 2;
  }
  return quibo::Run(argv[1], argv[2], argv[3]);
}

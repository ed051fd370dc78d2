// PdfDraw: a PDF document written by our own writer, in memory or to a stream as it is
// made. Units are dots (1/600 inch), scaled by 72/600 into PDF points.
//
// Text is shown as glyph ids of the faces the font measuring chose (fallbacks included),
// at the caller's advances, through CID fonts with a ToUnicode map so that search and
// copy keep the characters (/ActualText where the map cannot). TrueType and CFF-based
// OpenType fonts are embedded as subsets made by HarfBuzz, Type 1 fonts as they are,
// other fonts as Type 3 fonts drawn from their outlines; pictures are stored once per document (JPEG with its
// own bytes, plain PNG with its compressed rows); content streams are compressed. The escape "url:<target>"
// makes what is drawn until "url:" a link annotation ("#name": to the place of the label name);
// "label:<name>" puts the label name at the top of what is drawn next.
//
// Pages may also be queued (AddPage) and painted on worker threads, each into a content
// stream of its own; they are written in the order queued, pictures and fonts shared and
// stored once, with the same bytes as pages drawn in turn. Each page names its fonts and
// pictures in a resource dictionary of its own, so that its content depends on that page
// alone. Where a page painted beside others meets what only the pages before it decide
// (the character a glyph stands for, a glyph's width, the codes of simple fonts), it is painted again
// here when its turn comes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/stream.h"
#include "platform/core/text.h"
#include "platform/draw/draw.h"
#include "platform/draw/picture_file_target.h"
#include "platform/pdf/pdf_writer.h"

typedef struct _cairo_font_face cairo_font_face_t;

namespace quibo {

namespace pdf {
struct EmbeddedFont;
struct SizedFont;
struct Picture;
struct PageOutput;
struct Document;
class PageWorkers;
} // namespace pdf
namespace font_engine {
struct Glyph;
} // namespace font_engine

class PdfDraw : public Draw, public PictureFileTarget {
 public:
  // page: the page size in dots (A4 is 4960 x 7015).
  explicit PdfDraw(Size page);
  PdfDraw(int cx, int cy) : PdfDraw(Size(cx, cy)) {}
  // Writes the bytes to out as they are made instead of holding them (Finish and
  // TakeResult then give nothing); a write fault shows as out.IsError() and the rest of
  // the document is dropped. out must outlive the target.
  PdfDraw(Size page, Stream& out);
  ~PdfDraw() override;

  unsigned GetInfo() const override { return DOTS | PRINTER; }
  Size GetPageSize() const override { return page_; }
  // Pages: drawing outside StartPage/EndPage goes to the current page, which is opened
  // on demand. StartPage ends an open page first.
  void StartPage() override;
  void EndPage() override;

  void BeginOp() override;
  void EndOp() override;
  void OffsetOp(Point p) override;
  bool ClipOp(const Rect& r) override;
  bool ClipoffOp(const Rect& r) override;
  bool IsPaintingOp(const Rect& r) const override;

  void DrawRectOp(int x, int y, int cx, int cy, Color color) override;
  void DrawImageOp(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color) override;
  void DrawLineOp(int x1, int y1, int x2, int y2, int width, Color color) override;
  void DrawPolygonOp(const Point* points, int count, Color fill, int width, Color outline) override;
  void DrawEllipseOp(const Rect& r, Color fill, int pen, Color pencolor) override;
  void DrawTextOp(int x, int y, const char32_t* text, int count, Font font, Color ink,
                  const int* dx) override;
  void EscapeOp(std::string_view data) override;

  // A JPEG file's own bytes as a picture of size pixels, scaled into r, once per
  // document. False (nothing drawn) for a JPEG a PDF cannot carry as it is.
  bool DrawJpeg(const Rect& r, const String& jpeg, Size size);
  // A PNG file's compressed rows as a picture scaled into r, once per document, where the
  // PNG is one a PDF carries as it is (png_layout.h) and its rows inflate whole. False
  // (nothing drawn) for any other PNG.
  bool DrawPng(const Rect& r, const String& png);
  // A Windows metafile's SVG (of the metafile helper) as vectors scaled into r, once per
  // document. False (nothing drawn) where it has no SVG or the SVG does not render.
  bool DrawMetafile(const Rect& r, std::string_view bytes);
  bool DrawJpegFile(const Rect& r, const String& jpeg, Size pixels) override {
    return DrawJpeg(r, jpeg, pixels);
  }
  bool DrawPngFile(const Rect& r, const String& png) override { return DrawPng(r, png); }
  bool DrawMetafileFile(const Rect& r, std::string_view bytes) override { return DrawMetafile(r, bytes); }

  // Queues a whole page: paint draws it onto the target it is given, on a worker thread
  // beside this one, and perhaps once more here (so it must keep what it draws, and touch
  // nothing that this thread changes meanwhile). An open page is ended first. bytes: what
  // paint holds (a recorded page); the queue waits for pages to be written while the
  // pages in it hold more than kMaxQueuedPageBytes.
  void AddPage(std::function<void(Draw&)> paint, std::size_t bytes = 0);
  static constexpr std::size_t kMaxQueuedPageBytes = std::size_t(48) << 20;
  // Writes every queued page; drawing here, StartPage and Finish do it first.
  void WaitPages();
  // Threads that paint queued pages: 0 (the default) follows the machine's cores; 1
  // paints them on this thread as they are queued. At most 64 are made.
  void SetThreads(int n);

  // Puts every page on a sheet of `sheet` dots (its MediaBox) at `scale_per_mille`
  // thousandths of its size, its top left corner at `origin` (sheet dots): printing fits
  // a page onto smaller paper so. Drawing stays in the page's dots. Before the first page.
  void PlaceOnSheet(Size sheet, int scale_per_mille, Point origin);

  // Ends the document and returns its bytes; the target draws nothing afterwards. A
  // document with no page gets one blank page.
  String Finish();
  // Ends the document like Finish and hands its bytes over without a copy; the target
  // keeps none of them afterwards (Finish then gives an empty string).
  String TakeResult();
  // Number of pages ended or queued so far.
  int GetPageCount() const;

 private:
  struct State {
    Point offset;
    Rect clip;
    bool saved = false; // a "q" was written for this state
    Color fill, stroke;
    double line_width = -1;
    // Text state: the font resource of the last Tf, the rendering mode.
    const void* font = nullptr;
    int render_mode = 0;
  };
  // What a worker noted of the glyphs of one font (or one sized font) on its page: the
  // first character (width) of each glyph, and which glyphs it noted.
  struct LocalGlyphs {
    pdf::EmbeddedFont* font = nullptr; // the notes are characters
    pdf::SizedFont* sized = nullptr;   // the notes are widths
    std::vector<char32_t> unicode;
    std::vector<std::int64_t> widths;
    std::vector<unsigned> used;
  };
  friend class pdf::PageWorkers;

  PdfDraw(Size page, Stream* out);
  // A worker's painter of queued pages of doc.
  PdfDraw(pdf::Document& doc, Size page);
  bool Ready(); // opens a page on demand; false once finished
  // The sheet a page stands on, in dots, and a page point there in PDF points (y up).
  Size Sheet() const;
  double SheetX(double x) const;
  double SheetY(double y) const;
  void OpenPage();
  void EndDocument();
  void CloseLink();
  // Ends the open page's content into a page output, its stream compressed.
  std::unique_ptr<pdf::PageOutput> TakePage();
  // Paints a queued page here, as a worker does (worker_) or as pages drawn here are.
  std::unique_ptr<pdf::PageOutput> PaintPage(const std::function<void(Draw&)>& paint);
  // Writes a page in its turn: checks a worker's page against the pages before it
  // (painting it again here when they disagree), writes the fonts and pictures it shows
  // first, then the page.
  void PutPage(std::unique_ptr<pdf::PageOutput> page, const std::function<void(Draw&)>* paint);
  void WritePicture(pdf::Picture& p);
  // r (page dots) is drawn: what a link covers grows by it, a waiting label takes its top.
  void Touch(const Rect& r);
  void SetFill(Color c);
  void SetStroke(Color c);
  void SetLineWidth(double width);
  // Text objects stay open across text runs; any other drawing closes them first.
  void BeginText();
  void EndText();
  void PutPoint(double x, double y);
  void PutRect(double x, double y, double cx, double cy);
  // The page's name of a font or picture ("/F1", "/I2"), given at its first use.
  void PutResource(pdf::SizedFont* font, pdf::Picture* picture);
  pdf::EmbeddedFont* GetFont(cairo_font_face_t* face);
  pdf::SizedFont* GetSized(pdf::EmbeddedFont* font, int size, int page);
  // Notes glyph g of f drawn for c; true when the font's Unicode map gives c back.
  bool UseGlyph(pdf::EmbeddedFont* f, LocalGlyphs* local, unsigned g, char32_t c);
  // The width of glyph g of sf, drawn with this advance.
  std::int64_t GlyphWidth(pdf::SizedFont* sf, LocalGlyphs* local, unsigned g, int advance);
  void ShowImage(pdf::Picture* picture, const Rect& r, const Rect& src, Size size);
  // The glyph of a colour face drawn in its colours: advance x (ascent + descent) dots,
  // the baseline at ascent.
  const Image& ColorGlyph(cairo_font_face_t* face, unsigned glyph, int em, int h, int advance, int ascent,
                          int cy);
  void WriteFonts();

  Size page_;
  std::unique_ptr<pdf::Document> own_doc_; // null for a worker's painter
  pdf::Document& doc_;
  bool worker_ = false;
  Point offset_;
  Rect clip_;
  State gs_; // what the content stream has set now
  std::vector<State> stack_;
  String content_;
  std::unique_ptr<pdf::PageOutput> out_;       // of the open page
  std::unordered_map<const void*, int> names_; // resource number by font or picture
  bool page_open_ = false;
  bool in_text_ = false;
  bool link_open_ = false;
  String link_target_;
  Rect link_area_;
  String pending_label_;

  // Fonts by face; the last face asked is remembered, as runs repeat it.
  std::unordered_map<cairo_font_face_t*, pdf::EmbeddedFont*> font_by_face_;
  cairo_font_face_t* last_face_ = nullptr;
  pdf::EmbeddedFont* last_font_ = nullptr;
  pdf::SizedFont* last_sized_ = nullptr;
  // A worker's notes of the open page, by font and by sized font.
  std::unordered_map<const void*, LocalGlyphs> local_;
  std::vector<font_engine::Glyph> glyphs_; // kept between text runs
};

} // namespace quibo

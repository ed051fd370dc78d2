// PdfDraw: a PDF document written by our own writer, in memory or to a stream as it is
// made. Units are dots (1/600 inch), scaled by 72/600 into PDF points.
//
// Text is shown as glyph ids of the faces the font measuring chose (fallbacks included),
// at the caller's advances, through CID fonts with a ToUnicode map so that search and
// copy keep the characters (/ActualText where the map cannot). TrueType and CFF-based
// OpenType fonts are embedded as subsets made by HarfBuzz, other fonts as Type 3 fonts
// drawn from their outlines; pictures are stored once per document (JPEG with its own
// bytes); content streams are compressed. The escape "url:<target>" makes what is drawn until "url:" a
// link annotation ("#name": to the place of the label name); "label:<name>" puts the
// label name at the top of what is drawn next.
#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/stream.h"
#include "platform/core/text.h"
#include "platform/draw/draw.h"
#include "platform/draw/pdf_writer.h"

typedef struct _cairo_font_face cairo_font_face_t;

namespace quibo {

namespace pdf {
struct EmbeddedFont;
struct SizedFont;
} // namespace pdf
namespace font_engine {
struct Glyph;
} // namespace font_engine

class PdfDraw : public Draw {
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

  // Ends the document and returns its bytes; the target draws nothing afterwards. A
  // document with no page gets one blank page.
  String Finish();
  // Ends the document like Finish and hands its bytes over without a copy; the target
  // keeps none of them afterwards (Finish then gives an empty string).
  String TakeResult();
  // Number of pages ended so far.
  int GetPageCount() const { return pages_; }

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

  PdfDraw(Size page, Stream* out);
  bool Ready(); // opens a page on demand; false once finished
  void EndDocument();
  void CloseLink();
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
  pdf::EmbeddedFont* GetFont(cairo_font_face_t* face);
  pdf::SizedFont* GetSized(pdf::EmbeddedFont* font, int size, int page);
  void ShowImage(int id, const Rect& r, const Rect& src, Size size);
  int WriteImage(const Image& img, Color tint);
  // The glyph of a colour face drawn in its colours: advance x (ascent + descent) dots,
  // the baseline at ascent.
  const Image& ColorGlyph(cairo_font_face_t* face, unsigned glyph, int em, int h, int advance, int ascent,
                          int cy);
  void WriteFonts();

  Size page_;
  pdf::Writer writer_;
  String result_;
  Point offset_;
  Rect clip_;
  State gs_; // what the content stream has set now
  std::vector<State> stack_;
  String content_;
  std::vector<int> page_ids_;
  std::vector<int> annotations_; // of the open page
  int pages_id_ = 0, resources_id_ = 0;
  bool page_open_ = false;
  bool in_text_ = false;
  bool finished_ = false;
  int pages_ = 0;
  bool link_open_ = false;
  String link_target_;
  Rect link_area_;
  bool page_masked_ = false; // the open page shows a picture with a soft mask
  String pending_label_;
  struct Place {
    int page = 0; // index
    int y = 0;    // dots from the top
  };
  std::map<String, Place> labels_; // the first place of each label

  // Fonts by face; the last face asked is remembered, as runs repeat it.
  std::unordered_map<cairo_font_face_t*, pdf::EmbeddedFont*> font_by_face_;
  std::map<String, std::unique_ptr<pdf::EmbeddedFont>> fonts_; // by file and index
  cairo_font_face_t* last_face_ = nullptr;
  pdf::EmbeddedFont* last_font_ = nullptr;
  std::map<std::tuple<pdf::EmbeddedFont*, int, int>, std::unique_ptr<pdf::SizedFont>> sized_;
  pdf::SizedFont* last_sized_ = nullptr;
  // Pictures written so far: by image serial and tint, and JPEGs by their bytes' hash.
  std::map<std::pair<std::uint64_t, std::uint32_t>, int> images_;
  std::map<std::pair<std::size_t, std::size_t>, int> jpegs_;
  std::vector<int> image_ids_;
  std::vector<int> masked_ids_;            // images with a soft mask, in ascending order
  std::vector<font_engine::Glyph> glyphs_; // kept between text runs
  // Glyphs of colour fonts as pictures, by face, glyph, em, height and advance.
  std::map<std::tuple<cairo_font_face_t*, unsigned, int, int, int>, Image> color_glyphs_;
};

} // namespace quibo

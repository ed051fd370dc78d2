// What the pages of a PdfDraw document share: the writer, the fonts and pictures (behind
// a mutex, as workers painting queued pages ask for them), the pages written and the
// labels; and what one page leaves for its turn to be written. Internal to platform/pdf.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/text.h"
#include "platform/draw/image.h"
#include "platform/pdf/pdf_font.h"
#include "platform/pdf/pdf_svg_form.h"
#include "platform/pdf/pdf_writer.h"

typedef struct _cairo_font_face cairo_font_face_t;

namespace quibo {

class Draw;
class PdfDraw;

namespace pdf {

// A picture made ready for the file; written once, before the first page that shows it.
struct Picture {
  String dict; // entries besides /Length, /Filter and /SMask
  String data; // deflated, or a JPEG's own bytes
  bool deflated = true;
  bool masked = false; // has a soft mask (deflated alpha)
  Size pixels;         // of a PNG file's picture
  String mask_dict, mask_data;
  int id = 0;                 // once written
  std::unique_ptr<Form> form; // a drawing: written as this form instead
};

// One page painted, waiting for its turn: its content stream (deflated), the fonts and
// pictures it names in order of first use (the n-th is /Fn or /In), its links and labels.
struct PageOutput {
  String content;
  struct Resource {
    SizedFont* font = nullptr;
    Picture* picture = nullptr;
  };
  std::vector<Resource> resources;
  std::vector<String> annotations;            // link annotation dictionaries
  std::vector<std::pair<String, int>> labels; // name, top in dots
  // A worker's page: the first character and width of each glyph it drew, which the
  // pages before must agree with; redo when it met what only they decide.
  struct CharNote {
    EmbeddedFont* font;
    unsigned glyph;
    char32_t c;
  };
  struct WidthNote {
    SizedFont* font;
    unsigned glyph;
    std::int64_t width;
  };
  std::vector<CharNote> chars;
  std::vector<WidthNote> widths;
  bool worker = false;
  bool redo = false;
};

// Threads painting queued pages, and the queue in page order; the owner's thread writes
// each page in its turn.
class PageWorkers {
 public:
  PageWorkers(PdfDraw& owner, int threads);
  ~PageWorkers();
  void Add(std::function<void(Draw&)> paint, std::size_t bytes);
  // Writes every queued page.
  void Wait();
  int Pending();

 private:
  struct Job {
    std::function<void(Draw&)> paint;
    std::size_t bytes = 0; // what paint holds
    std::unique_ptr<PageOutput> out;
    bool done = false;
  };
  void Run();
  // Writes the finished jobs at the front of the queue; lock is held on entry and exit.
  void PutDone(std::unique_lock<std::mutex>& lock);

  PdfDraw& owner_;
  std::unique_ptr<PdfDraw> here_; // paints on the owner's thread when there is one thread
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable work_, done_;
  std::deque<std::unique_ptr<Job>> jobs_; // not yet written
  std::size_t next_ = 0;                  // jobs_[next_] is the first no worker took
  std::size_t bytes_ = 0;                 // held by the jobs' paints
  bool stop_ = false;
};

struct Document {
  explicit Document(Stream* out) : writer(out) {}

  Writer writer;
  String result;
  int pages_id = 0;
  std::vector<int> page_ids;
  bool finished = false;
  struct Place {
    int page = 0; // index
    int y = 0;    // dots from the top
  };
  std::map<String, Place> labels; // the first place of each label
  int threads = 0;                // asked for; 0 follows the cores
  // The sheet every page stands on (PdfDraw::PlaceOnSheet); empty: the page itself.
  Size sheet;
  int sheet_scale_per_mille = 1000;
  Point sheet_origin;
  std::unique_ptr<PageWorkers> workers;

  std::mutex mutex;                                      // guards the fonts and pictures below
  std::map<String, std::unique_ptr<EmbeddedFont>> fonts; // by file and index
  std::map<std::tuple<EmbeddedFont*, int, int>, std::unique_ptr<SizedFont>> sized;
  // Pictures by image serial and tint, and JPEGs by their bytes' hash.
  std::map<std::pair<std::uint64_t, std::uint32_t>, std::unique_ptr<Picture>> images;
  std::map<std::pair<std::size_t, std::size_t>, std::unique_ptr<Picture>> jpegs;
  // PNG files passed on as they are, by their bytes' hash and size; null where one is
  // decoded instead.
  std::map<std::pair<std::size_t, std::size_t>, std::unique_ptr<Picture>> pngs;
  // Metafiles as forms by their bytes' hash and size; null where one cannot be made.
  std::map<std::pair<std::size_t, std::size_t>, std::unique_ptr<Picture>> metafiles;
  // Glyphs of colour fonts as pictures, by face, glyph, em, height and advance (drawn
  // by the owner's thread only).
  std::map<std::tuple<cairo_font_face_t*, unsigned, int, int, int>, Image> color_glyphs;
};

// Colours as paper shows them: no inversion, the default ink black.
Color PaperColor(Color c);

} // namespace pdf
} // namespace quibo

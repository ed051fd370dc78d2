// Layout and painting of the bench documents on A4 pages: full layout and pagination
// (pages per second), walking the laid-out pages again, painting one page into an
// image at the screen's scale, the PDF export of 100 pages with and without pictures
// and of 2000 pages on one thread and on the machine's cores, and the engine's work for one typed character
// in the middle of a document and in a cell of a large table.
#include "bench/bench_util.h"
#include "bench/doc_generator.h"
#include "bench/page_painting.h"
#include "formats/qtf_parser.h"
#include "platform/draw/image_draw.h"
#include "platform/pdf/pdf_draw.h"
#include "richtext/layout/line_cache.h"
#include "richtext/layout/print.h"
#include "richtext/model/para_pack.h"
#include "richtext/model/richpos.h"

#include <benchmark/benchmark.h>

#include <map>

namespace quibo {
namespace {

// The screen at 96 dots per inch: a page image the size the editor shows at 100 %.
constexpr Zoom kScreen(96, 600);

// A document already laid out on the A4 page rectangle, as the editor holds it.
RichText& LaidOut(int pages, bool pictures = true) {
  static std::map<std::pair<int, bool>, RichText> docs;
  auto key = std::make_pair(pages, pictures);
  auto it = docs.find(key);
  if (it == docs.end()) {
    it = docs.emplace(key, RichText(BenchDocument(pages, pictures))).first;
    it->second.GetHeight(BenchPageRect());
  }
  return it->second;
}

// Nothing the layout made earlier may help: the copy has new serials and empty
// paragraph metrics, and the process-wide caches start empty.
void Layout(benchmark::State& state) {
  const RichText& src = BenchDocument(int(state.range(0)));
  int pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RichText doc(src);
    LineLayoutCache::Clear();
    RichParaCacheClear();
    state.ResumeTiming();
    pages = BenchPageCount(doc, BenchPageRect());
  }
  state.counters["pages"] = pages;
  state.counters["pages/s"] =
      benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The walk over cached paragraph metrics that every paint and caret query starts with.
void PageWalk(benchmark::State& state) {
  const RichText& doc = LaidOut(int(state.range(0)));
  int pages = 0;
  for (auto _ : state)
    pages = BenchPageCount(doc, BenchPageRect());
  state.counters["pages/s"] =
      benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The middle page of a laid-out document painted into a new page-sized image.
void PaintPage(benchmark::State& state) {
  const RichText& doc = LaidOut(int(state.range(0)));
  int page = BenchPageCount(doc, BenchPageRect()) / 2;
  for (auto _ : state) {
    ImageDraw w(kScreen.Scale(kBenchSheet.cx), kScreen.Scale(kBenchSheet.cy));
    w.DrawRect(0, 0, kScreen.Scale(kBenchSheet.cx), kScreen.Scale(kBenchSheet.cy), Color(255, 255, 255));
    PaintBenchPage(w, doc, BenchPageRect(), page, kScreen);
    benchmark::DoNotOptimize(w.GetImage());
  }
}

// The application's PDF export of a laid-out document of state.range(0) pages, fonts
// embedded, with its pictures (state.range(1) 1) or the same text alone (0), its pages
// painted on state.range(2) threads (0: as many as the machine's cores); "per page" is
// the time of one page. Pictures are stored once per document, so with and without
// them should differ little.
void PdfExport(benchmark::State& state) {
  const RichText& doc = LaidOut(int(state.range(0)), state.range(1) != 0);
  int pages = BenchPageCount(doc, BenchPageRect());
  std::size_t bytes = 0;
  for (auto _ : state) {
    PdfDraw pdf(kBenchSheet);
    pdf.SetThreads(int(state.range(2)));
    PrintAllPages(pdf, doc, BenchPageRect());
    bytes = pdf.Finish().size();
  }
  state.counters["pages"] = pages;
  state.counters["PDF MB"] = double(bytes) / 1048576.0;
  state.counters["pages/s"] =
      benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["per page"] = benchmark::Counter(double(pages) * double(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The part index and start position of a paragraph near the middle of the document.
int MiddleParagraph(const RichText& doc) {
  int pos = 0;
  int middle = doc.GetPartCount() / 2;
  for (int i = 0; i < doc.GetPartCount(); i++) {
    if (i >= middle && doc.IsPara(i) && doc.GetPartLength(i) > 10)
      return pos + doc.GetPartLength(i) / 2;
    pos += doc.GetPartLength(i) + 1;
  }
  return 0;
}

// Back to the same document for the next key, off the clock: the typed character removed
// and the layout brought up to date again.
void TakeBackOffTheClock(benchmark::State& state, RichText& doc, int pos) {
  state.PauseTiming();
  doc.Remove(pos, 1);
  doc.GetHeight(BenchPageRect());
  doc.ResetUpdateTracking();
  state.ResumeTiming();
}

// One character as the editor inserts it: a one-paragraph document in the format in
// force at the position (the editor keeps that format; it is not part of the key's work).
RichText TypedCharacter(const RichText& doc, int pos) {
  RichPos rp = doc.GetRichPos(pos);
  RichPara p;
  p.format = rp.format;
  p.AppendText(U"x", rp.format);
  RichText t;
  t.SetPara(0, p, t.GetStyles());
  return t;
}

// The engine's work for one key, step by step (state.range(1)): 0 the insert through
// the model, 1 and the band to repaint (GetInvalidRange, which lays out what changed)
// with the document's new height, 2 and the caret, 3 and painting the page holding the
// caret, as the editor's repaint would.
void TypeCharacter(benchmark::State& state) {
  RichText& doc = LaidOut(int(state.range(0)));
  int steps = int(state.range(1));
  int pos = MiddleParagraph(doc);
  RichText typed = TypedCharacter(doc, pos);
  ImageDraw w(kScreen.Scale(kBenchSheet.cx), kScreen.Scale(kBenchSheet.cy));
  for (auto _ : state) {
    doc.Insert(pos, typed);
    if (steps >= 1) {
      PagePos top, bottom;
      doc.GetInvalidRange(top, bottom, BenchPageRect(), pos + 1, pos + 1, pos, pos);
      benchmark::DoNotOptimize(doc.GetHeight(BenchPageRect()));
    }
    if (steps >= 2) {
      RichCaret caret = doc.GetCaret(pos + 1, BenchPageRect());
      if (steps >= 3)
        PaintBenchPage(w, doc, BenchPageRect(), caret.page, kScreen);
    }
    doc.ResetUpdateTracking();
    TakeBackOffTheClock(state, doc, pos);
  }
}

// A table of `rows` rows of four cells, each of four paragraphs of a few lines, between
// two paragraphs.
RichText& LargeTable(int rows) {
  static std::map<int, RichText> docs;
  auto it = docs.find(rows);
  if (it == docs.end()) {
    constexpr int kColumns = 4, kCellParas = 4;
    const std::string words = "the quick brown fox jumps over the lazy dog while seven wise owls watch ";
    std::string qtf = words + words + "&{{1:1:1:1 ";
    for (int c = 0; c < rows * kColumns; c++) {
      if (c > 0)
        qtf += ":: ";
      for (int k = 0; k < kCellParas; k++)
        qtf += (k > 0 ? "&" : "") + words + (k % 2 ? words : "");
    }
    qtf += "}}&" + words;
    it = docs.emplace(rows, ParseQTF(qtf)).first;
    it->second.GetHeight(BenchPageRect());
  }
  return it->second;
}

// One character typed into a cell in the middle of a large table: the table is laid out
// again in the same place; the band to repaint, the document's height and the caret.
void TypeInTableCell(benchmark::State& state) {
  RichText& doc = LargeTable(int(state.range(0)));
  int pos = doc.GetPartLength(0) + 1 + doc.GetPartLength(1) / 2;
  while (doc.GetRichPos(pos).pos_in_para == 0)
    pos++;
  RichText typed = TypedCharacter(doc, pos);
  for (auto _ : state) {
    doc.Insert(pos, typed);
    PagePos top, bottom;
    doc.GetInvalidRange(top, bottom, BenchPageRect(), pos + 1, pos + 1, pos, pos);
    benchmark::DoNotOptimize(doc.GetHeight(BenchPageRect()));
    benchmark::DoNotOptimize(doc.GetCaret(pos + 1, BenchPageRect()));
    doc.ResetUpdateTracking();
    TakeBackOffTheClock(state, doc, pos);
  }
}

void PageCounts(benchmark::internal::Benchmark* b) {
  for (int pages : kBenchPages)
    b->Arg(pages);
  b->Unit(benchmark::kMillisecond);
}

void TypingCases(benchmark::internal::Benchmark* b) {
  for (int steps = 0; steps <= 3; steps++)
    for (int pages : kBenchPages)
      b->Args({pages, steps});
  b->ArgNames({"pages", "steps"});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Layout)->Apply(PageCounts);
BENCHMARK(PageWalk)->Apply(PageCounts);
BENCHMARK(PaintPage)->Apply(PageCounts);
BENCHMARK(PdfExport)
    ->ArgNames({"pages", "pictures", "threads"})
    ->Args({100, 0, 0})
    ->Args({100, 1, 0})
    ->Args({2000, 1, 1})
    ->Args({2000, 1, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TypeCharacter)->Apply(TypingCases);
BENCHMARK(TypeInTableCell)->ArgName("rows")->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quibo

BENCHMARK_MAIN();

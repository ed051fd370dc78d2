// The editor's whole keystroke path in the bench documents: an off-screen editor, a key
// pressed in the middle of a paragraph in the middle of the document through
// RichEdit::Key, then the band the editor asked to repaint painted into an image with the
// spelling marks on. Once on the editor's default page and once on the endless page the
// main window uses (the view's width in dots, no page breaks). At 2000 pages also in the
// first paragraph (where the caret is when a document opens) and in a numbered list item
// (Enter renumbers the rest of the list): an edit costs what the parts near it need,
// wherever it is. A letter at the top, middle and end of 20 and 2000 pages shows the same.
// A letter in a cell of the first, the middle and the last row of a table of 20 and of
// 8000 rows, and in the header row of such a table whose first row repeats on every
// page, on both pages, with the ratio of the long table's key to the short one's (an
// edit in a row lays out that row). Needs an X display (the bench script starts Xvfb).
#include "bench/bench_util.h"
#include "bench/doc_generator.h"
#include "editor/rich_edit.h"
#include "platform/draw/image_draw.h"
#include "platform/core/keys.h"
#include "platform/gui/dialog_hooks.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <ctime>
#include <map>
#include <tuple>
#include <memory>

namespace quibo {
namespace {

// The view of the editor: a typical window's text area.
constexpr Size kView(900, 700);
// The main window's endless page is this many dots per pixel of the view's width.
constexpr int kEndlessDotsPerPixel = 6;

enum PageKind { kDefaultPage = 0, kEndlessPage = 1 };
// What the key does (state.range(2)).
enum KeyKind { kLetter = 0, kEnter = 1, kLongerLine = 2 };
// Where it is pressed (state.range(3)).
enum Place { kMiddle = 0, kTop = 1, kNumberedItem = 2, kEnd = 3 };

// Body paragraphs are several lines long, list items, headings and tab lines one line.
constexpr int kBodyParagraphLength = 200;

// The position in the middle of a body paragraph near the middle of the document: every
// size types into the same kind of paragraph (a one-line list item re-lays and repaints
// less than a body paragraph and would make a size look cheaper than it is). kEnd takes
// the last body paragraph.
int MiddleOfParagraph(const RichText& doc, Place place) {
  if (place == kTop)
    return doc.GetPartLength(0) / 2;
  int pos = 0, last = 0;
  const int from = doc.GetPartCount() / 2;
  for (int i = 0; i < doc.GetPartCount(); i++) {
    const bool fits = place == kNumberedItem ? doc.GetParaPart(i).numbering > 0
                                             : doc.GetPartLength(i) > kBodyParagraphLength;
    if (doc.IsPara(i) && fits) {
      if (place != kEnd && i >= from)
        return pos + doc.GetPartLength(i) / 2;
      last = pos + doc.GetPartLength(i) / 2;
    }
    pos += doc.GetPartLength(i) + 1;
  }
  return last;
}

// The end of the paragraph holding pos, where a long word makes the paragraph one line
// longer, moving every later line.
int ParagraphEnd(const RichText& doc, int pos) {
  const RichPos p = doc.GetRichPos(pos);
  return pos - p.pos_in_para + p.para_len;
}

// An editor of the view's size over doc, on the default or the endless page.
std::unique_ptr<RichEdit> MakeEditor(RichText doc, int page_kind) {
  auto e = std::make_unique<RichEdit>();
  e->SetOffscreenSize(kView);
  e->Pick(std::move(doc));
  if (page_kind == kEndlessPage)
    e->View().SetDefaultPageSize(Size(e->GetSize().cx * kEndlessDotsPerPixel, INT_MAX));
  e->ClearModify();
  return e;
}

RichEdit& Editor(int pages, int page_kind) {
  static std::map<std::pair<int, int>, std::unique_ptr<RichEdit>> editors;
  auto& e = editors[{pages, page_kind}];
  if (!e)
    e = MakeEditor(RichText(BenchDocument(pages)), page_kind);
  return *e;
}

void TypeKey(benchmark::State& state) {
  RichEdit& e = Editor(int(state.range(0)), int(state.range(1)));
  const int key_kind = int(state.range(2));
  const int middle = MiddleOfParagraph(e.Get(), Place(state.range(3)));
  const int start = key_kind == kLongerLine ? ParagraphEnd(e.Get(), middle) : middle;
  // A word long enough to need a line of its own at the paragraph's end.
  const WString longword(120, U'w');
  Rect band = Null;
  SetRefreshHook([&](Ctrl& c, const Rect& r) {
    if (&c == &e)
      band = IsNull(band) ? r : band | r;
  });
  ImageDraw w(e.GetSize());
  for (auto _ : state) {
    state.PauseTiming();
    e.Move(start);
    e.Sync();
    band = Null;
    if (key_kind == kLongerLine) {
      // All but the last character of the word off the clock: the key below then wraps.
      for (size_t i = 0; i + 1 < longword.size(); i++)
        e.Key(longword[i], 1);
      e.Sync();
      band = Null;
    }
    state.ResumeTiming();

    e.Key(key_kind == kEnter ? K_ENTER : 'x', 1);
    if (!IsNull(band)) {
      w.Clip(band);
      e.Paint(w);
      w.End();
    }

    state.PauseTiming();
    while (e.GetUndoCount() > 0)
      e.Undo();
    e.ClearHistory();
    state.ResumeTiming();
  }
  SetRefreshHook(nullptr);
}

void Cases(benchmark::internal::Benchmark* b) {
  for (int key : {kLetter, kEnter, kLongerLine})
    for (int page : {kDefaultPage, kEndlessPage})
      for (int pages : kBenchPages)
        b->Args({pages, page, key, kMiddle});
  for (int place : {kTop, kNumberedItem})
    for (int key : {kLetter, kEnter})
      for (int page : {kDefaultPage, kEndlessPage})
        b->Args({2000, page, key, place});
  // A letter costs what the parts near it need, not what the parts after it hold: top,
  // middle and end of a short and of a long document.
  for (int pages : {20, 2000})
    for (int place : {kTop, kMiddle, kEnd})
      b->Args({pages, kDefaultPage, kLetter, place});
  b->ArgNames({"pages", "endless", "key", "at"});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(TypeKey)->Apply(Cases);

// The CPU time of this thread: a loaded machine's waits are left out of the ratio.
double ThreadCpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A table of rows rows and three columns, each cell a sentence of a few words, between
// two paragraphs; header: its first row repeats on every page.
String TableQtf(int rows, bool header) {
  String qtf = "[s0; Before the table.&]{{3000:3000:4000";
  qtf += header ? "h1 " : " ";
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < 3; c++) {
      if (r || c)
        qtf += ":: ";
      qtf += "[s0; Row " + std::to_string(r) + " column " + std::to_string(c) + " of the long table]";
    }
  return qtf + "}}[s0; After the table.]";
}

// Which row the key is typed in (state.range(2)).
enum TableRow { kFirstRow = 0, kMiddleRow = 1, kLastRow = 2, kHeaderRow = 3 };

RichEdit& TableEditor(int rows, int page_kind, bool header) {
  static std::map<std::tuple<int, int, bool>, std::unique_ptr<RichEdit>> editors;
  auto& e = editors[{rows, page_kind, header}];
  if (!e)
    e = MakeEditor(ParseQTF(TableQtf(rows, header)), page_kind);
  return *e;
}

int RowOf(TableRow where, int rows) {
  switch (where) {
    case kMiddleRow: return rows / 2;
    case kLastRow: return rows - 1;
    case kFirstRow:
    case kHeaderRow: break;
  }
  return 0;
}

// A letter typed in the middle of the middle cell of a row; the figure of the 20-row
// table is kept to give the longer tables' ratio to it (the same row, page and kind),
// in CPU time of the key and the paint.
void TypeInTable(benchmark::State& state) {
  const int rows = int(state.range(0)), page_kind = int(state.range(1));
  const TableRow where = TableRow(state.range(2));
  RichEdit& e = TableEditor(rows, page_kind, where == kHeaderRow);
  const int row = RowOf(where, rows);
  const RichCellPos cell = e.Get().GetCellPos(1, row, 1);
  const int at = cell.pos + e.Get().GetCellPos(1, row, 2).pos / 2 - cell.pos / 2;
  Rect band = Null;
  SetRefreshHook([&](Ctrl& c, const Rect& r) {
    if (&c == &e)
      band = IsNull(band) ? r : band | r;
  });
  ImageDraw w(e.GetSize());
  double spent = 0;
  for (auto _ : state) {
    state.PauseTiming();
    e.Move(at);
    e.Sync();
    band = Null;
    state.ResumeTiming();
    const double t0 = ThreadCpuSeconds();
    e.Key('x', 1);
    if (!IsNull(band)) {
      w.Clip(band);
      e.Paint(w);
      w.End();
    }
    spent += ThreadCpuSeconds() - t0;
    state.PauseTiming();
    while (e.GetUndoCount() > 0)
      e.Undo();
    e.ClearHistory();
    state.ResumeTiming();
  }
  SetRefreshHook(nullptr);
  // Seconds per key at 20 rows, by page kind and row.
  static std::map<std::pair<int, int>, double> short_table;
  const double per_key = state.iterations() ? spent / double(state.iterations()) : 0;
  const std::pair<int, int> kind(page_kind, where);
  if (rows == 20)
    short_table[kind] = per_key;
  else if (short_table.count(kind) && short_table[kind] > 0)
    state.counters["x_20_rows"] = per_key / short_table[kind];
}

void TableCases(benchmark::internal::Benchmark* b) {
  for (int where : {kFirstRow, kMiddleRow, kLastRow, kHeaderRow})
    for (int page : {kDefaultPage, kEndlessPage})
      for (int rows : {20, 8000})
        b->Args({rows, page, where});
  b->ArgNames({"rows", "endless", "row"});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(TypeInTable)->Apply(TableCases);

} // namespace
} // namespace quibo

BENCHMARK_MAIN();

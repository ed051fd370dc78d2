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
// edit in a row lays out that row); in the first, header and last rows also the letter
// that makes the row a line taller. A letter, Backspace, Delete and Bold on a selected
// word in the middle of one paragraph of 1 and of 10 MB, beside the same keys in the same
// words in 600-byte paragraphs, and the memory of typing 200 letters there beside the
// memory after opening. Needs an X display (the bench script starts Xvfb).
#include "bench/bench_util.h"
#include "bench/cost_docs.h"
#include "bench/doc_generator.h"
#include "editor/rich_edit.h"
#include "platform/draw/image_draw.h"
#include "platform/core/keys.h"
#include "platform/gui/dialog_hooks.h"
#include "richtext/model/plain_text_build.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <functional>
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

// Takes back every edit of a round, outside the time measured, so that each round types
// into the same document.
void UndoAllUntimed(benchmark::State& state, RichEdit& e) {
  state.PauseTiming();
  while (e.GetUndoCount() > 0)
    e.Undo();
  e.ClearHistory();
  state.ResumeTiming();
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

    UndoAllUntimed(state, e);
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

// CPU seconds per key of `press` and the repaint it asks for, the caret placed by `place`
// before each key (untimed) and the key undone after it, by `clock`.
double SecondsPerKey(benchmark::State& state, RichEdit& e, const std::function<void()>& place,
                     const std::function<void()>& press, double (*clock)()) {
  Rect band = Null;
  SetRefreshHook([&](Ctrl& c, const Rect& r) {
    if (&c == &e)
      band = IsNull(band) ? r : band | r;
  });
  ImageDraw w(e.GetSize());
  double spent = 0;
  for (auto _ : state) {
    state.PauseTiming();
    place();
    e.Sync();
    band = Null;
    state.ResumeTiming();
    const double t0 = clock();
    press();
    if (!IsNull(band)) {
      w.Clip(band);
      e.Paint(w);
      w.End();
    }
    spent += clock() - t0;
    UndoAllUntimed(state, e);
  }
  SetRefreshHook(nullptr);
  return state.iterations() ? spent / double(state.iterations()) : 0;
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

// What the key in the table does (state.range(3)): a letter in the middle of a line, or
// the letter that wraps the cell's last line, making its row a line taller.
enum TableKey { kCellLetter = 0, kTallerRow = 1 };

// The line of the caret, by page and top.
std::pair<int, int> CaretLine(RichEdit& e) {
  const RichCaret c = e.Get().GetCaret(e.GetCursor(), e.View().GetPageRect());
  return {c.page, c.top};
}

// Off the clock: the caret at the end of the cell, with letters typed there up to the
// last one that still fits on the cell's last line; the next letter wraps it.
void FillCellLine(RichEdit& e, int cell_end) {
  e.Move(cell_end);
  e.Sync();
  const std::pair<int, int> line = CaretLine(e);
  for (int i = 0; i < 1000; i++) {
    e.Key('w', 1);
    e.Sync();
    if (CaretLine(e) != line) {
      e.Key(K_BACKSPACE, 1);
      e.Sync();
      return;
    }
  }
}

// A letter typed in the middle cell of a row (kCellLetter: in the middle of its text;
// kTallerRow: the one that wraps its line); the figure of the 20-row table is kept to give
// the longer tables' ratio to it (the same row, page and key), in CPU time of the key and
// the paint.
void TypeInTable(benchmark::State& state) {
  const int rows = int(state.range(0)), page_kind = int(state.range(1));
  const TableRow where = TableRow(state.range(2));
  const TableKey key = TableKey(state.range(3));
  RichEdit& e = TableEditor(rows, page_kind, where == kHeaderRow);
  const int row = RowOf(where, rows);
  const RichCellPos cell = e.Get().GetCellPos(1, row, 1);
  const int next = e.Get().GetCellPos(1, row, 2).pos;
  const int at = cell.pos + next / 2 - cell.pos / 2;
  const double per_key = SecondsPerKey(
      state, e,
      [&] {
        if (key == kTallerRow)
          FillCellLine(e, next - 1);
        else
          e.Move(at);
      },
      [&] { e.Key(key == kTallerRow ? 'w' : 'x', 1); }, ThreadCpuSeconds);
  // Seconds per key at 20 rows, by page kind, row and key.
  static std::map<std::tuple<int, int, int>, double> short_table;
  const std::tuple<int, int, int> kind(page_kind, where, key);
  if (rows == 20)
    short_table[kind] = per_key;
  else if (short_table.count(kind) && short_table[kind] > 0)
    state.counters["x_20_rows"] = per_key / short_table[kind];
}

void TableCases(benchmark::internal::Benchmark* b) {
  for (int where : {kFirstRow, kMiddleRow, kLastRow, kHeaderRow})
    for (int page : {kDefaultPage, kEndlessPage})
      for (int rows : {20, 8000})
        b->Args({rows, page, where, kCellLetter});
  for (int where : {kFirstRow, kLastRow, kHeaderRow})
    for (int page : {kDefaultPage, kEndlessPage})
      for (int rows : {20, 8000})
        b->Args({rows, page, where, kTallerRow});
  b->ArgNames({"rows", "endless", "row", "taller"});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(TypeInTable)->Apply(TableCases);

// ---- One long paragraph beside the same words in short paragraphs ----

// What the key does (state.range(2)).
enum LongTextKey { kTypeLetter = 0, kBackspace = 1, kDelete = 2, kBoldWord = 3 };
constexpr int kShortParagraphBytes = 600;

// The words of bench/cost_docs.h: one paragraph, or a paragraph every 600 bytes.
String LongTextWords(int megabytes, bool one_paragraph) {
  return LongText(std::size_t(megabytes) << 20, one_paragraph ? 0 : kShortParagraphBytes, "\n");
}

// A word near the middle of the text: [first, end) in document positions, which are the
// characters' indexes here (plain words, one position between paragraphs).
struct MiddleWord {
  int first = 0;
  int end = 0;
};

MiddleWord FindMiddleWord(const String& words) {
  std::size_t a = words.find(' ', words.size() / 2);
  a = a == String::npos ? 0 : a + 1;
  std::size_t b = words.find_first_of(" \n", a);
  return {int(a), int(b == String::npos ? words.size() : b)};
}

struct LongTextEdit {
  std::unique_ptr<RichEdit> editor;
  MiddleWord word;
};

LongTextEdit& LongTextEditor(int megabytes, bool one_paragraph) {
  static std::map<std::pair<int, bool>, LongTextEdit> editors;
  LongTextEdit& e = editors[{megabytes, one_paragraph}];
  if (!e.editor) {
    const String words = LongTextWords(megabytes, one_paragraph);
    e.word = FindMiddleWord(words);
    e.editor = MakeEditor(RichTextFromPlainText(FromUtf8(words)), kDefaultPage);
  }
  return e;
}

void PressLongTextKey(RichEdit& e, int key) {
  switch (key) {
    case kTypeLetter: e.Key('x', 1); break;
    case kBackspace: e.Key(K_BACKSPACE, 1); break;
    case kDelete: e.Key(K_DELETE, 1); break;
    default: e.Bold(); break;
  }
}

// The key in the middle of the text, its repaint included; the long paragraph's CPU time
// is kept beside the short paragraphs' as "x_short" (the machine may be busy).
void KeyInLongText(benchmark::State& state) {
  const int megabytes = int(state.range(0)), key = int(state.range(2));
  const bool one_paragraph = state.range(1) != 0;
  LongTextEdit& edit = LongTextEditor(megabytes, one_paragraph);
  RichEdit& e = *edit.editor;
  // Inside the word: Backspace and Delete then remove one of its letters.
  const int at = (edit.word.first + edit.word.end) / 2;
  const double per_key = SecondsPerKey(
      state, e,
      [&] {
        if (key == kBoldWord) {
          e.Move(edit.word.first);
          e.Move(edit.word.end, true);
        } else
          e.Move(at);
      },
      [&] { PressLongTextKey(e, key); }, ProcessCpuSeconds);
  static std::map<std::pair<int, int>, double> short_paragraphs; // by size and key: seconds per key
  if (!one_paragraph)
    short_paragraphs[{megabytes, key}] = per_key;
  else if (short_paragraphs[{megabytes, key}] > 0)
    state.counters["x_short"] = per_key / short_paragraphs[{megabytes, key}];
}

BENCHMARK(KeyInLongText)
    ->ArgsProduct({{1, 10}, {0, 1}, {kTypeLetter, kBackspace, kDelete, kBoldWord}})
    ->ArgNames({"MB", "one_para", "key"})
    ->Unit(benchmark::kMicrosecond);

// The process's resident memory after opening one long paragraph (laid out and painted,
// the caret in its middle) and after typing 200 letters there, each painted: typing must
// not hold copies of the paragraph. Run it alone (--benchmark_filter) for the process's
// figures; the "_MB" counters are what the document added to the process.
void TypingMemory(benchmark::State& state) {
  const int megabytes = int(state.range(0));
  for (auto _ : state) {
    const double before = double(ResidentBytes());
    const String words = LongTextWords(megabytes, true);
    const MiddleWord word = FindMiddleWord(words);
    std::unique_ptr<RichEdit> e = MakeEditor(RichTextFromPlainText(FromUtf8(words)), kDefaultPage);
    ImageDraw w(e->GetSize());
    e->Move(word.first);
    e->Sync();
    e->Paint(w);
    const double opened = double(ResidentBytes());
    for (int k = 0; k < 200; k++) {
      e->Key('a' + k % 26, 1);
      e->Sync();
      e->Paint(w);
    }
    const double typed = double(ResidentBytes());
    state.counters["opened_MB"] = (opened - before) / 1048576;
    state.counters["typed_MB"] = (typed - before) / 1048576;
    state.counters["process_opened_MB"] = opened / 1048576;
    state.counters["process_typed_MB"] = typed / 1048576;
    state.counters["growth"] = opened > 0 ? typed / opened : 0;
  }
}

BENCHMARK(TypingMemory)->Arg(1)->Arg(10)->ArgNames({"MB"})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quibo

BENCHMARK_MAIN();

// Throughput of the format readers and writers on the bench documents, in bytes per
// second of the format's text (Google Benchmark prints it as MB/s).
#include "bench/bench_util.h"
#include "bench/cost_docs.h"
#include "bench/doc_generator.h"
#include "formats/document_io.h"
#include "formats/plain_text.h"
#include "bench/page_painting.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"
#include "richtext/model/richtext.h"
#include "richtext/model/plain_text_build.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace quibo {
namespace {

// The texts of the bench documents, each made once per page count on first use (the
// RTF of the large document takes a while, and a QTF-only run need not wait for it).
using DocKey = std::pair<int, bool>; // pages, pictures

// The document of a benchmark's arguments: page count and whether it has pictures.
DocKey KeyOf(const benchmark::State& state) { return {int(state.range(0)), state.range(1) != 0}; }

// A document's text in one format, made on first use and kept.
template <class Make>
const String& TextOf(std::map<DocKey, String>& texts, DocKey key, Make make) {
  auto it = texts.find(key);
  if (it == texts.end())
    it = texts.emplace(key, make(BenchDocument(key.first, key.second))).first;
  return it->second;
}

const String& QtfOf(DocKey key) {
  static std::map<DocKey, String> texts;
  return TextOf(texts, key, [](const RichText& doc) { return RichTextToQtf(doc); });
}

const String& RtfOf(DocKey key) {
  static std::map<DocKey, String> texts;
  return TextOf(texts, key, [](const RichText& doc) { return EncodeRTF(doc); });
}

void QtfParse(benchmark::State& state) {
  const String& qtf = QtfOf(KeyOf(state));
  for (auto _ : state)
    benchmark::DoNotOptimize(ParseQTF(qtf));
  state.SetBytesProcessed(int64(state.iterations()) * int64(qtf.size()));
}

void QtfWrite(benchmark::State& state) {
  const RichText& doc = BenchDocument(KeyOf(state).first, KeyOf(state).second);
  for (auto _ : state)
    benchmark::DoNotOptimize(RichTextToQtf(doc));
  state.SetBytesProcessed(int64(state.iterations()) * int64(QtfOf(KeyOf(state)).size()));
}

// One paragraph of letters and digits without a blank, range(0) characters long: the
// writer's line breaks must not make it rescan the run.
void QtfWriteUnbrokenRun(benchmark::State& state) {
  std::u32string run(size_t(state.range(0)), U' ');
  for (size_t i = 0; i < run.size(); i++)
    run[i] = i % 7 == 6 ? U'0' + char32_t(i % 10) : U'a' + char32_t(i % 26);
  const RichText doc = RichTextFromPlainText(run);
  size_t bytes = 0;
  for (auto _ : state) {
    String qtf = RichTextToQtf(doc);
    bytes = qtf.size();
    benchmark::DoNotOptimize(qtf);
  }
  state.SetBytesProcessed(int64(state.iterations()) * int64(bytes));
}

void RtfRead(benchmark::State& state) {
  const String& rtf = RtfOf(KeyOf(state));
  for (auto _ : state)
    benchmark::DoNotOptimize(ParseRTF(rtf));
  state.SetBytesProcessed(int64(state.iterations()) * int64(rtf.size()));
}

void RtfWrite(benchmark::State& state) {
  const RichText& doc = BenchDocument(KeyOf(state).first, KeyOf(state).second);
  for (auto _ : state)
    benchmark::DoNotOptimize(EncodeRTF(doc));
  state.SetBytesProcessed(int64(state.iterations()) * int64(RtfOf(KeyOf(state)).size()));
}

// A windows-1252 text file of range(0) lines, LF ended.
String Windows1252Lines(int lines) {
  String text;
  for (int i = 0; i < lines; i++)
    text += "Line " + AsString(i) + " of a caf\xE9 menu, na\xEFve and plain text.\n";
  return text;
}

// What Save asks on the window's thread before it writes a text file of range(0) lines:
// whether plain text drops anything, and whether windows-1252 holds every character.
void PlainTextSaveChecks(benchmark::State& state) {
  const String bytes = Windows1252Lines(int(state.range(0)));
  const DecodedDocument d = DecodeDocument(bytes, DocumentKind::kPlainText);
  for (auto _ : state) {
    benchmark::DoNotOptimize(HoldsMoreThanPlainText(d.doc));
    benchmark::DoNotOptimize(FirstCharacterOutside(DocumentPlainText(d.doc), d.form.encoding));
  }
  state.SetBytesProcessed(int64(state.iterations()) * int64(bytes.size()));
}

// RTF of about bytes of words; a paragraph ends every paragraph_bytes (never when 0).
String WordsRtf(std::size_t bytes, std::size_t paragraph_bytes) {
  return "{\\rtf1\\ansi " + LongText(bytes, paragraph_bytes, "\\par\n") + "\\par}";
}

// range(0) megabytes of words read from RTF and laid out on A4 pages as one paragraph,
// against the same words in paragraphs of about 600 bytes: a long paragraph must cost
// what its text costs (ratio near 1).
void OneParagraphAgainstMany(benchmark::State& state) {
  const std::size_t bytes = std::size_t(state.range(0)) << 20;
  const String one = WordsRtf(bytes, 0), many = WordsRtf(bytes, 600);
  auto read_and_lay_out = [](const String& rtf) {
    const double t0 = BenchSeconds();
    RichText doc = ParseRTF(rtf);
    benchmark::DoNotOptimize(BenchPageCount(doc, BenchPageRect()));
    return BenchSeconds() - t0;
  };
  double t_one = 0, t_many = 0;
  for (auto _ : state) {
    t_one += read_and_lay_out(one);
    t_many += read_and_lay_out(many);
  }
  const double n = double(state.iterations());
  state.counters["one_paragraph_s"] = t_one / n;
  state.counters["many_paragraphs_s"] = t_many / n;
  state.counters["ratio"] = t_many > 0 ? t_one / t_many : 0;
}

void PageCounts(benchmark::internal::Benchmark* b) {
  for (int pictures : {1, 0})
    for (int pages : kBenchPages)
      b->Args({pages, pictures});
  b->ArgNames({"pages", "pictures"});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(QtfParse)->Apply(PageCounts);
BENCHMARK(QtfWrite)->Apply(PageCounts);
BENCHMARK(QtfWriteUnbrokenRun)->Arg(200000)->Arg(800000)->Unit(benchmark::kMillisecond);
BENCHMARK(RtfRead)->Apply(PageCounts);
BENCHMARK(RtfWrite)->Apply(PageCounts);
BENCHMARK(PlainTextSaveChecks)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(OneParagraphAgainstMany)->Arg(5)->ArgName("MB")->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
} // namespace quibo

BENCHMARK_MAIN();

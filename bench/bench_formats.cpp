// Throughput of the format readers and writers on the bench documents, in bytes per
// second of the format's text (Google Benchmark prints it as MB/s).
#include "bench/bench_util.h"
#include "bench/doc_generator.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"
#include "richtext/model/richtext.h"

#include <benchmark/benchmark.h>

#include <map>

namespace quibo {
namespace {

// The texts of the bench documents, each made once per page count on first use (the
// RTF of the large document takes a while, and a QTF-only run need not wait for it).
const String& QtfOf(int pages)
{
  static std::map<int, String> texts;
  auto it = texts.find(pages);
  if (it == texts.end())
    it = texts.emplace(pages, RichTextToQtf(BenchDocument(pages))).first;
  return it->second;
}

const String& RtfOf(int pages)
{
  static std::map<int, String> texts;
  auto it = texts.find(pages);
  if (it == texts.end())
    it = texts.emplace(pages, EncodeRTF(BenchDocument(pages))).first;
  return it->second;
}

void QtfParse(benchmark::State& state)
{
  const String& qtf = QtfOf(int(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(ParseQTF(qtf));
  state.SetBytesProcessed(int64(state.iterations()) * int64(qtf.size()));
}

void QtfWrite(benchmark::State& state)
{
  int pages = int(state.range(0));
  const RichText& doc = BenchDocument(pages);
  for (auto _ : state)
    benchmark::DoNotOptimize(RichTextToQtf(doc));
  state.SetBytesProcessed(int64(state.iterations()) * int64(QtfOf(pages).size()));
}

void RtfRead(benchmark::State& state)
{
  const String& rtf = RtfOf(int(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(ParseRTF(rtf));
  state.SetBytesProcessed(int64(state.iterations()) * int64(rtf.size()));
}

void RtfWrite(benchmark::State& state)
{
  int pages = int(state.range(0));
  const RichText& doc = BenchDocument(pages);
  for (auto _ : state)
    benchmark::DoNotOptimize(EncodeRTF(doc));
  state.SetBytesProcessed(int64(state.iterations()) * int64(RtfOf(pages).size()));
}

void PageCounts(benchmark::internal::Benchmark* b)
{
  for (int pages : kBenchPages)
    b->Arg(pages);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(QtfParse)->Apply(PageCounts);
BENCHMARK(QtfWrite)->Apply(PageCounts);
BENCHMARK(RtfRead)->Apply(PageCounts);
BENCHMARK(RtfWrite)->Apply(PageCounts);

} // namespace
} // namespace quibo

BENCHMARK_MAIN();

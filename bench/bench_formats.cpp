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

struct Docs {
  RichText doc;
  String qtf;
  String rtf;
};

// The parsed document and its two texts, made once per page count.
const Docs& GetDocs(int pages)
{
  static std::map<int, Docs> docs;
  auto it = docs.find(pages);
  if (it == docs.end()) {
    Docs d;
    d.doc = BenchDocument(pages);
    d.qtf = RichTextToQtf(d.doc);
    d.rtf = EncodeRTF(d.doc);
    it = docs.emplace(pages, std::move(d)).first;
  }
  return it->second;
}

void QtfParse(benchmark::State& state)
{
  const Docs& d = GetDocs(int(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(ParseQTF(d.qtf));
  state.SetBytesProcessed(int64(state.iterations()) * int64(d.qtf.size()));
}

void QtfWrite(benchmark::State& state)
{
  const Docs& d = GetDocs(int(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(RichTextToQtf(d.doc));
  state.SetBytesProcessed(int64(state.iterations()) * int64(d.qtf.size()));
}

void RtfRead(benchmark::State& state)
{
  const Docs& d = GetDocs(int(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(ParseRTF(d.rtf));
  state.SetBytesProcessed(int64(state.iterations()) * int64(d.rtf.size()));
}

void RtfWrite(benchmark::State& state)
{
  const Docs& d = GetDocs(int(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(EncodeRTF(d.doc));
  state.SetBytesProcessed(int64(state.iterations()) * int64(d.rtf.size()));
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

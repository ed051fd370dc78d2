// bench_make_docs OUTDIR: writes the bench documents (doc-10, doc-200, doc-2000, and
// the same without pictures as doc-N-text) as .qtf and .rtf, for qconvert and for
// comparing with other word processors, the documents of bench/cost_docs.h and those of
// metafile figures (bench/metafile_docs.h).
#include "bench/bench_util.h"
#include "bench/cost_docs.h"
#include "bench/doc_generator.h"
#include "bench/metafile_docs.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_writer.h"
#include "platform/core/file.h"
#include "richtext/model/richtext.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  using namespace quibo;
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_make_docs OUTDIR\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  for (int pages : kBenchPages)
    for (bool pictures : {true, false}) {
      RichText doc = ParseQTF(GenerateBenchQtf(pages, pictures));
      String base = String(argv[1]) + "/doc-" + std::to_string(pages) + (pictures ? "" : "-text");
      if (!SaveFile(base + ".qtf", RichTextToQtf(doc)) || !SaveFile(base + ".rtf", EncodeRTF(doc))) {
        std::fprintf(stderr, "bench_make_docs: cannot write %s\n", base.c_str());
        return 1;
      }
    }
  if (!WriteCostDocs(argv[1])) {
    std::fprintf(stderr, "bench_make_docs: cannot write the cost documents into %s\n", argv[1]);
    return 1;
  }
  if (!WriteMetafileDocs(argv[1])) {
    std::fprintf(stderr, "bench_make_docs: cannot write the metafile documents into %s\n", argv[1]);
    return 1;
  }
  return 0;
}

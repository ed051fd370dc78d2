// qconvert IN OUT: converts one document to another by the file extensions, printing
// the time of each phase to standard error. It measures the engine whole process
// against whole process. In: .rtf, .mtf/.qtf, .txt. Out: .rtf, .mtf/.qtf, .txt.
#include "bench/bench_util.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"
#include "platform/core/file.h"
#include "richtext/model/richtext.h"

#include <cstdio>
#include <optional>
#include <string>

namespace quibo {
namespace {

String Extension(const String& path)
{
  std::size_t dot = path.rfind('.');
  std::size_t slash = path.rfind('/');
  if (dot == String::npos || (slash != String::npos && dot < slash))
    return String();
  String ext = path.substr(dot + 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  return ext;
}

int Run(const String& in, const String& out)
{
  String iext = Extension(in), oext = Extension(out);
  bool known_in = iext == "rtf" || iext == "mtf" || iext == "qtf" || iext == "txt";
  bool known_out = oext == "rtf" || oext == "mtf" || oext == "qtf" || oext == "txt";
  if (!known_in || !known_out) {
    std::fprintf(stderr, "qconvert: reads .rtf, .mtf, .qtf and .txt and writes .rtf, .mtf, .qtf and .txt\n");
    return 2;
  }
  double t0 = BenchSeconds();
  std::optional<String> data = LoadFile(in);
  if (!data) {
    std::fprintf(stderr, "qconvert: cannot read %s\n", in.c_str());
    return 1;
  }
  RichText doc = iext == "rtf"   ? ParseRTF(*data)
                 : iext == "txt" ? RichTextFromPlainText(FromUtf8(*data))
                                 : ParseQTF(*data);
  data.reset();
  double t1 = BenchSeconds();
  String result = oext == "rtf"   ? EncodeRTF(doc)
                  : oext == "txt" ? ToUtf8(doc.GetPlainText())
                                  : RichTextToQtf(doc);
  if (!SaveFile(out, result)) {
    std::fprintf(stderr, "qconvert: cannot write %s\n", out.c_str());
    return 1;
  }
  double t2 = BenchSeconds();
  // No layout yet: the formats written so far need none.
  std::fprintf(stderr, "read %.3f s, layout 0.000 s, write %.3f s, peak memory %.1f MB\n", t1 - t0,
               t2 - t1, PeakResidentBytes() / 1048576.0);
  return 0;
}

} // namespace
} // namespace quibo

int main(int argc, char** argv)
{
  if (argc != 3) {
    std::fprintf(stderr, "usage: qconvert IN OUT\n");
    return 2;
  }
  return quibo::Run(argv[1], argv[2]);
}

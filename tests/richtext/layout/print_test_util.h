// Helpers of the printing tests: a PDF read back with poppler's tools (pdfinfo, pdftotext).
#pragma once

#include "platform/core/process.h"
#include "platform/core/text.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace quibo {

// A document of three pages, each starting with "Page A", "Page B", "Page C".
inline String ThreePageQtf() { return "Page A text&[P Page B text&][P Page C text]"; }

inline String WithoutBlanks(String s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' '; }), s.end());
  return s;
}

// Standard output of a program run with an argument vector. (platform/core's runner, so
// that this binary links it beside the GUI's own.)
inline String RunTool(const std::vector<String>& args) { return RunProcess(args).output; }

struct PdfWord {
  String text;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0; // points from the top left
};

class PdfFile {
 public:
  explicit PdfFile(const String& bytes) {
    gchar* d = g_dir_make_tmp("quibo-pdf-XXXXXX", nullptr);
    dir_ = d ? d : "/tmp";
    g_free(d);
    path_ = dir_ + "/out.pdf";
    g_file_set_contents(path_.c_str(), bytes.data(), gssize(bytes.size()), nullptr);
    // Every PDF the tests write is checked whole by an independent reader.
    ProcessResult check = RunProcess({"qpdf", "--check", path_});
    EXPECT_EQ(check.exit_code, 0) << check.output << check.errors;
  }
  explicit PdfFile(const String& path, bool) : path_(path) {}
  ~PdfFile() {
    if (!dir_.empty()) {
      g_remove(path_.c_str());
      g_rmdir(dir_.c_str());
    }
  }
  const String& GetPath() const { return path_; }

  // A field of pdfinfo ("Pages", "Page size"), trimmed.
  String Info(const String& field) const {
    String info = RunTool({"pdfinfo", path_});
    size_t at = info.find(field + ":");
    if (at == String::npos)
      return String();
    size_t from = info.find_first_not_of(' ', at + field.size() + 1);
    size_t end = info.find('\n', at);
    return info.substr(from, end == String::npos ? String::npos : end - from);
  }
  // The text of one page (1-based).
  String Text(int page) const {
    return RunTool({"pdftotext", "-f", AsString(page), "-l", AsString(page), "-layout", path_, "-"});
  }
  // The words of one page with their boxes, in reading order.
  std::vector<PdfWord> Words(int page) const {
    String html = RunTool({"pdftotext", "-bbox", "-f", AsString(page), "-l", AsString(page), path_, "-"});
    std::vector<PdfWord> words;
    size_t at = 0;
    while ((at = html.find("<word ", at)) != String::npos) {
      size_t close = html.find('>', at);
      size_t end = html.find("</word>", close);
      if (close == String::npos || end == String::npos)
        break;
      String attrs = html.substr(at, close - at);
      auto attr = [&](const char* name) {
        size_t p = attrs.find(String(name) + "=\"");
        return p == String::npos ? 0.0
                                 : std::atof(attrs.c_str() + p + std::char_traits<char>::length(name) + 2);
      };
      words.push_back(
          {html.substr(close + 1, end - close - 1), attr("xMin"), attr("yMin"), attr("xMax"), attr("yMax")});
      at = end;
    }
    return words;
  }

 private:
  String dir_, path_;
};

} // namespace quibo

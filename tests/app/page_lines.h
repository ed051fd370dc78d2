// The figures of tests/data/layout/lines-per-page.tsv: the lines of text on each page of a
// fragment as LibreOffice lays it out, and as quibo does where it differs on purpose. The
// application's test compares quibo's PDF with them, the peer test LibreOffice's.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quibo {

struct PageLinesRow {
  std::string file;        // in tests/data/layout
  std::string libreoffice; // lines of each page, as "n n ..."
  std::string quibo;       // the same, "-" where it is LibreOffice's
};

inline std::vector<PageLinesRow> ReadPageLinesTable(const std::string& path) {
  std::vector<PageLinesRow> out;
  std::ifstream in(path);
  bool header = true;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || std::exchange(header, false))
      continue;
    std::vector<std::string> cells;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, '\t');)
      cells.push_back(cell);
    if (cells.size() >= 3)
      out.push_back({cells[0], cells[1], cells[2] == "-" ? cells[1] : cells[2]});
  }
  return out;
}

// While it lives, the locale's paper is Letter, as the figures of a new document were taken.
class LetterPaperLocale {
 public:
  LetterPaperLocale() {
    if (const char* all = std::getenv("LC_ALL"))
      saved_all_ = all, had_all_ = true;
    unsetenv("LC_ALL");
    setenv("LC_PAPER", "en_US.UTF-8", 1);
  }
  ~LetterPaperLocale() {
    unsetenv("LC_PAPER");
    if (had_all_)
      setenv("LC_ALL", saved_all_.c_str(), 1);
  }
  LetterPaperLocale(const LetterPaperLocale&) = delete;
  LetterPaperLocale& operator=(const LetterPaperLocale&) = delete;

 private:
  std::string saved_all_;
  bool had_all_ = false;
};

// The count of non-blank lines of each page of pdftotext's output, as "n n ...".
inline std::string LinesPerPage(const std::string& pdftotext) {
  std::istringstream pages(pdftotext);
  std::string out;
  int lines = 0;
  for (std::string line; std::getline(pages, line);) {
    // pdftotext ends each page with a form feed, at the start of the next page's first line.
    for (std::size_t ff; (ff = line.find('\f')) != std::string::npos; line.erase(0, ff + 1)) {
      if (line.find_first_not_of(" \f") < ff)
        lines++;
      out += (out.empty() ? "" : " ") + std::to_string(lines);
      lines = 0;
    }
    if (line.find_first_not_of(' ') != std::string::npos)
      lines++;
  }
  return out;
}

} // namespace quibo

// Reading what the CUPS tools say about printers and paper, and the page-range text of the
// print dialog.
#include "platform/print/printer_job.h"

#include "platform/draw/paper.h"

#include <algorithm>
#include <cctype>

namespace quibo {

namespace {

// Splits at each '\n' and drops one '\r' before it, so CRLF output reads like LF. Empty lines
// inside are kept, but text ending in '\n' gives no empty last line: "a\r\n\nb\n" gives "a", "",
// "b".
std::vector<String> Lines(const String& s) {
  std::vector<String> lines;
  size_t start = 0;
  while (start < s.size()) {
    size_t end = s.find('\n', start);
    if (end == String::npos)
      end = s.size();
    String line = s.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Whitespace runs of any length separate words, and leading or trailing whitespace adds no empty
// word.
std::vector<String> Words(const String& s) {
  std::vector<String> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
      ++i;
    size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])))
      ++i;
    if (i > start)
      words.push_back(s.substr(start, i - start));
  }
  return words;
}

String Trim(const String& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
    ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
    --b;
  return s.substr(a, b - a);
}

} // namespace

std::vector<String> ParsePrinterList(const String& output) {
  std::vector<String> names;
  for (const String& line : Lines(output)) {
    std::vector<String> w = Words(line);
    if (w.empty())
      continue;
    // A lone word "printer" is taken as the name itself, as there is no second word to use.
    String name = w[0] == "printer" && w.size() > 1 ? w[1] : w[0];
    // The linear search keeps the first appearance of each name, in output order.
    if (std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  }
  return names;
}

String ParseDefaultPrinter(const String& output) {
  for (const String& line : Lines(output)) {
    size_t colon = line.find(':');
    // rfind at position 0 is a prefix test. The first matching line wins, and the text after its
    // first colon is trimmed: "system default destination: office" gives "office".
    if (line.rfind("system default destination", 0) == 0 && colon != String::npos)
      return Trim(line.substr(colon + 1));
  }
  return String();
}

std::vector<PaperSize> ParsePaperSizes(const String& output, int& chosen) {
  std::vector<PaperSize> papers;
  chosen = 0;
  for (const String& line : Lines(output)) {
    size_t colon = line.find(':');
    if (colon == String::npos)
      continue;
    // The key ends at a '/' that comes before the colon, else at the colon: "PageSize/Media Size:
    // *A4 Letter" gives "PageSize".
    String key = line.substr(0, line.find('/') < colon ? line.find('/') : colon);
    if (key != "PageSize" && key != "media")
      continue;
    for (String w : Words(line.substr(colon + 1))) {
      bool is_default = !w.empty() && w[0] == '*';
      if (is_default)
        w.erase(0, 1);
      Size mm = PaperSizeMM(w);
      if (mm.IsEmpty())
        continue;
      // Set before the push, so chosen is this paper's index among the kept papers; unknown names
      // are not counted.
      if (is_default)
        chosen = static_cast<int>(papers.size());
      papers.push_back({w, mm});
    }
    // Only the first line that yields a known paper is used; a line of unknown names lets the
    // search go on.
    if (!papers.empty())
      break;
  }
  return papers;
}

bool ParsePageRange(const String& text, int min_page, int max_page, std::vector<int>& pages, String& error) {
  pages.clear();
  error.clear();
  int first = min_page + 1, last = max_page + 1; // as the user counts them
  auto number = [&](const String& s, int& n) {
    // At most nine digits, so stoi cannot overflow an int.
    if (s.empty() || s.size() > 9 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    n = std::stoi(s);
    return true;
  };
  size_t start = 0;
  // The test uses <=, so empty text, or text ending in ',', still runs one empty part, which is
  // skipped.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == String::npos)
      end = text.size();
    String part = Trim(text.substr(start, end - start));
    start = end + 1;
    if (part.empty())
      continue;
    int a = 0, b = 0;
    size_t dash = part.find('-');
    bool ok;
    if (dash == String::npos) {
      ok = number(part, a);
      b = a;
    } else {
      String l = Trim(part.substr(0, dash)), r = Trim(part.substr(dash + 1));
      // An empty side stands for the first or the last page ("8-" runs to the last), but a lone
      // "-" is refused. A second dash makes the right side fail as a number.
      ok = (l.empty() || number(l, a)) && (r.empty() || number(r, b)) && !(l.empty() && r.empty());
      if (l.empty())
        a = first;
      if (r.empty())
        b = last;
    }
    if (!ok) {
      error = "\"" + part + "\" is not a page number or a range of pages.";
      return false;
    }
    // With pages 0 to 9, first is 1 and last is 10: "3-5" gives indexes 2, 3, 4, while "0" or "11"
    // is out of range.
    if (a < first || b > last || a > b) {
      error = "Pages run from " + AsString(first) + " to " + AsString(last) + ".";
      return false;
    }
    // Counted before appending, so the vector never holds more than 100000 entries; a repeated
    // page counts each time.
    if (static_cast<int64>(pages.size()) + (b - a + 1) > 100000) {
      error = "Too many pages.";
      return false;
    }
    for (int p = a; p <= b; ++p)
      pages.push_back(p - 1);
  }
  if (pages.empty()) {
    error = "No page is given.";
    return false;
  }
  return true;
}

} // namespace quibo

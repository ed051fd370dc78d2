// Reading what the CUPS tools say about printers and paper, and the page-range text of the
// print dialog.
#include "platform/print/printer_job.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace quibo {

namespace {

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
    String name = w[0] == "printer" && w.size() > 1 ? w[1] : w[0];
    if (std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  }
  return names;
}

String ParseDefaultPrinter(const String& output) {
  for (const String& line : Lines(output)) {
    size_t colon = line.find(':');
    if (line.rfind("system default destination", 0) == 0 && colon != String::npos)
      return Trim(line.substr(colon + 1));
  }
  return String();
}

Size PaperSizeMM(const String& name) {
  static const struct {
    const char* name;
    int cx, cy;
  } papers[] = {
      {"A4", 210, 297},
      {"A3", 297, 420},
      {"A5", 148, 210},
      {"B5", 176, 250},
      {"Letter", 216, 279},
      {"Legal", 216, 356},
      {"Executive", 184, 267},
      {"Tabloid", 279, 432},
      {"iso_a4_210x297mm", 210, 297},
      {"iso_a3_297x420mm", 297, 420},
      {"iso_a5_148x210mm", 148, 210},
      {"na_letter_8.5x11in", 216, 279},
      {"na_legal_8.5x14in", 216, 356},
  };
  String lower = ToLowerAscii(name);
  for (const auto& p : papers)
    if (ToLowerAscii(p.name) == lower)
      return Size(p.cx, p.cy);
  return Size(0, 0);
}

String LocalePaperName() {
  // The locale's own answer where it is installed.
  if (locale_t loc = newlocale(LC_PAPER_MASK, "", locale_t(0))) {
    // A number in the answer's place, in its low 32 bits.
    auto width = std::uint32_t(reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, loc)));
    freelocale(loc);
    return width == 216 ? "Letter" : "A4";
  }
  // Else its name: the territories whose paper is Letter.
  const char* name = nullptr;
  for (const char* var : {"LC_ALL", "LC_PAPER", "LANG"})
    if ((name = std::getenv(var)) && *name)
      break;
  String locale = name ? name : "";
  std::size_t us = locale.find('_');
  if (us == String::npos)
    return "A4";
  String territory = locale.substr(us + 1, 2);
  for (const char* t : {"US", "CA", "PR", "MX", "PH", "CL", "CO", "CR", "GT", "NI", "PA", "SV", "VE"})
    if (territory == t)
      return "Letter";
  return "A4";
}

std::vector<PaperSize> ParsePaperSizes(const String& output, int& chosen) {
  std::vector<PaperSize> papers;
  chosen = 0;
  for (const String& line : Lines(output)) {
    size_t colon = line.find(':');
    if (colon == String::npos)
      continue;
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
      if (is_default)
        chosen = static_cast<int>(papers.size());
      papers.push_back({w, mm});
    }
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
    if (s.empty() || s.size() > 9 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    n = std::stoi(s);
    return true;
  };
  size_t start = 0;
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
    if (a < first || b > last || a > b) {
      error = "Pages run from " + AsString(first) + " to " + AsString(last) + ".";
      return false;
    }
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

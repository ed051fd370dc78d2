/*
 * Splits settings text into lines, trims each one, and puts each KEY=VALUE line into a map;
 * LoadIniFile reads the whole file and parses it the same way.
 */
#include "platform/core/ini.h"

#include "platform/core/file.h"

namespace quibo {

namespace {

std::string_view Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t'))
    a++;
  // Only the end drops '\r', so the CR of a CR LF ending is removed while a leading CR stays.
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r'))
    b--;
  return s.substr(a, b - a);
}

} // namespace

VectorMap<String, String> ParseIni(std::string_view text) {
  VectorMap<String, String> map;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view line = Trim(text.substr(0, eol));
    // With no LF left, the rest is the last line and the loop ends after it.
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (line.empty() || line.substr(0, 2) == "//")
      continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos)
      continue;
    std::string_view key = Trim(line.substr(0, eq));
    if (key.empty())
      continue;
    map.Put(String(key), String(Trim(line.substr(eq + 1))));
  }
  return map;
}

VectorMap<String, String> LoadIniFile(const String& path) {
  std::optional<String> text = LoadFile(path, 16 << 20);
  return text ? ParseIni(*text) : VectorMap<String, String>();
}

} // namespace quibo

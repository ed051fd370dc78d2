/*
 * Converts between the text of the settings file and IniSettings, and picks the folder the file
 * lives in. ParseIniSettings fills values slot by slot in kIniKeys order, which is why operator[]
 * finds a key by its position in that table. IniText writes the same order back, and
 * DefaultIniText writes only the keys flagged for a fresh file.
 */
#include "app/ini_settings.h"

#include "platform/core/file.h"
#include "platform/core/ini.h"
#include "platform/core/null.h"

#include <unistd.h>

namespace quibo {

namespace {

constexpr const char* kLineEnd = "\r\n";

std::size_t KeyIndex(std::string_view key) {
  for (std::size_t i = 0; i < kIniKeys.size(); ++i)
    if (key == kIniKeys[i].name)
      return i;
  // An unknown key yields one past the end, so values.at throws std::out_of_range instead of
  // reaching another key's slot.
  return kIniKeys.size();
}

} // namespace

int& IniSettings::operator[](std::string_view key) { return values.at(KeyIndex(key)); }
int IniSettings::operator[](std::string_view key) const { return values.at(KeyIndex(key)); }

IniSettings ParseIniSettings(std::string_view text) {
  VectorMap<String, String> map = ParseIni(text);
  IniSettings s;
  s.lastdir = map.Get("LASTDIR", String());
  for (std::size_t i = 0; i < kIniKeys.size(); ++i)
    s.values[i] = StrInt(map.Get(kIniKeys[i].name, kIniKeys[i].reader_default));
  return s;
}

String IniText(const IniSettings& s) {
  String out = String(kIniHeader) + kLineEnd;
  // A LASTDIR holding a line break would otherwise spill onto a line of its own.
  bool one_line = s.lastdir.find_first_of("\r\n") == String::npos;
  out += "LASTDIR=" + (one_line ? s.lastdir : String()) + kLineEnd;
  for (std::size_t i = 0; i < kIniKeys.size(); ++i) {
    int v = s.values[i];
    String value;
    if (String(kIniKeys[i].name) == "SHOWCODE")
      value = v != 0 ? "1" : "0"; // the switch is on for any number but 0
    else if (!IsNull(v))
      value = AsString(v);
    out += String(kIniKeys[i].name) + "=" + value + kLineEnd;
  }
  return out;
}

String DefaultIniText() {
  String out = String(kIniHeader) + kLineEnd;
  for (const IniKey& key : kIniKeys)
    if (key.in_default_file)
      out += String(key.name) + "=" + key.reader_default + kLineEnd;
  return out;
}

String ChooseIniFolder(const String& exe_folder, const String& config_folder,
                       const std::function<bool(const String& path)>& writable) {
  String file = AppendFileName(exe_folder, ".quibo.ini");
  // An existing file decides by its own writability; otherwise the folder must let a new file be
  // created.
  bool here = FileExists(file) ? writable(file) : writable(exe_folder);
  return here ? exe_folder : config_folder;
}

bool IsWritablePath(const String& path) { return access(path.c_str(), W_OK) == 0; }

} // namespace quibo

// The text of ".quibo.ini" without the window: the keys with their reader defaults, reading
// the text into settings, and the text SaveIni and the default file write (CR LF lines).
#pragma once

#include "platform/core/text.h"

#include <array>
#include <functional>
#include <string_view>

namespace quibo {

struct IniKey {
  const char* name;
  const char* reader_default; // scanned when the key is missing
  bool in_default_file;       // a line of the file written when none exists
};

// Every key but LASTDIR, in the order SaveIni writes them.
inline constexpr std::array<IniKey, 21> kIniKeys = {{
    {"WIDTH", "694", false},     {"HEIGHT", "554", false},   {"LEFT", "0", false},
    {"TOP", "0", false},         {"FILETOOLS", "1", true},   {"SEARCHREPLACE", "0", true},
    {"UNDOREDO", "1", true},     {"COPYPASTE", "1", true},   {"FONTTOOLS", "1", true},
    {"TEXTCOLOUR", "1", true},   {"TEXTJUSTIFY", "1", true}, {"LISTTOOLS", "0", true},
    {"STYLETOOLS", "0", false},  {"IMAGEINSERT", "1", true}, {"TABLETOOLS", "0", true},
    {"NOPAGEBREAKS", "0", true}, {"PDFEXPORT", "1", true},   {"HTMLEXPORT", "1", true},
    {"SHOWCODE", "0", true},     {"MARKDOWN", "1", true},    {"ALLFONTS", "0", true},
}};

inline constexpr const char* kIniHeader = "// This file is created automatically by quiboeditor.";

struct IniSettings {
  String lastdir;
  std::array<int, kIniKeys.size()> values{}; // by kIniKeys; Null when not a number
  // The value of a key of kIniKeys.
  int& operator[](std::string_view key);
  int operator[](std::string_view key) const;
};

// Settings from the text of the file; missing keys take their reader defaults.
IniSettings ParseIniSettings(std::string_view text);
// The file SaveIni writes: the header and one line per key, Null as an empty value,
// SHOWCODE as 1 or 0, a LASTDIR holding a line break written empty.
String IniText(const IniSettings& s);
// The file written when none exists.
String DefaultIniText();

// The folder for ".quibo.ini": the executable's folder when the program may write there
// (the file when it exists, else the folder), otherwise the configuration folder.
String ChooseIniFolder(const String& exe_folder, const String& config_folder,
                       const std::function<bool(const String& path)>& writable);
// Whether this process may write the path (access(2)).
bool IsWritablePath(const String& path);

} // namespace quibo

// Reading settings text files of KEY=VALUE lines.
//
// Lines end in LF or CR LF. Blank lines and lines whose first non-blank characters are
// "//" are skipped (a "//" inside a value, as in a URL or a path, is part of the value).
// A line without '=' is skipped. Key and value are trimmed of blanks and tabs at both
// ends; keys compare as written (case counts). When a key appears twice the later line
// wins, keeping the position of the first.
#pragma once

#include "platform/core/containers.h"
#include "platform/core/text.h"

#include <string_view>

namespace quibo {

VectorMap<String, String> ParseIni(std::string_view text);
// The entries of a file; empty when it cannot be read (files over 16 MiB are not read).
VectorMap<String, String> LoadIniFile(const String& path);

} // namespace quibo

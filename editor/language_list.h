// The entries of the editor's language list: the languages a document uses, in code
// order, each with its text ("None" for no language, else "EN-US" and the charset's name
// when the code carries one).
#pragma once

#include <utility>

#include "platform/core/containers.h"
#include "platform/core/text.h"

namespace quibo {

// Sorts codes ascending (in place, as the editor keeps them) and gives one entry of code
// and text per code.
Vector<std::pair<int, String>> LanguageListEntries(Vector<int>& codes);
// The text of one entry.
String LanguageListText(int code);

} // namespace quibo

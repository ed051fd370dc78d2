// libFuzzer dictionaries of the text formats: the RTF reader's control words (from its own
// keyword table, with the code pages and charsets it maps) and the QTF parser's commands.
// fuzz_make_seeds writes them beside the generated seeds; scripts/run-fuzz passes each to
// its target with -dict.
#pragma once

#include <string>
#include <vector>

namespace quibo {

std::vector<std::string> RtfDictionary();
std::vector<std::string> QtfDictionary();
// The entries as a dictionary file: one quoted entry a line, with "\", '"' and bytes
// outside printable ASCII escaped.
std::string DictionaryFile(const std::vector<std::string>& entries);

} // namespace quibo

// Languages of RTF text: "\langN" names a language by its Windows locale number. These
// map the common ones to the system's language codes and back.
#pragma once

namespace quibo {

// The language code of a Windows locale number; 0 for "no language" (1024) and for
// numbers not in the table.
int LanguageFromRtfLang(int lcid);
// The locale number of a language code; 0 when the table has none for it.
int RtfLangFromLanguage(int language);

} // namespace quibo

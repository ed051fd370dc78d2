// The editor's face and language lists.
#include "editor/language_list.h"
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::SetFontFaces(const Vector<int>& faces) {
  // Passed its own fontfaces, the copy is skipped; either way the face list is cleared and
  // refilled with one entry per face, keyed by the face number.
  if (&faces != &fontfaces)
    fontfaces = faces;
  face.ClearList();
  for (int f : fontfaces)
    face.Add(f, Font::GetFaceName(f));
}

void RichEdit::SetupLanguages() {
  Vector<int> codes = text.GetAllLanguages();
  SetupLanguages(codes);
}

void RichEdit::SetupLanguages(Vector<int>& codes) {
  language.ClearList();
  for (const auto& [code, name] : LanguageListEntries(codes))
    language.Add(code, name);
}

} // namespace quibo

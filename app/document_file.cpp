/*
 * Builds the DocumentFile that follows a Save As: the new name counts as confirmed, what was known
 * of the old file carries over, and plain text and RTF-under-another-name follow the new name.
 */
#include "app/document_file.h"

#include "formats/document_io.h"

namespace quibo {

DocumentFile SavedAs(const DocumentFile& before, const String& path) {
  return {
      .path = path,
      .confirmed = true,
      .text_form = before.text_form,
      .stamp = before.stamp,
      .left_out = before.left_out,
      .left_out_file = before.left_out_file,
      .plain_text_chosen = DocumentKindForFile(path) == DocumentKind::kPlainText,
      .rtf_under_other_name = before.rtf_under_other_name && path == before.path,
      .torn_copies = before.torn_copies,
  };
}

} // namespace quibo

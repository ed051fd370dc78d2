// The file the main window's document belongs to, as one value: its name and what the
// window knows of it. New, Open, Import and Save As each replace the value whole, so nothing
// known of one file stays with the next; Save and the questions before a save change it in
// place.
#pragma once

#include "formats/text_encoding.h"
#include "platform/core/containers.h"
#include "platform/core/file.h"
#include "platform/core/text.h"

#include <optional>

namespace quibo {

struct DocumentFile {
  // Empty at start; a name the program made up after New and Import.
  String path{};
  // False while `path` is a name the program made up (New, Import) or a file that was not
  // read as its name says or not whole: saving onto an existing file of that name asks first.
  bool confirmed = true;
  // How the plain text of the file was encoded and its lines ended; saving as plain text
  // writes the same.
  TextForm text_form{};
  // The file as it was read or last saved; nothing for a name no file was read from.
  std::optional<FileStamp> stamp{};
  // What the document left out of the file it was read from (OpenedDocument::left_out),
  // and that file (for an Import, the source the converter read).
  String left_out{}, left_out_file{};
  // The user chose to save this document as plain text without its formatting (in the
  // question before Save drops it, or a plain-text name in Save As).
  bool plain_text_chosen = false;
  // The file holds RTF under a name of another kind (a ".doc"): saving onto it writes RTF.
  bool rtf_under_other_name = false;
  // What the file held when a copy that a killed save left was restored over it at open,
  // kept until the document is saved to the file.
  Vector<String> torn_copies{};
};

// The file after the document of `before` was saved under `path`, the save having stamped
// `before` with the file it wrote: a name the user chose, written in the text form of
// `before`; a plain-text name is the user's choice of plain text, and RTF under another name
// stays so only on the same name. What the document left out of its source, and the torn
// bytes of an open, are still told and kept.
DocumentFile SavedAs(const DocumentFile& before, const String& path);

} // namespace quibo

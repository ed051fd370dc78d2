// FontFileBytes: a font file's bytes, read-only, shared by the faces opened from it. A
// file is mapped rather than read, so that a face costs the pages of the tables it reads
// (a CJK collection of 20 MB holds many faces, and a page of text uses a few hundred
// glyphs of one), and the faces of one file share the mapping: the font engine's
// FreeType faces and the PDF's embedded fonts alike.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/text.h"

namespace quibo {

class FontFileBytes {
 public:
  // Bytes held in memory.
  explicit FontFileBytes(String bytes);
  ~FontFileBytes();
  FontFileBytes(const FontFileBytes&) = delete;
  FontFileBytes& operator=(const FontFileBytes&) = delete;

  // The file at path mapped, the mapping of it in use when there is one and the file is
  // the same since; null when it cannot be opened or mapped (or is empty).
  static std::shared_ptr<const FontFileBytes> Map(const String& path);

  std::string_view Bytes() const { return bytes_; }
  // False when the mapped file was cut shorter since: reading the pages past its new end
  // would fault. Checked before each pass over the tables, not at every byte.
  bool Intact() const;

 private:
  FontFileBytes() = default;

  String held_;
  int fd_ = -1; // a mapped file
  void* map_ = nullptr;
  std::string_view bytes_;
};

} // namespace quibo

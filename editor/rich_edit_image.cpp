// "Insert image from file..": a picture file chosen in the editor's image dialog goes in
// at the cursor as one object, as if pasted.
#include "editor/image_file.h"
#include "editor/rich_edit.h"
#include "platform/core/file.h"
#include "platform/core/printf_format.h"
#include "platform/core/translate.h"
#include "platform/codecs/image_codecs.h"
#include "platform/draw/svg.h"
#include "platform/gui/prompt.h"
#include "richtext/model/object_kind_util.h"
#include "richtext/model/object_kinds.h"

#include <algorithm>
#include <filesystem>

namespace quibo {

namespace {

// The format a picture file's object is pasted as (the paste filter sees it).
constexpr const char* kRawImageFormat = "image/raw";

bool IsTooLarge(const String& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path.c_str(), ec);
  return !ec && size >= std::uintmax_t(kImageFileLimit); // an unreadable size counts as small
}

} // namespace

void RichEdit::InsertImage() {
  if (IsReadOnly() || !imagefiles.ExecuteOpen(t_("Open image from file")))
    return;
  const String path = imagefiles.Get();
  if (IsTooLarge(path)) {
    Exclamation(t_("Image is too large!"));
    return;
  }
  const std::optional<String> bytes = ReadImageFile(path);
  const bool svg = bytes && IsSvgText(*bytes);
  const std::unique_ptr<StreamRaster> raster =
      bytes && !svg ? StreamRaster::OpenWithAnyDecoder(*bytes) : nullptr;
  if (raster && !IsObjectImageSizeAllowed(raster->GetSize())) {
    // Its header alone says it is over the object limit: it is never decoded.
    Exclamation(t_("Image is too large!"));
    return;
  }
  if (!bytes || (!svg && !raster)) {
    // The path goes between \1 marks: shown as it stands, never read as QTF.
    String shown = DisplayFileName(path);
    std::replace(shown.begin(), shown.end(), '\1', '?');
    Exclamation(Format(FormatText::Translated("Unsupported image format in file [* \1%s\1]."), shown));
    return;
  }
  PasteInsert(ObjectDocument(CreateRawImageObject(*bytes, 0, 0)), kRawImageFormat);
}

} // namespace quibo

// The "image" kind: an image held as the platform's compact image string. Its sizes come
// from the string's header without decoding; the clipboard goes through hooks that the
// control toolkit installs (SetRichImageClipHooks), so the model needs no GUI.
#pragma once

#include "richtext/model/object.h"

namespace quibo {

class RichImage : public RichObjectType {
 public:
  String GetTypeName(const Value& data) const override;
  bool Accept(PasteClip& clip) override;
  Value ReadClip(PasteClip& clip) override;
  String GetClipFormats() const override;
  String GetClip(const Value& data, const String& format) const override;
  Size GetPhysicalSizeNoContext(const Value& data) const override;
  Size GetPixelSizeNoContext(const Value& data) const override;
  void Paint(const Value& data, Draw& w, Size sz, void* context) const override;
  Image ToImage(int64 serial, const Value& data, Size sz, void* context) const override;

  static RichImage& Instance();
};

} // namespace quibo

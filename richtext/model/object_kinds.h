// The built-in object kinds ("Drawing", "PING", "image", "PNG", "rawimage", "iml") and
// the factories that make objects from images and image files. Every payload is file
// data: the kinds check what they read, and data they cannot decode behaves as a picture
// that no decoder accepts.
#pragma once

#include <functional>

#include "platform/core/text.h"
#include "platform/draw/image.h"
#include "richtext/model/object.h"

namespace quibo {

// A "PING" object holding the image as 32-bit PNG bytes, at its default size within
// 3967 x 3967 dots, or at size when size.cx is not Null. An empty image gives an object
// with Null data.
RichObject CreatePNGObject(const Image& image, Size size);
// A "rawimage" object holding the image file bytes as they are, placed from its pixel
// size: fitted into cx x cy when either is non-zero, at most 2000 dots on its longer side.
RichObject CreateRawImageObject(const String& bytes, int cx = 0, int cy = 0);

// The clipboard hooks of the "image" kind, installed by the control toolkit.
using RichImageAcceptHook = std::function<bool(PasteClip& clip)>;
using RichImageReadHook = std::function<Image(PasteClip& clip)>;
using RichImageFormatsHook = std::function<String()>;
using RichImageClipHook = std::function<String(const Image& img, const String& format)>;
void SetRichImageClipHooks(RichImageAcceptHook accept, RichImageReadHook read, RichImageFormatsHook formats,
                           RichImageClipHook get_clip);

// Registers the kinds in the package's start-up order (called by the package start-up).
void RegisterDrawingObjectKinds(); // "Drawing", "PING"
void RegisterImageObjectKinds();   // "image", "PNG", "rawimage", "iml"

} // namespace quibo

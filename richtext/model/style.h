// Named paragraph styles. Every paragraph names its style by id and is packed
// relative to that style's format; GetStyle answers the built-in default style for an
// id that a document does not hold.
#pragma once

#include "platform/core/containers.h"
#include "platform/core/text.h"
#include "platform/core/uuid.h"
#include "richtext/model/char_para_format.h"

namespace quibo {

struct RichStyle {
  RichParaFormat format; // format.style holds the style's own id
  String name;
  Uuid next; // style of the paragraph that follows one of this style

  // The id of the default style: the all-zero id.
  static Uuid GetDefaultId() { return Uuid(); }

  bool operator==(const RichStyle&) const = default;
};

// A document's styles by id, in order of insertion; styles keep their addresses while
// others are added.
using RichStyles = ArrayMap<Uuid, RichStyle>;

// The style stored under id, or the built-in default style (default format, empty
// name, Null next) when styles does not hold id.
const RichStyle& GetStyle(const RichStyles& styles, const Uuid& id);
// The built-in default style itself.
const RichStyle& GetDefaultRichStyle();

} // namespace quibo

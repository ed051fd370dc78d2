#include "richtext/model/style.h"

namespace quibo {

const RichStyle& GetDefaultRichStyle() {
  // Made once, thread-safely, and never changed afterwards.
  static const RichStyle style;
  return style;
}

const RichStyle& GetStyle(const RichStyles& styles, const Uuid& id) {
  int i = styles.Find(id);
  return i >= 0 ? styles[i] : GetDefaultRichStyle();
}

} // namespace quibo

// The one-line text dialog: a label, a field and OK / Cancel (layout ids "text", "ok",
// "cancel"). True on OK, with the text in `text`.
#pragma once

#include "platform/core/text.h"

#include <functional>

namespace quibo {

bool EditText(String& text, const String& title, const String& label,
              std::function<int(int)> filter = nullptr, int maxlen = 0);

} // namespace quibo

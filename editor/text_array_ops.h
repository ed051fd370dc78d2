// TextArrayOps: a text seen as an array of characters, for word and text searches that
// work on any control holding text. Stand-in of the editor until the GUI floor provides
// the shared interface; then this header goes and the editor uses that one.
#pragma once

#include "platform/core/text.h"

namespace quibo {

class TextArrayOps {
 public:
  virtual ~TextArrayOps() = default;
  virtual int64 GetTotal() const = 0;
  virtual int GetCharAt(int64 pos) const = 0;
};

} // namespace quibo

// Helpers of the model for requests that name something that is not there (a part, a
// cell or a table number out of range, from a file, an undo record or a stale editor
// state): such a request gets a detached object instead of a reference into the
// document, so it reads an empty value and its writes are lost, never out of bounds.
#pragma once

#include "platform/core/text.h"

#include <climits>

namespace quibo {

// A fresh detached object of the calling thread; each call resets it.
template <class T>
T& DetachedScratch() {
  thread_local T scratch;
  scratch = T();
  return scratch;
}

// A shared empty value for read-only requests.
template <class T>
const T& DetachedEmpty() {
  static const T empty;
  return empty;
}

inline int ClampToInt(int64 v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v); }

} // namespace quibo

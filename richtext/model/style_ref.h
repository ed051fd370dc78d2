// StyleRef: a paragraph's style id in four bytes. A text may hold a million paragraphs
// over a handful of styles: each holds the number of its id in a process-wide table of
// the ids ever stored, which only grows (by the styles of the documents opened).
#pragma once

#include <cstdint>

#include "platform/core/uuid.h"

namespace quibo {

class StyleRef {
 public:
  StyleRef() = default; // the null id
  explicit StyleRef(const Uuid& id) : number(Number(id)) {}
  StyleRef& operator=(const Uuid& id) {
    number = Number(id);
    return *this;
  }

  const Uuid& Get() const { return IdOf(number); }
  operator const Uuid&() const { return Get(); }
  friend bool operator==(const StyleRef& a, const StyleRef& b) { return a.number == b.number; }

 private:
  // The id's number, given it on its first store; any thread may call these.
  static std::uint32_t Number(const Uuid& id);
  static const Uuid& IdOf(std::uint32_t number);

  std::uint32_t number = 0;
};

} // namespace quibo

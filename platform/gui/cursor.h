// The pointer shape a control asks for in CursorImage.
#pragma once

namespace quibo {

class Cursor {
 public:
  enum Kind { ARROW, IBEAM, HAND, SIZE_HORZ, SIZE_VERT, SIZE_BOTTOM_RIGHT, WAIT, CROSS, MOVE };
  constexpr Cursor() = default;
  constexpr Cursor(Kind k) : kind_(k) {}
  static constexpr Cursor Arrow() { return ARROW; }
  static constexpr Cursor IBeam() { return IBEAM; }
  static constexpr Cursor Hand() { return HAND; }
  static constexpr Cursor SizeHorz() { return SIZE_HORZ; }
  static constexpr Cursor SizeVert() { return SIZE_VERT; }
  static constexpr Cursor SizeBottomRight() { return SIZE_BOTTOM_RIGHT; }
  constexpr Kind GetKind() const { return kind_; }
  friend constexpr bool operator==(Cursor a, Cursor b) = default;
  // The freedesktop name of the shape (for GDK).
  const char* GetName() const;

 private:
  Kind kind_ = ARROW;
};

} // namespace quibo

// Drawing: a recorded sequence of drawing operations with the size it was recorded
// at; replayed scaled into any rectangle of any target (DrawDrawing). Recorded by
// DrawingDraw (drawing_draw.h). It has a versioned serialised form of our own whose
// reader checks every length and count; damaged data gives an empty drawing.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/core/stream.h"
#include "platform/core/text.h"
#include "platform/core/value.h"
#include "platform/draw/geometry.h"
#include "platform/draw/image.h"

namespace quibo {

class Draw;

class Drawing {
 public:
  Drawing() = default;
  Drawing(const Drawing&) = default;
  Drawing& operator=(const Drawing&) = default;
  Drawing(Drawing&& b) noexcept { *this = std::move(b); }
  Drawing& operator=(Drawing&& b) noexcept;

  // The size the operations were recorded in; replaying maps it onto the target rectangle.
  Size GetSize() const { return size_; }
  void SetSize(Size sz) { size_ = sz; }
  // No operations recorded.
  bool IsEmpty() const { return ops_.empty(); }
  // Bytes it holds: its operations and its images' pixels.
  std::size_t GetByteSize() const;
  bool IsNullInstance() const { return IsEmpty(); }
  void Clear() { *this = Drawing(); }
  bool operator==(const Drawing& b) const;

  // The serialised form (see drawing.cpp for the layout).
  String Serialize() const;
  // Reads a serialised form from the start of data. On damage (wrong magic or version,
  // a length or count that runs past the data, an unknown operation) the result is an
  // empty drawing and *ok is false. *used receives the bytes taken.
  static Drawing Deserialize(std::string_view data, bool* ok = nullptr, std::size_t* used = nullptr);

  // Raw parts, for the recorder and the replayer.
  const String& GetOps() const { return ops_; }
  const std::vector<Image>& GetImages() const { return images_; }
  String& Ops() { return ops_; }
  std::vector<Image>& Images() { return images_; }

 private:
  Size size_;
  String ops_;
  std::vector<Image> images_;
};

inline bool IsNull(const Drawing& d) { return d.IsEmpty(); }
QUIBO_VALUE_TYPE(Drawing, "Drawing")

// The serialised form written to and read from a stream (for records that hold a drawing
// among other fields). Loading a damaged form sets the stream's error flag (and throws in
// checking mode, as every stream fault does) and gives an empty drawing.
void StoreDrawing(Stream& s, const Drawing& d);
Drawing LoadDrawing(Stream& s);

// Replays the drawing scaled from its own size into r. Operations that the stream
// holds damaged are skipped to the end (the stream was checked when read). Text is drawn
// at most kMaxDrawingTextHeight high (either sign) and wide, and at most four times the
// larger side of r: no page shows larger glyphs, and rendering huge ones from a damaged
// drawing costs time and memory for nothing.
void ReplayDrawing(Draw& w, const Rect& r, const Drawing& drawing);
constexpr int kMaxDrawingTextHeight = 4000;

} // namespace quibo

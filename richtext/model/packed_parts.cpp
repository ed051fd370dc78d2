/*
 * Packs a paragraph's parts block by block as they arrive, each block leaving out the change of
 * format before its first part. first_ and last_ hold the formats at either end. MoveInto uses
 * them to write the one leading change against whatever precedes the parts, and to hand back the
 * format the bytes end in. objects_ is kept in part order, and Prepend puts the new part's objects
 * in front.
 */
#include "richtext/model/packed_parts.h"

#include "richtext/model/para_pack.h"

namespace quibo {

void RichPackedParts::Append(const Array<RichPara::Part>& parts, const RichPara::CharFormat& base) {
  if (parts.IsEmpty())
    return;
  if (IsEmpty()) {
    // Only the first call sets base_; the base passed to later calls is not used.
    base_ = base;
    first_ = parts[0].format;
    last_ = first_;
  }
  String block;
  std::size_t estimate = 0;
  for (const RichPara::Part& p : parts) {
    // Only a reserve estimate: the spare capacity is dropped after packing.
    estimate += p.text.size() + 8;
    length_ += p.GetLength();
    index_entries_ = index_entries_ || !p.format.indexentry.empty();
  }
  block.reserve(estimate);
  // The change from the format before: none for the first part of all (MoveInto writes
  // it), none either when the parts continue a run of the last part's format.
  RichPara::PackParts(block, base_, parts, last_, objects_);
  block.shrink_to_fit();
  blocks_.push_back(std::move(block));
  parts_ += parts.GetCount();
}

void RichPackedParts::Prepend(const RichPara::Part& part, const RichPara::CharFormat& base) {
  Array<RichPara::Part> one;
  one.Add(part);
  if (IsEmpty()) {
    Append(one, base);
    return;
  }
  // prev starts at the part's own format, so no change of format is written before it, as for the
  // first part of every block.
  RichPara::CharFormat prev = part.format;
  String block;
  Array<RichObject> objects;
  RichPara::PackParts(block, base_, one, prev, objects);
  // Then the change from this part to the old first part, which the old blocks leave out.
  RichPara::EncodeCharFormat(block, prev, first_, base_);
  first_ = part.format;
  blocks_.insert(blocks_.begin(), std::move(block));
  // The new part's objects go before the old ones, keeping the objects in part order.
  for (int i = 0; i < objects_.GetCount(); i++)
    objects.Add(std::move(objects_[i]));
  objects_ = std::move(objects);
  length_ += part.GetLength();
  index_entries_ = index_entries_ || !part.format.indexentry.empty();
  parts_++;
}

std::size_t RichPackedParts::GetByteCount() const {
  std::size_t n = 0;
  for (const String& b : blocks_)
    n += b.size();
  return n;
}

void RichPackedParts::MoveInto(String& out, RichPara::CharFormat& prev, Array<RichObject>& objects) {
  if (IsEmpty())
    return;
  RichPara::EncodeCharFormat(out, prev, first_, base_);
  for (String& b : blocks_) {
    out.append(b);
    // Each block's memory is released once it is copied, so the bytes are never held twice in
    // full.
    String().swap(b);
  }
  prev = last_;
  for (int i = 0; i < objects_.GetCount(); i++)
    objects.Add(std::move(objects_[i]));
  *this = RichPackedParts();
}

Array<RichPara::Part> RichPackedParts::Unpack() {
  String bytes;
  RichPara::CharFormat prev = base_;
  // base_ is copied before MoveInto, which resets this object.
  const RichPara::CharFormat base = base_;
  Array<RichObject> objects;
  MoveInto(bytes, prev, objects);
  Array<RichPara::Part> parts;
  RichParaReader in(bytes);
  int objindex = 0;
  RichPara::CharFormat cf = base;
  RichPara::UnpackParts(in, base, parts, objects, objindex, cf);
  return parts;
}

} // namespace quibo

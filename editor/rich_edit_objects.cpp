// Objects the control makes or replaces: a new one from its kind's creation dialog, and
// one replaced in place with its frame shown again.
#include "editor/rich_edit.h"

namespace quibo {

namespace {

// A new object may be as large as this (dots) on each side.
constexpr int kNewObjectMaxSize = 3967;

} // namespace

void RichEdit::ReplaceObject(const RichObject& obj) {
  core.ReplaceObject(obj);
  view_.FrameSelectedObject();
}

void RichEdit::InsertNewObject(int kind) {
  const RichObject::TypeMapType& kinds = RichObject::TypeMap();
  if (kind < 0 || kind >= kinds.GetCount())
    return;
  RichObject object(kinds[kind], Value(), Size(kNewObjectMaxSize, kNewObjectMaxSize));
  RichObject copy = object;
  object.GetType().DefaultAction(copy, nullptr);
  if (copy.GetSerialId() == object.GetSerialId())
    return;
  core.InsertObject(copy);
}

} // namespace quibo

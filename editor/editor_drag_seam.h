// A test seam for drags out of an editor, until the platform has its own: while a target
// is set, an editor's drag does not go to GTK but drops its selection data onto that
// control at that point, asking first (query) and then dropping, as a real drag would.
#pragma once

#include "platform/draw/geometry.h"

namespace quibo {

class Ctrl;

// Null target: real drags again.
void SetEditorDragTarget(Ctrl* target, Point p);

} // namespace quibo

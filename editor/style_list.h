// The document's styles as the style lists show them: sorted by name, case folded.
#pragma once

#include "platform/core/containers.h"
#include "platform/core/uuid.h"
#include "richtext/model/style.h"

namespace quibo {

// Sorts names with CompareNoCase; each id moves with its name.
void SortStringsWithUuids(Vector<String>& names, Vector<Uuid>& ids);

// The ids of styles, in the order of their names.
struct SortedStyles {
  Vector<String> names;
  Vector<Uuid> ids;
};
SortedStyles SortStyles(const RichStyles& styles);

} // namespace quibo

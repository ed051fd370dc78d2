// The layout's cache of the context at each part's start.
#include "richtext/layout/page.h"
#include "richtext/model/txt.h"

namespace quibo {

struct RichTxt::LayoutStarts {};

void RichTxt::LayoutStartsDeleter::operator()(LayoutStarts* p) const { delete p; }

} // namespace quibo

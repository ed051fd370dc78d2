// The style list of the tool bar: the document's styles sorted by name (ToolBarControls
// fills the list with them), and the chosen style applied to the paragraphs of the selection.
#include "editor/style_list.h"

#include "editor/rich_edit.h"

#include <algorithm>
#include <numeric>

namespace quibo {

void SortStringsWithUuids(Vector<String>& names, Vector<Uuid>& ids) {
  Vector<size_t> order(names.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return CompareNoCase(names[a], names[b]) < 0; });
  Vector<String> n;
  Vector<Uuid> i;
  for (size_t k : order) {
    n.push_back(std::move(names[k]));
    i.push_back(ids[k]);
  }
  names = std::move(n);
  ids = std::move(i);
}

SortedStyles SortStyles(const RichStyles& styles) {
  SortedStyles r;
  for (int i = 0; i < styles.GetCount(); i++) {
    r.ids.push_back(styles.GetKey(i));
    r.names.push_back(styles[i].name);
  }
  SortStringsWithUuids(r.names, r.ids);
  return r;
}

void RichEdit::ApplyChosenStyle() {
  core.ApplyChosenStyle();
  SetFocus();
}

} // namespace quibo

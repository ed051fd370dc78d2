// The ruler's tab menu: the kind of a new stop, or a hit stop's kind, fill or removal.
#include "editor/core/ruler_markers.h"
#include "editor/rich_edit.h"
#include "editor/rich_edit_icons.h"
#include "platform/core/translate.h"
#include "platform/gui/widgets/bar.h"

namespace quibo {

void RichEdit::RunRulerTabMenu(int tab, int clickpos) {
  // A read-only editor shows no menu.
  if (IsReadOnly())
    return;
  // A stop index outside the format's list counts as a press on empty ruler, which offers only the
  // three kinds.
  const bool hit = tab >= 0 && std::size_t(tab) < core.GetFormatInfo().tabs.size();
  int align = 0;
  int fill = 0;
  bool fill_chosen = false;
  MenuBar::Execute([&](Bar& bar) {
    bar.Add(t_("Left"), RichEditImg::LeftTab(), [&] { align = RICH_ALIGN_LEFT; });
    bar.Add(t_("Right"), RichEditImg::RightTab(), [&] { align = RICH_ALIGN_RIGHT; });
    bar.Add(t_("Center"), RichEditImg::CenterTab(), [&] { align = RICH_ALIGN_CENTER; });
    if (!hit)
      return;
    static const char* const kFills[] = {"No fill", "Fill with ....", "Fill with ----", "Fill with __"};
    const int current = core.GetFormatInfo().tabs[tab].fillchar;
    bar.Separator();
    for (int f = 0; f < int(std::size(kFills)); f++)
      bar.Add(t_(kFills[f]),
              [&, f] {
                fill = f;
                fill_chosen = true;
              })
          .Radio(current == f);
    bar.Separator();
    bar.Add(t_("Remove"), [&] {
      // Fill -1 marks removal; it goes to SetRulerTab with alignment 0.
      fill = -1;
      fill_chosen = true;
    });
  });
  if (align) {
    if (!BeginRulerEdit())
      return;
    if (!hit) {
      AddTabAt(clickpos, align);
      return;
    }
    // A new kind keeps the stop's current fill.
    SetRulerTab(tab, align, core.GetFormatInfo().tabs[tab].fillchar);
  } else if (hit && fill_chosen) {
    if (!BeginRulerEdit())
      return;
    SetRulerTab(tab, 0, fill);
  }
  // When nothing was chosen this still runs; only a refused BeginRulerEdit returns before it.
  Finish();
  UpdateFormatInfo();
}

} // namespace quibo

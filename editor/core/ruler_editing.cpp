// Paragraph editing through the ruler, the core's: margins, indent and tab stops changed
// by marker index and position. The ruler's event handlers call these; a read-only core
// refuses them all, and indexes that no longer match the record are ignored.
#include "editor/core/edit_core.h"
#include "editor/core/ruler_markers.h"

#include <algorithm>

namespace quibo {

namespace {

using FI = RichText::FormatInfo;

} // namespace

bool EditCore::BeginRulerEdit() {
  if (IsReadOnly())
    return false;
  NextUndo();
  SaveFormat();
  return true;
}

void EditCore::AddTabAt(int pos, int align) {
  if (IsReadOnly() || pos < 0 || pos >= GetRulerTextWidth() || formatinfo.tabs.size() > kMaxRulerTabs)
    return;
  formatinfo.tabs.push_back(RichTab{pos, static_cast<std::uint8_t>(align), 0});
  ApplyParaFormat(FI::TABS);
  Finish();
  UpdateFormatInfo();
}

bool EditCore::MoveRulerMarker(int marker, int pos) {
  if (IsReadOnly() || marker < 0)
    return false;
  const int w = GetRulerTextWidth();
  switch (marker) {
    case 0:
      if (IsNull(pos))
        return false;
      formatinfo.lm = pos;
      ApplyParaFormat(FI::LM);
      break;
    case 1:
      if (IsNull(pos))
        return false;
      formatinfo.rm = w - pos;
      ApplyParaFormat(FI::RM);
      break;
    case 2:
      if (IsNull(pos))
        return false;
      formatinfo.indent = pos - formatinfo.lm;
      ApplyParaFormat(FI::INDENT);
      break;
    default: {
      const std::size_t tab = std::size_t(marker - kFirstTabMarker);
      if (tab >= formatinfo.tabs.size())
        return false;
      // A Null position drops the stop from the text; the record keeps it, so that it
      // comes back when the pointer returns during the same drag.
      formatinfo.tabs[tab].pos = pos;
      ApplyParaFormat(FI::TABS);
    }
  }
  Finish();
  return true;
}

bool EditCore::SetRulerTab(int tab, int align, int fill) {
  if (IsReadOnly() || tab < 0 || std::size_t(tab) >= formatinfo.tabs.size())
    return false;
  RichTab& t = formatinfo.tabs[tab];
  if (fill < 0)
    t.pos = Null;
  else {
    if (align > 0)
      t.align = static_cast<std::uint8_t>(align);
    t.fillchar = static_cast<std::uint8_t>(fill);
  }
  ApplyParaFormat(FI::TABS);
  return true;
}

} // namespace quibo

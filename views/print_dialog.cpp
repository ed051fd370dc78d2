#include "views/print_dialog.h"

#include "platform/print/printer_job.h"
#include "richtext/layout/print.h"
#include "richtext/model/richtext.h"

#include <algorithm>

namespace quibo {

namespace {

// Room around a text area that is not on a page of the document's own, for the
// page-number line under it.
constexpr int kRoomAroundText = 200;

} // namespace

bool PrintWithDialog(const RichText& text, const Rect& page, int current, const String& name) {
  PrinterJob job(name);
  const PageSetup setup = DocumentPage(text);
  const bool own_page = page.GetSize() == setup.TextSize();
  job.MinMaxPage(0, std::max(LastPage(text, page), 0))
      .Landscape(page.Width() > page.Height())
      .CurrentPage(current)
      .DocumentPage(own_page ? setup.paper : page.GetSize() + Size(2 * kRoomAroundText, 2 * kRoomAroundText),
                    own_page);
  if (!job.Execute())
    return false;
  PrintPages(job.GetDraw(), text, page, job.GetPages());
  // The job reports a failure of the printing system itself; the answer says it too.
  return job.End();
}

bool RichText::PrintWithDialog(const Rect& page, int current, const String& name) const {
  return ::quibo::PrintWithDialog(*this, page, current, name);
}

} // namespace quibo

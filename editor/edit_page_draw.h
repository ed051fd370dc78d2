// EditPageDraw: the page target through which the layout paints the editor's pages. The
// layout asks for page n and paints in page coordinates; this target moves the origin to
// where page n lies in the view's strip (and clips to it, unless the page is endless).
//
// It keeps two drawing states open at all times (opened on construction, replaced at
// every page switch, closed by Close or the destructor), so the target's state stack
// is balanced however many pages are painted.
#pragma once

#include "richtext/layout/page.h"

namespace quibo {

class EditPageDraw : public PageDraw {
 public:
  // x: column left; y: origin of the strip (minus the scroll position); cx: column
  // width; page_cy: page height in pixels, INT_MAX for the endless page.
  EditPageDraw(Draw& w, int x, int y, int cx, int page_cy);
  ~EditPageDraw() override;
  EditPageDraw(const EditPageDraw&) = delete;
  EditPageDraw& operator=(const EditPageDraw&) = delete;

  Draw& Page(int page) override;
  // Ends the two open states; painting through the target is over.
  void Close();

 private:
  Draw& w_;
  int page_ = -1;
  int x_, y_, cx_, page_cy_;
  bool open_ = true;
};

} // namespace quibo

// Checks that GTK's widgets of a laid-out dialog fit the widths the layout gives them: a
// widget asking for more than its cell is cut off or spills over its neighbour.
#pragma once

#include "platform/gui/ctrl.h"
#include "platform/gui/widgets/switch_ctrl.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <vector>

namespace quibo::test {

inline void ExpectControlsFitTheirCells(Ctrl& parent) {
  for (Ctrl* c : parent.GetChildren()) {
    if (!c->IsShown())
      continue;
    int min_width = 0; // the control's box: its widget and its frames
    gtk_widget_get_preferred_width(c->GetBox(), &min_width, nullptr);
    EXPECT_LE(min_width, c->GetRect().Width()) << "control " << c->GetLayoutId();
    ExpectControlsFitTheirCells(*c);
  }
}

// The push buttons and fields, whose sizes the platform's compact style sets, fit their
// cells in width and height.
inline void ExpectButtonsAndFieldsFitTheirCells(Ctrl& parent) {
  for (Ctrl* c : parent.GetChildren()) {
    GtkWidget* w = c->GetWidget();
    if (!c->IsShown() || !w)
      continue;
    const bool push_button = GTK_IS_BUTTON(w) && !GTK_IS_TOGGLE_BUTTON(w);
    if (push_button || GTK_IS_ENTRY(w)) {
      int min_width = 0, min_height = 0;
      gtk_widget_get_preferred_width(w, &min_width, nullptr);
      gtk_widget_get_preferred_height(w, &min_height, nullptr);
      // The widget gets the view: the cell without the control's frames (spin buttons).
      EXPECT_LE(min_width, c->GetView().Width()) << "control " << c->GetLayoutId();
      EXPECT_LE(min_height, c->GetView().Height()) << "control " << c->GetLayoutId();
    }
    ExpectButtonsAndFieldsFitTheirCells(*c);
  }
}

// The texts of labels, check boxes and options are not cut: GTK's natural width of each
// (its whole text, with the indicator of a check box or option) fits the cell's width.
inline void ExpectTextsFitTheirCells(Ctrl& parent) {
  for (Ctrl* c : parent.GetChildren()) {
    GtkWidget* w = c->GetWidget();
    if (!c->IsShown() || !w)
      continue;
    if (GTK_IS_LABEL(w) || GTK_IS_CHECK_BUTTON(w) || dynamic_cast<Switch*>(c)) {
      int natural_width = 0;
      gtk_widget_get_preferred_width(w, nullptr, &natural_width);
      EXPECT_LE(natural_width, c->GetRect().Width()) << "text of " << c->GetLayoutId();
    }
    ExpectTextsFitTheirCells(*c);
  }
}

// Sibling controls with these ids do not overlap.
inline void ExpectNoOverlap(Ctrl& dialog, std::initializer_list<const char*> ids) {
  const std::vector<const char*> list(ids);
  for (size_t i = 0; i < list.size(); i++)
    for (size_t j = i + 1; j < list.size(); j++) {
      Ctrl* a = dialog.FindById(list[i]);
      Ctrl* b = dialog.FindById(list[j]);
      ASSERT_TRUE(a && b);
      const Rect ra = a->GetRect(), rb = b->GetRect();
      const bool overlap =
          ra.left < rb.right && rb.left < ra.right && ra.top < rb.bottom && rb.top < ra.bottom;
      EXPECT_FALSE(overlap) << list[i] << " and " << list[j];
    }
}

} // namespace quibo::test

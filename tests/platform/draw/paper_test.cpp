/*
 * Checks that paper names map to sizes in millimetres and in dots, whatever their case and in the
 * long "iso_a5_148x210mm" style too, with names not known, "A6" and the empty name among them,
 * giving Size(0, 0).
 */
#include "platform/draw/paper.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(Paper, SizesByNameCaseIgnored) {
  struct Case {
    const char* name;
    Size mm;
  } cases[] = {
      {"A4", Size(210, 297)},
      {"a4", Size(210, 297)},
      {"LETTER", Size(216, 279)},
      {"Legal", Size(216, 356)},
      {"iso_a5_148x210mm", Size(148, 210)},
      {"na_letter_8.5x11in", Size(216, 279)},
      {"A6", Size(0, 0)},
      {"", Size(0, 0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PaperSizeMM(c.name), c.mm) << c.name;
}

// In dots the papers measured in inches are exact: Letter is 612 x 792 points.
TEST(Paper, SizesInDots) {
  // At 600 dots an inch, Letter's 8.5 x 11 inches make exactly 5100 x 6600, while A4's 210 x 297
  // mm make 4960.6 x 7015.7 and round to 4961 x 7016.
  struct Case {
    const char* name;
    Size dots;
  } cases[] = {
      {"Letter", Size(5100, 6600)}, {"na_letter_8.5x11in", Size(5100, 6600)},
      {"Legal", Size(5100, 8400)},  {"A4", Size(4961, 7016)},
      {"A5", Size(3496, 4961)},     {"A6", Size(0, 0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PaperSizeDots(c.name), c.dots) << c.name;
}

// Either answer passes, since the locale decides it, but the name must be one PaperSizeMM knows.
TEST(Paper, TheLocalesPaperIsLetterOrA4) {
  String name = LocalePaperName();
  EXPECT_TRUE(name == "A4" || name == "Letter") << name;
  EXPECT_FALSE(PaperSizeMM(name).IsEmpty());
}

} // namespace
} // namespace quibo

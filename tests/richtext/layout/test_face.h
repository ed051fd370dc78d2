// The fixture of the layout tests that count in whole lines and characters: the test
// face makes every line 100 dots high (ascent 80) and every character 50 dots wide,
// and the page is 1000 x 1000 dots: ten lines of twenty characters.
#pragma once

#include <gtest/gtest.h>

#include "platform/draw/font.h"
#include "platform/draw/geometry.h"

namespace quibo::test {

class TestFaceTest : public ::testing::Test {
 protected:
  void SetUp() override { UseTestFontMetrics(true); }
  void TearDown() override { UseTestFontMetrics(false); }
  const Rect page = Rect(0, 0, 1000, 1000);
};

} // namespace quibo::test

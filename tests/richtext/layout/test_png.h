// Writing images of the painting tests to the test output folder, to look at.
#pragma once

#include <string>

#include "platform/draw/image.h"

namespace quibo::test {

// Writes img as an RGBA PNG named name into QUIBO_TEST_OUT; returns the path ("" on
// failure).
std::string SavePng(const std::string& name, const Image& img);

} // namespace quibo::test

// Helpers of the drawing tests: running a tool with an argument vector, pixel probes
// and writing images to look at when a test fails.
#pragma once

#include <string>
#include <vector>

#include "platform/draw/image.h"

namespace quibo::test {

// Runs argv[0] with the arguments (no shell), feeding nothing on stdin; returns its
// standard output, and the exit status in *status (-1 when it could not run).
std::string RunProgram(const std::vector<std::string>& argv, int* status = nullptr);

// Writes data to a file in the test output folder; returns the path. A PDF must pass
// `qpdf --check` (warnings included).
std::string WriteOutput(const std::string& name, const std::string& data);
// Writes the image as PNG into the test output folder; returns the path.
std::string SaveImage(const std::string& name, const Image& img);

// Bounding box of the pixels whose colour differs from bg by more than tolerance in
// some channel (alpha included); empty when none.
Rect InkBox(const Image& img, RGBA bg, int tolerance = 64);

std::string ReadFile(const std::string& path);

// A word of `pdftotext -bbox`: its text and box in points.
struct PdfWord {
  std::string text;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};
// The words on one page of a PDF file.
std::vector<PdfWord> PdfWords(const std::string& path, int page = 1);
// One page of a PDF file rendered at dpi by pdftoppm, or by pdftocairo (which, as most
// readers, does not widen a fill thinner than a pixel); empty when it does not render.
Image RenderPdfPage(const std::string& path, int page, int dpi, const std::string& renderer = "pdftoppm");
// The words of the page that copy out but do not show: no ink inside their box on the
// rendered page. Empty when every word shows (and the page has words).
std::vector<std::string> WordsWithoutInk(const std::string& path, int page = 1);

} // namespace quibo::test

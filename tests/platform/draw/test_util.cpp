/*
 * Runs external tools for the drawing tests and reads back what they produce. RunProgram forks a
 * command and returns its piped output. The PDF helpers build on it: each written PDF is checked
 * with qpdf, word boxes come from pdftotext, and page images come from pdftoppm or another
 * renderer. InkBox finds the pixels that differ from a background, and WordsWithoutInk combines
 * word boxes with a rendered page.
 */
#include "tests/platform/draw/test_util.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/draw/cairo_draw.h"
#include "platform/codecs/image_codecs.h"

namespace quibo::test {

std::string RunProgram(const std::vector<std::string>& argv, int* status) {
  // Set first, so that every early return reports -1.
  if (status)
    *status = -1;
  int fds[2];
  if (argv.empty() || pipe(fds) != 0)
    return {};
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  // In the child, the pipe's write end becomes stdout and both originals are closed. Stdin and
  // stderr go to /dev/null, so the tool neither waits for input nor writes into the test log.
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 2);
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execvp searches PATH and returns only on failure; _exit then skips the test process's atexit
    // handlers.
    execvp(args[0], args.data());
    _exit(127);
  }
  // The parent must close its write end, or read never sees end of file. Output is read fully
  // before waitpid, so a tool that fills the pipe cannot stall.
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0)
    out.append(buf, size_t(n));
  close(fds[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  // A tool killed by a signal reports -1.
  if (status)
    *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

std::string WriteOutput(const std::string& name, const std::string& data) {
  // When the folder already exists mkdir fails, and that is ignored.
  mkdir(QUIBO_TEST_OUT, 0755);
  std::string path = std::string(QUIBO_TEST_OUT) + "/" + name;
  // The temporary stream closes at the end of this statement, so the file is complete before qpdf
  // reads it.
  std::ofstream(path, std::ios::binary) << data;
  // Every PDF the tests write is checked whole by an independent reader.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0) {
    int status = -1;
    std::string report = RunProgram({"qpdf", "--check", path}, &status);
    EXPECT_EQ(status, 0) << name << ": " << report;
  }
  return path;
}

std::string SaveImage(const std::string& name, const Image& img) {
  mkdir(QUIBO_TEST_OUT, 0755);
  std::string path = std::string(QUIBO_TEST_OUT) + "/" + name;
  if (cairo_surface_t* s = ImageToCairoSurface(img)) {
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
  }
  return path;
}

Rect InkBox(const Image& img, RGBA bg, int tolerance) {
  // The box starts inverted so that the first inked pixel sets all four sides; right and bottom
  // are exclusive, so one pixel at (3, 5) gives 3,5 to 4,6.
  Rect box(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
  bool any = false;
  for (int y = 0; y < img.GetHeight(); y++)
    for (int x = 0; x < img.GetWidth(); x++) {
      RGBA p = img[y][x];
      if (std::abs(p.r - bg.r) > tolerance || std::abs(p.g - bg.g) > tolerance ||
          std::abs(p.b - bg.b) > tolerance || std::abs(p.a - bg.a) > tolerance) {
        any = true;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
    }
  return any ? box : Rect();
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<PdfWord> PdfWords(const std::string& path, int page) {
  std::string p = std::to_string(page);
  std::string html = RunProgram({"pdftotext", "-bbox", "-f", p, "-l", p, path, "-"});
  std::vector<PdfWord> out;
  std::size_t at = 0;
  // Each word is cut from "<word " to "</word>"; a missing key reads as 0, and the text is
  // whatever follows the tag's first '>'.
  while ((at = html.find("<word ", at)) != std::string::npos) {
    PdfWord w;
    std::size_t end = html.find("</word>", at);
    std::string tag = html.substr(at, end - at);
    auto num = [&](const char* key) {
      std::size_t k = tag.find(key);
      return k == std::string::npos ? 0.0 : std::stod(tag.substr(k + std::strlen(key)));
    };
    w.x_min = num("xMin=\"");
    w.y_min = num("yMin=\"");
    w.x_max = num("xMax=\"");
    w.y_max = num("yMax=\"");
    w.text = tag.substr(tag.find('>') + 1);
    out.push_back(w);
    at = end;
  }
  return out;
}

Image RenderPdfPage(const std::string& path, int page, int dpi, const std::string& renderer) {
  std::string p = std::to_string(page), out = path + "-page" + p;
  // With -singlefile the tool adds ".png" to out and no page number, which is the name read back.
  RunProgram({renderer, "-r", std::to_string(dpi), "-f", p, "-l", p, "-png", "-singlefile", path, out});
  return StreamRaster::LoadFromString(ReadFile(out + ".png"));
}

std::vector<std::string> WordsWithoutInk(const std::string& path, int page) {
  constexpr int kDpi = 144;
  std::vector<PdfWord> words = PdfWords(path, page);
  Image img = RenderPdfPage(path, page, kDpi);
  // A single message is returned instead of an empty list, so a test that expects no blank words
  // fails here.
  if (words.empty() || img.IsEmpty())
    return {"(no words or no page in " + path + ")"};
  std::vector<std::string> blank;
  // Boxes are in points, so at 144 dpi each is scaled by 2 and widened with floor and ceil: xMin
  // 10.3 and xMax 20.6 give pixels 20 to 42.
  double k = kDpi / 72.0;
  for (const PdfWord& w : words) {
    Rect box(int(std::floor(w.x_min * k)), int(std::floor(w.y_min * k)), int(std::ceil(w.x_max * k)),
             int(std::ceil(w.y_max * k)));
    box = box & Rect(img.GetSize());
    // The box is clipped to the page; a word counts as blank when nothing is left of its box, or
    // when no pixel in it is more than 96 from white.
    if (box.IsEmpty() || InkBox(Crop(img, box), RGBA{255, 255, 255, 255}, 96).IsEmpty())
      blank.push_back(w.text);
  }
  return blank;
}

} // namespace quibo::test

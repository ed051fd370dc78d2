#include "platform/gui/gui_start.h"

#include "platform/gui/ctrl_img.h"
#include "platform/gui/theme.h"
#include "platform/gui/timer.h"

#include <gtk/gtk.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quibo {

namespace {

bool started = false;
bool failed = false;
int loop_level = 0;
double gui_zoom = 1.0;
int screen_zoom_num = 96;
std::function<void(int, int)> screen_zoom_hook;

void ReadThemeMetrics() {
  GdkScreen* screen = gdk_screen_get_default();
  double dpi = screen ? gdk_screen_get_resolution(screen) : -1;
  if (!(dpi > 0))
    dpi = 96;
  screen_zoom_num = static_cast<int>(std::lround(dpi));
  if (screen_zoom_num < 24 || screen_zoom_num > 960)
    screen_zoom_num = 96;
  gui_zoom = 1.0;
  gchar* font_name = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-font-name", &font_name, nullptr);
  if (font_name) {
    PangoFontDescription* fd = pango_font_description_from_string(font_name);
    double size = pango_font_description_get_size(fd) / double(PANGO_SCALE);
    if (pango_font_description_get_size_is_absolute(fd))
      size = size * 72 / dpi;
    if (size >= 4 && size <= 72)
      gui_zoom = size * dpi / (10.0 * 96.0);
    pango_font_description_free(fd);
    g_free(font_name);
  }
}

} // namespace

bool GuiInit() {
  if (started)
    return true;
  if (failed)
    return false;
  if (!gtk_init_check(nullptr, nullptr)) {
    failed = true;
    return false;
  }
  started = true;
  CtrlImg::Register();
  ReadThemeMetrics();
  ReadThemeColors();
  InstallCompactStyle();
  if (screen_zoom_hook)
    screen_zoom_hook(screen_zoom_num, 600);
  return true;
}

void EnsureGui() {
  if (!GuiInit()) {
    std::fprintf(stderr, "quibo: cannot open the display (is DISPLAY set?)\n");
    std::exit(1);
  }
}

bool IsGuiStarted() { return started; }

void ProcessEvents() {
  if (!started)
    return;
  for (int i = 0; i < 100000 && g_main_context_iteration(nullptr, FALSE); ++i) {}
  RunDueTimers();
  for (int i = 0; i < 100000 && g_main_context_iteration(nullptr, FALSE); ++i) {}
}

bool ProcessEventsUntil(const std::function<bool()>& done, int max_ms) {
  gint64 end = g_get_monotonic_time() + gint64(max_ms) * 1000;
  while (!done() && g_get_monotonic_time() < end) {
    ProcessEvents();
    if (!done())
      g_usleep(1000);
  }
  return done();
}

void RunEventLoop(const std::function<bool()>& done) {
  EnsureGui();
  ++loop_level;
  while (!done())
    g_main_context_iteration(nullptr, TRUE);
  --loop_level;
}

int GetEventLoopLevel() { return loop_level; }

void WakeEventLoop() { g_main_context_wakeup(nullptr); }

double GetGuiZoom() { return gui_zoom; }
int Zx(int v) { return static_cast<int>(std::lround(v * gui_zoom)); }
int Zy(int v) { return static_cast<int>(std::lround(v * gui_zoom)); }

void GetStdScreenZoom(int& num, int& den) {
  num = screen_zoom_num;
  den = 600;
}

void SetStdScreenZoomHook(std::function<void(int, int)> hook) {
  screen_zoom_hook = std::move(hook);
  if (started && screen_zoom_hook)
    screen_zoom_hook(screen_zoom_num, 600);
}

int GetWheelLines() { return 3; }

void BeepExclamation() {
  if (GdkDisplay* d = started ? gdk_display_get_default() : nullptr)
    gdk_display_beep(d);
}

} // namespace quibo

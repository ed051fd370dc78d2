#include "platform/gui/gui_start.h"

#include "platform/draw/metafile_svg.h"
#include "platform/gui/ctrl_icons.h"
#include "platform/gui/theme.h"
#include "platform/gui/timer.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quibo {

namespace {

bool started = false;
bool failed = false;
int loop_level = 0;
// Pixels per layout unit: the theme font's, and the one in force (a test may set it).
double theme_zoom_x = 1.0, theme_zoom_y = 1.0;
double zoom_x = 1.0, zoom_y = 1.0;
bool zoom_set_by_test = false;
int screen_zoom_num = 96;
std::function<void(int, int)> screen_zoom_hook;

// The layouts were drawn for a font whose letters a..z, A..Z are this wide on average in
// pixels (an 8-point sans serif at 96 dpi is 6.6); a wider theme font widens the layouts by
// as much, so that their label texts fit their cells.
constexpr double kLayoutLetterWidth = 6.5;
constexpr const char* kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kLetterCount = 52;
// Heights of the layouts' rows were drawn for a 10-point font at 96 dpi.
constexpr double kLayoutFontPoints = 10.0;
constexpr double kStdDpi = 96.0;
constexpr double kMinZoom = 0.5, kMaxZoom = 4.0;

// Average width of the letters in the font, in pixels of the default screen; 0 when unknown.
double AverageLetterWidth(const PangoFontDescription* fd) {
  PangoContext* context = gdk_pango_context_get();
  if (!context)
    return 0;
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, fd);
  pango_layout_set_text(layout, kLetters, -1);
  PangoRectangle logical{};
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  g_object_unref(context);
  return logical.width / double(PANGO_SCALE) / kLetterCount;
}

double ClampZoom(double z) { return z >= kMinZoom && z <= kMaxZoom ? z : 1.0; }

void ReadThemeMetrics() {
  GdkScreen* screen = gdk_screen_get_default();
  double dpi = screen ? gdk_screen_get_resolution(screen) : -1;
  if (!(dpi > 0))
    dpi = kStdDpi;
  screen_zoom_num = static_cast<int>(std::lround(dpi));
  if (screen_zoom_num < 24 || screen_zoom_num > 960)
    screen_zoom_num = static_cast<int>(kStdDpi);
  theme_zoom_x = theme_zoom_y = 1.0;
  gchar* font_name = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-font-name", &font_name, nullptr);
  if (font_name) {
    PangoFontDescription* fd = pango_font_description_from_string(font_name);
    double size = pango_font_description_get_size(fd) / double(PANGO_SCALE);
    if (pango_font_description_get_size_is_absolute(fd))
      size = size * 72 / dpi;
    if (size >= 4 && size <= 72) {
      theme_zoom_y = ClampZoom(size * dpi / (kLayoutFontPoints * kStdDpi));
      const double letter = AverageLetterWidth(fd);
      theme_zoom_x = letter > 0 ? ClampZoom(letter / kLayoutLetterWidth) : theme_zoom_y;
    }
    pango_font_description_free(fd);
    g_free(font_name);
  }
  if (!zoom_set_by_test) {
    zoom_x = theme_zoom_x;
    zoom_y = theme_zoom_y;
  }
}

} // namespace

namespace {

// Called on a converting thread: one repaint of every window is queued on the GUI thread,
// however many pictures end before it runs.
void RepaintWhenPicturesReady() {
  static std::atomic<bool> queued{false};
  if (queued.exchange(true))
    return;
  g_idle_add(
      [](gpointer) {
        queued = false;
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next)
          gtk_widget_queue_draw(GTK_WIDGET(w->data));
        g_list_free(windows);
        return gboolean(G_SOURCE_REMOVE);
      },
      nullptr);
}

} // namespace

bool GuiInit() {
  if (started)
    return true;
  if (failed)
    return false;
  // Nothing here draws with GL; left on, GDK loads a GL driver (a software one pulls in a
  // whole compiler) at start only to choose visuals. A user's own setting stays.
  g_setenv("GDK_GL", "disable", FALSE);
  if (!gtk_init_check(nullptr, nullptr)) {
    failed = true;
    return false;
  }
  started = true;
  CtrlImg::Register();
  ReadThemeMetrics();
  ReadThemeColors();
  InstallCompactStyle();
  // Metafiles are converted beside the GUI thread, which paints a stand-in meanwhile.
  SetMetafileNoWaitThread();
  SetMetafileReadyHook(RepaintWhenPicturesReady);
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

void WaitForEvents(int max_ms) {
  bool over = false;
  guint timer = g_timeout_add(
      static_cast<guint>(std::max(max_ms, 0)),
      [](gpointer over) {
        *static_cast<bool*>(over) = true;
        return gboolean(G_SOURCE_REMOVE);
      },
      &over);
  g_main_context_iteration(nullptr, TRUE);
  if (!over)
    g_source_remove(timer);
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

double GetGuiZoomX() { return zoom_x; }
double GetGuiZoomY() { return zoom_y; }
int Zx(int v) { return static_cast<int>(std::lround(v * zoom_x)); }
int Zy(int v) { return static_cast<int>(std::lround(v * zoom_y)); }

GuiZoomForTests::GuiZoomForTests(double zx, double zy)
    : old_x_(zoom_x), old_y_(zoom_y), old_set_(zoom_set_by_test) {
  zoom_x = zx;
  zoom_y = zy;
  zoom_set_by_test = true;
}

GuiZoomForTests::~GuiZoomForTests() {
  zoom_set_by_test = old_set_;
  // The GUI may have started meanwhile: without an outer test zoom, the theme's holds.
  zoom_x = old_set_ ? old_x_ : theme_zoom_x;
  zoom_y = old_set_ ? old_y_ : theme_zoom_y;
}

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

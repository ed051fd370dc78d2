#include "platform/gui/theme.h"

#include "platform/draw/color.h"

#include <gtk/gtk.h>

namespace quibo {

namespace {

Color ToColor(const GdkRGBA& c) {
  auto ch = [](double v) { return static_cast<int>(v * 255 + 0.5); };
  return Color(ch(c.red), ch(c.green), ch(c.blue));
}

// The style of a widget of the given type and classes, as the theme draws it.
GtkStyleContext* StyleOf(GType type, const char* name, const char* klass, GtkStateFlags state) {
  GtkWidgetPath* path = gtk_widget_path_new();
  gtk_widget_path_append_type(path, type);
  gtk_widget_path_iter_set_object_name(path, -1, name);
  if (klass)
    gtk_widget_path_iter_add_class(path, -1, klass);
  GtkStyleContext* style = gtk_style_context_new();
  gtk_style_context_set_path(style, path);
  gtk_style_context_set_state(style, state);
  gtk_widget_path_unref(path);
  return style;
}

Color Background(GtkStyleContext* style) {
  GdkRGBA c{};
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_style_context_get_background_color(style, gtk_style_context_get_state(style), &c);
  G_GNUC_END_IGNORE_DEPRECATIONS
  return c.alpha > 0 ? ToColor(c) : Color(Null);
}

Color Foreground(GtkStyleContext* style) {
  GdkRGBA c{};
  gtk_style_context_get_color(style, gtk_style_context_get_state(style), &c);
  return ToColor(c);
}

// Dialog layouts give a push button a row of 24 units, a field 19 and a check box or radio
// 16, with room for its text only: the theme's paddings and minimum sizes (buttons ~34
// pixels high, "Cancel" 80 wide) clip texts and push frames over each other. Below the
// priority of the platform's own special styles (tool-bar entries, spin buttons).
constexpr const char* kCompactCss = R"(
button { min-height: 0; min-width: 0; padding: 0 2px; }
button.text-button { padding-left: 0; padding-right: 0; }
button.image-button { padding: 0; }
entry, spinbutton entry { min-height: 0; padding-top: 0; padding-bottom: 0; padding-left: 3px; padding-right: 3px; }
spinbutton button { padding: 0 2px; }
combobox button { min-height: 0; padding: 0 4px; }
checkbutton, radiobutton { min-height: 0; padding: 0; }
check, radio { min-width: 12px; min-height: 12px; margin: 0 4px 0 0; }
)";
constexpr guint kCompactPriority = GTK_STYLE_PROVIDER_PRIORITY_APPLICATION - 1;

} // namespace

void InstallCompactStyle() {
  GdkScreen* screen = gdk_screen_get_default();
  if (!screen)
    return;
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kCompactCss, -1, nullptr);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(css), kCompactPriority);
  g_object_unref(css);
}

void ReadThemeColors() {
  GtkStyleContext* view = StyleOf(GTK_TYPE_TEXT_VIEW, "textview", "view", GTK_STATE_FLAG_NORMAL);
  GtkStyleContext* window = StyleOf(GTK_TYPE_WINDOW, "window", "background", GTK_STATE_FLAG_NORMAL);
  GtkStyleContext* selected = StyleOf(GTK_TYPE_TEXT_VIEW, "textview", "view", GTK_STATE_FLAG_SELECTED);
  GtkStyleContext* link = StyleOf(GTK_TYPE_LABEL, "label", nullptr, GTK_STATE_FLAG_LINK);
  GtkStyleContext* disabled = StyleOf(GTK_TYPE_LABEL, "label", nullptr, GTK_STATE_FLAG_INSENSITIVE);
  Color text = Foreground(view), paper = Background(view), face = Background(window);
  SetSystemColor(SystemColor::Text, text);
  if (!IsNull(paper))
    SetSystemColor(SystemColor::Paper, paper);
  if (!IsNull(face))
    SetSystemColor(SystemColor::Face, face);
  Color sel = Background(selected);
  if (!IsNull(sel)) {
    SetSystemColor(SystemColor::Highlight, sel);
    SetSystemColor(SystemColor::HighlightText, Foreground(selected));
  }
  SetSystemColor(SystemColor::Mark, Foreground(link));
  SetSystemColor(SystemColor::Gray, Foreground(disabled));
  if (!IsNull(paper))
    SetDarkTheme(Grayscale(text) > Grayscale(paper));
  for (GtkStyleContext* s : {view, window, selected, link, disabled})
    g_object_unref(s);
}

} // namespace quibo

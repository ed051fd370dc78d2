// Sends key presses to a window as the X server would deliver them (through GDK), for
// tests of the key routing. The key's hardware code and group come from the keymap.
#pragma once

#include "platform/gui/top_window.h"

#include <gtk/gtk.h>

namespace quibo {

// Sends a press (and, when `release`, the release) of `keyval` with `state`; false when
// the keymap has no key for the symbol.
inline bool SendKey(TopWindow& win, guint keyval, guint state = 0, bool release = true) {
  GdkWindow* gw = gtk_widget_get_window(GTK_WIDGET(win.GetGtkWindow()));
  if (!gw)
    return false;
  GdkKeymapKey* keys = nullptr;
  gint n = 0;
  GdkKeymap* map = gdk_keymap_get_for_display(gdk_window_get_display(gw));
  if (!gdk_keymap_get_entries_for_keyval(map, keyval, &keys, &n) || n == 0)
    return false;
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    if (type == GDK_KEY_RELEASE && !release)
      break;
    GdkEvent* e = gdk_event_new(type);
    e->key.window = GDK_WINDOW(g_object_ref(gw));
    e->key.keyval = keyval;
    e->key.state = state;
    e->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    e->key.group = static_cast<guint8>(keys[0].group);
    e->key.time = GDK_CURRENT_TIME;
    gdk_event_set_device(e, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(gw))));
    gtk_main_do_event(e);
    gdk_event_free(e);
  }
  g_free(keys);
  return true;
}

} // namespace quibo

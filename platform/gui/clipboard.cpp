#include "platform/gui/clipboard.h"

#include "platform/gui/ctrl.h"
#include "platform/gui/gui_start.h"

#include <gtk/gtk.h>

namespace quibo {

namespace {

struct Offer {
  String format;
  std::function<String()> render;
};

// What one clipboard (CLIPBOARD or PRIMARY) offers now.
struct Owned {
  std::vector<Offer> offers;
  Ctrl* source = nullptr; // the selection's control
};

Owned clipboard_owned, selection_owned;

GtkClipboard* Clip(GdkAtom which) {
  EnsureGui();
  return gtk_clipboard_get(which);
}

bool IsTextFormat(const String& f) { return f == ClipboardTextFormat; }

void OnGet(GtkClipboard*, GtkSelectionData* sd, guint info, gpointer data) {
  Owned* owned = static_cast<Owned*>(data);
  if (info >= owned->offers.size())
    return;
  const Offer& o = owned->offers[info];
  String bytes = o.render ? o.render() : String();
  if (IsTextFormat(o.format))
    gtk_selection_data_set_text(sd, bytes.c_str(), static_cast<gint>(bytes.size()));
  else
    gtk_selection_data_set(sd, gtk_selection_data_get_target(sd), 8,
                           reinterpret_cast<const guchar*>(bytes.data()), static_cast<gint>(bytes.size()));
}

void OnClear(GtkClipboard*, gpointer data) {
  // Another program took the clipboard over, or we cleared it. (Setting it again with the
  // same data pointer does not come here, so appending keeps the earlier formats.)
  Owned* owned = static_cast<Owned*>(data);
  owned->offers.clear();
  owned->source = nullptr;
}

void Publish(GdkAtom which, Owned& owned) {
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  for (guint i = 0; i < owned.offers.size(); ++i) {
    if (IsTextFormat(owned.offers[i].format))
      gtk_target_list_add_text_targets(list, i);
    else
      gtk_target_list_add(list, gdk_atom_intern(owned.offers[i].format.c_str(), FALSE), 0, i);
  }
  gint n = 0;
  GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &n);
  std::vector<Offer> keep = owned.offers; // a first set may clear an earlier owner's state
  if (gtk_clipboard_set_with_data(Clip(which), targets, n, OnGet, OnClear, &owned))
    owned.offers = std::move(keep);
  else
    owned.offers.clear();
  gtk_target_table_free(targets, n);
  gtk_target_list_unref(list);
}

String ReadTarget(GtkClipboard* clip, const char* target) {
  GtkSelectionData* sd = gtk_clipboard_wait_for_contents(clip, gdk_atom_intern(target, FALSE));
  if (!sd)
    return String();
  gint len = 0;
  const guchar* data = gtk_selection_data_get_data_with_length(sd, &len);
  String s = data && len > 0 ? String(reinterpret_cast<const char*>(data), len) : String();
  gtk_selection_data_free(sd);
  return s;
}

String Read(GdkAtom which, const String& format) {
  GtkClipboard* clip = Clip(which);
  if (!IsTextFormat(format))
    return ReadTarget(clip, format.c_str());
  // UTF-8 as the owner sent it (GTK's text reading would change CR LF into LF).
  if (gtk_clipboard_wait_is_target_available(clip, gdk_atom_intern("UTF8_STRING", FALSE)))
    return ReadTarget(clip, "UTF8_STRING");
  gchar* text = gtk_clipboard_wait_for_text(clip);
  String s = text ? text : "";
  g_free(text);
  return s;
}

bool Available(GdkAtom which, const String& format) {
  GtkClipboard* clip = Clip(which);
  if (IsTextFormat(format))
    return gtk_clipboard_wait_is_text_available(clip);
  return gtk_clipboard_wait_is_target_available(clip, gdk_atom_intern(format.c_str(), FALSE));
}

} // namespace

void ClearClipboard() {
  clipboard_owned.offers.clear();
  gtk_clipboard_clear(Clip(GDK_SELECTION_CLIPBOARD));
}

void AppendClipboard(const String& format, std::function<String()> render) {
  std::erase_if(clipboard_owned.offers, [&](const Offer& o) { return o.format == format; });
  clipboard_owned.offers.push_back({format, std::move(render)});
  Publish(GDK_SELECTION_CLIPBOARD, clipboard_owned);
}

void AppendClipboard(const String& format, const String& data) {
  AppendClipboard(format, [data] { return data; });
}

void AppendClipboardText(const String& utf8) { AppendClipboard(ClipboardTextFormat, utf8); }
void AppendClipboardText(const WString& text) { AppendClipboardText(ToUtf8(text)); }

void WriteClipboardText(const String& utf8) {
  ClearClipboard();
  AppendClipboardText(utf8);
}

String ReadClipboard(const String& format) { return Read(GDK_SELECTION_CLIPBOARD, format); }
String ReadClipboardText() { return ReadClipboard(ClipboardTextFormat); }
bool IsClipboardAvailable(const String& format) { return Available(GDK_SELECTION_CLIPBOARD, format); }

std::vector<String> GetClipboardFormats() {
  std::vector<String> r;
  GtkClipboard* clip = Clip(GDK_SELECTION_CLIPBOARD);
  GdkAtom* targets = nullptr;
  gint n = 0;
  if (!gtk_clipboard_wait_for_targets(clip, &targets, &n))
    return r;
  if (gtk_targets_include_text(targets, n))
    r.push_back(ClipboardTextFormat);
  for (gint i = 0; i < n; ++i) {
    gchar* name = gdk_atom_name(targets[i]);
    r.push_back(name);
    g_free(name);
  }
  g_free(targets);
  return r;
}

std::vector<String> SplitFormatList(const String& formats) {
  std::vector<String> r;
  size_t start = 0;
  while (start <= formats.size()) {
    size_t end = formats.find(';', start);
    if (end == String::npos)
      end = formats.size();
    if (end > start)
      r.push_back(formats.substr(start, end - start));
    start = end + 1;
  }
  return r;
}

String ReadSelection(const String& format) { return Read(GDK_SELECTION_PRIMARY, format); }
String ReadSelectionText() { return ReadSelection(ClipboardTextFormat); }
bool IsSelectionAvailable(const String& format) { return Available(GDK_SELECTION_PRIMARY, format); }

void Ctrl::SetSelectionSource(const String& formats) {
  selection_owned.offers.clear();
  for (const String& f : SplitFormatList(formats))
    selection_owned.offers.push_back({f, [this, f] { return GetSelectionData(f); }});
  if (selection_owned.offers.empty())
    return;
  Publish(GDK_SELECTION_PRIMARY, selection_owned);
  selection_owned.source = this;
}

void ForgetSelectionSource(Ctrl* c) {
  if (selection_owned.source != c || !c)
    return;
  selection_owned.offers.clear();
  selection_owned.source = nullptr;
  if (IsGuiStarted())
    gtk_clipboard_clear(gtk_clipboard_get(GDK_SELECTION_PRIMARY));
}

} // namespace quibo

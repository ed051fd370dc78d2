/*
 * Offers and reads data on the CLIPBOARD and PRIMARY clipboards through GTK, or, in memory mode,
 * only through two in-process Owned records. Each record lists format names with renderers.
 * Publish registers them with GTK, using each offer's index as the target info, and OnGet runs the
 * matching renderer only when another program asks. The text format and "image" map to GTK's text
 * and image target families, and other formats to atoms of the same name. Reads wait on GTK and
 * hand images back as PNG. PRIMARY is claimed by a control whose data is fetched at request time.
 */
#include "platform/gui/clipboard.h"

#include "platform/gui/ctrl.h"
#include "platform/gui/gui_start.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace quibo {

namespace {

// On the wire this name becomes GTK's image targets, and reads of it return PNG bytes.
constexpr const char* kImageFormat = "image";

struct Offer {
  String format;
  std::function<String()> render;
};

// What one clipboard (CLIPBOARD or PRIMARY) offers now.
struct Owned {
  std::vector<Offer> offers;
  Ctrl* source = nullptr; // the selection's control
  String source_formats;  // the list it offered
};

Owned clipboard_owned, selection_owned;
// When true, GTK is never called: offers stay in the records and reads are answered from them.
bool memory_clipboard = false;
// Counts PRIMARY claims actually made; a repeat call with the same source and formats is not
// counted.
int selection_claims = 0;

GtkClipboard* Clip(GdkAtom which) {
  EnsureGui();
  return gtk_clipboard_get(which);
}

Owned& OwnedOf(GdkAtom which) { return which == GDK_SELECTION_PRIMARY ? selection_owned : clipboard_owned; }

bool IsTextFormat(const String& f) { return f == ClipboardTextFormat; }
bool IsImageFormat(const String& f) { return f == kImageFormat; }

// The pixbuf gets its own reference before the loader is released, and the caller owns it; null
// when the bytes do not load.
GdkPixbuf* PixbufFromPng(const String& png) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!loader)
    return nullptr;
  bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr);
  // Close runs even after a failed write, so the loader is finished either way.
  ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
  GdkPixbuf* pb = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pb)
    g_object_ref(pb);
  g_object_unref(loader);
  return pb;
}

String PngFromPixbuf(GdkPixbuf* pb) {
  gchar* buf = nullptr;
  gsize len = 0;
  String r;
  if (pb && gdk_pixbuf_save_to_buffer(pb, &buf, &len, "png", nullptr, nullptr))
    r.assign(buf, len);
  g_free(buf);
  return r;
}

void OnGet(GtkClipboard*, GtkSelectionData* sd, guint info, gpointer data) {
  Owned* owned = static_cast<Owned*>(data);
  // info is the offer's index from Publish; an index the offers no longer reach yields no data.
  if (info >= owned->offers.size())
    return;
  const Offer& o = owned->offers[info];
  String bytes = o.render ? o.render() : String();
  GdkAtom target = gtk_selection_data_get_target(sd);
  if (IsTextFormat(o.format)) {
    // Setting text lets GTK answer whichever text target was asked for.
    gtk_selection_data_set_text(sd, bytes.c_str(), static_cast<gint>(bytes.size()));
  } else if (IsImageFormat(o.format) && target != gdk_atom_intern("image/png", FALSE)) {
    // Another image type: converted by gdk-pixbuf from our PNG.
    if (GdkPixbuf* pb = PixbufFromPng(bytes)) {
      gtk_selection_data_set_pixbuf(sd, pb);
      g_object_unref(pb);
    }
  } else {
    // Here the bytes go out unchanged with 8-bit format, for image/png and for custom formats.
    gtk_selection_data_set(sd, target, 8, reinterpret_cast<const guchar*>(bytes.data()),
                           static_cast<gint>(bytes.size()));
  }
}

void OnClear(GtkClipboard*, gpointer data) {
  // Another program took the clipboard over, or we cleared it. (Setting it again with the
  // same data pointer does not come here, so appending keeps the earlier formats.)
  Owned* owned = static_cast<Owned*>(data);
  owned->offers.clear();
  owned->source = nullptr;
  owned->source_formats.clear();
}

void Publish(GdkAtom which, Owned& owned) {
  if (memory_clipboard)
    return;
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  // An offer's index becomes the info of every target it adds, so one text offer answers several
  // text targets.
  for (guint i = 0; i < owned.offers.size(); ++i) {
    const String& f = owned.offers[i].format;
    if (IsTextFormat(f))
      gtk_target_list_add_text_targets(list, i);
    else if (IsImageFormat(f))
      gtk_target_list_add_image_targets(list, i, TRUE);
    else
      gtk_target_list_add(list, gdk_atom_intern(f.c_str(), FALSE), 0, i);
  }
  gint n = 0;
  GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &n);
  std::vector<Offer> keep = owned.offers; // a first set may clear an earlier owner's state
  Ctrl* source = owned.source;
  String source_formats = owned.source_formats;
  if (gtk_clipboard_set_with_data(Clip(which), targets, n, OnGet, OnClear, &owned)) {
    // The copies are restored only after a successful set, so the record then holds exactly what
    // GTK serves.
    owned.offers = std::move(keep);
    owned.source = source;
    owned.source_formats = source_formats;
  } else {
    // On failure the offers are dropped, so the record claims nothing that GTK does not serve.
    owned.offers.clear();
  }
  gtk_target_table_free(targets, n);
  gtk_target_list_unref(list);
}

String ReadTarget(GtkClipboard* clip, const char* target) {
  // Waits for the owner's answer; null when there is none.
  GtkSelectionData* sd = gtk_clipboard_wait_for_contents(clip, gdk_atom_intern(target, FALSE));
  if (!sd)
    return String();
  gint len = 0;
  const guchar* data = gtk_selection_data_get_data_with_length(sd, &len);
  // Missing and empty data both give an empty string.
  String s = data && len > 0 ? String(reinterpret_cast<const char*>(data), len) : String();
  gtk_selection_data_free(sd);
  return s;
}

const Offer* FindOffer(const Owned& owned, const String& format) {
  for (const Offer& o : owned.offers)
    if (o.format == format)
      return &o;
  return nullptr;
}

String Read(GdkAtom which, const String& format) {
  if (memory_clipboard) {
    // In memory mode the renderer runs on each read.
    const Offer* o = FindOffer(OwnedOf(which), format);
    return o && o->render ? o->render() : String();
  }
  GtkClipboard* clip = Clip(which);
  if (IsImageFormat(format)) {
    // PNG bytes are taken as they are when offered; otherwise any image GTK can load is encoded
    // again as PNG.
    if (gtk_clipboard_wait_is_target_available(clip, gdk_atom_intern("image/png", FALSE)))
      return ReadTarget(clip, "image/png");
    GdkPixbuf* pb = gtk_clipboard_wait_for_image(clip);
    String png = PngFromPixbuf(pb);
    if (pb)
      g_object_unref(pb);
    return png;
  }
  if (!IsTextFormat(format))
    return ReadTarget(clip, format.c_str());
  // UTF-8 as the owner sent it (GTK's text reading would change CR LF into LF).
  if (gtk_clipboard_wait_is_target_available(clip, gdk_atom_intern("UTF8_STRING", FALSE)))
    return ReadTarget(clip, "UTF8_STRING");
  // Without UTF8_STRING, GTK's own text conversion is the fallback; null text gives an empty
  // string.
  gchar* text = gtk_clipboard_wait_for_text(clip);
  String s = text ? text : "";
  g_free(text);
  return s;
}

bool Available(GdkAtom which, const String& format) {
  if (memory_clipboard)
    return FindOffer(OwnedOf(which), format) != nullptr;
  GtkClipboard* clip = Clip(which);
  if (IsTextFormat(format))
    return gtk_clipboard_wait_is_text_available(clip);
  if (IsImageFormat(format))
    return gtk_clipboard_wait_is_image_available(clip);
  return gtk_clipboard_wait_is_target_available(clip, gdk_atom_intern(format.c_str(), FALSE));
}

std::vector<String> Formats(GdkAtom which) {
  std::vector<String> r;
  if (memory_clipboard) {
    for (const Offer& o : OwnedOf(which).offers)
      r.push_back(o.format);
    return r;
  }
  GtkClipboard* clip = Clip(which);
  GdkAtom* targets = nullptr;
  gint n = 0;
  if (!gtk_clipboard_wait_for_targets(clip, &targets, &n))
    return r;
  // The general names come first, then every raw target name, so a text owner is listed under both
  // ClipboardTextFormat and its raw targets.
  if (gtk_targets_include_text(targets, n))
    r.push_back(ClipboardTextFormat);
  if (gtk_targets_include_image(targets, n, FALSE))
    r.push_back(kImageFormat);
  for (gint i = 0; i < n; ++i) {
    gchar* name = gdk_atom_name(targets[i]);
    r.push_back(name);
    g_free(name);
  }
  g_free(targets);
  return r;
}

} // namespace

void ClearClipboard() {
  // The local offers are dropped first; in GTK mode the clear also gives up ownership if this
  // program holds it.
  clipboard_owned.offers.clear();
  if (!memory_clipboard)
    gtk_clipboard_clear(Clip(GDK_SELECTION_CLIPBOARD));
}

void AppendClipboard(const String& formats, std::function<String()> render) {
  std::vector<String> names = SplitFormatList(formats);
  if (names.empty())
    return;
  // One rendering for all the names of one value.
  auto shared = std::make_shared<std::function<String()>>(std::move(render));
  for (const String& f : names) {
    // An offer of the same name is replaced while others stay: offering "a;b" and then "b" leaves
    // "a" with the newer "b".
    std::erase_if(clipboard_owned.offers, [&](const Offer& o) { return o.format == f; });
    clipboard_owned.offers.push_back({f, [shared] { return *shared ? (*shared)() : String(); }});
  }
  // Publishing the whole record again lists the earlier offers and the new ones together.
  Publish(GDK_SELECTION_CLIPBOARD, clipboard_owned);
}

void AppendClipboard(const String& formats, const String& data) {
  // data is captured by value, so later changes to the caller's string do not reach the clipboard.
  AppendClipboard(formats, [data] { return data; });
}

void AppendClipboardText(const String& utf8) { AppendClipboard(ClipboardTextFormat, utf8); }
void AppendClipboardText(const WString& text) { AppendClipboardText(ToUtf8(text)); }

void WriteClipboardText(const String& utf8) {
  // Clearing first leaves the text as the only offer.
  ClearClipboard();
  AppendClipboardText(utf8);
}

String ReadClipboard(const String& format) { return Read(GDK_SELECTION_CLIPBOARD, format); }
String ReadClipboardText() { return ReadClipboard(ClipboardTextFormat); }
bool IsClipboardAvailable(const String& format) { return Available(GDK_SELECTION_CLIPBOARD, format); }
std::vector<String> GetClipboardFormats() { return Formats(GDK_SELECTION_CLIPBOARD); }

String ClipTextForFormat(const WString& text, const String& format) {
  return format == ClipboardTextFormat ? ToUtf8(text) : String();
}

std::vector<String> SplitFormatList(const String& formats) {
  std::vector<String> r;
  size_t start = 0;
  // Empty pieces are skipped: "a;;b;" gives a and b, and an empty string gives nothing.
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
std::vector<String> GetSelectionFormats() { return Formats(GDK_SELECTION_PRIMARY); }

void Ctrl::SetSelectionSource(const String& formats) {
  // Called on every selecting move: claim the selection once, the data is read live.
  if (selection_owned.source == this && selection_owned.source_formats == formats &&
      !selection_owned.offers.empty())
    return;
  selection_owned.offers.clear();
  for (const String& f : SplitFormatList(formats))
    selection_owned.offers.push_back({f, [this, f] { return GetSelectionData(f); }});
  // A list with no names claims nothing.
  if (selection_owned.offers.empty())
    return;
  selection_owned.source = this;
  selection_owned.source_formats = formats;
  ++selection_claims;
  Publish(GDK_SELECTION_PRIMARY, selection_owned);
}

void ForgetSelectionSource(Ctrl* c) {
  // Only the current source can release the selection, and null never matches.
  if (selection_owned.source != c || !c)
    return;
  selection_owned.offers.clear();
  selection_owned.source = nullptr;
  selection_owned.source_formats.clear();
  // GTK is cleared only once the GUI is running, so this never starts it the way Clip does through
  // EnsureGui.
  if (!memory_clipboard && IsGuiStarted())
    gtk_clipboard_clear(gtk_clipboard_get(GDK_SELECTION_PRIMARY));
}

void UseMemoryClipboard(bool on) {
  // Both records are reset whichever way the mode switches.
  clipboard_owned = Owned();
  selection_owned = Owned();
  memory_clipboard = on;
}

bool IsMemoryClipboard() { return memory_clipboard; }
int GetSelectionClaimCount() { return selection_claims; }

} // namespace quibo

/*
 * Implements PasteClip, an offer whose data is read lazily through a Reader and kept in a cache
 * that copies share, and builds the clipboard and selection offers. OurFormats maps clipboard
 * targets to the names controls ask for, and TargetOf maps them back when the data is read. Accept
 * records the chosen format and answers true only on a real paste.
 */
#include "platform/gui/paste_clip.h"

#include "platform/gui/clipboard.h"

#include <glib.h>

#include <algorithm>

namespace quibo {

PasteClip::PasteClip(std::vector<String> formats, Reader read, bool query)
    : formats_(std::move(formats)),
      read_(std::move(read)),
      cache_(std::make_shared<std::vector<std::pair<String, String>>>()),
      query_(query) {}

PasteClip PasteClip::FromData(const std::vector<std::pair<String, String>>& data, bool query) {
  std::vector<String> formats;
  for (const auto& d : data)
    formats.push_back(d.first);
  return PasteClip(
      formats,
      [data](const String& f) {
        for (const auto& d : data)
          if (d.first == f)
            return d.second;
        return String();
      },
      query);
}

bool PasteClip::IsAvailable(const String& format) const {
  return std::find(formats_.begin(), formats_.end(), format) != formats_.end();
}

String PasteClip::Get(const String& format) const {
  // Formats that are not offered never reach the reader; each offered one is read once, then
  // answered from the cache.
  if (!IsAvailable(format) || !read_)
    return String();
  for (const auto& c : *cache_)
    if (c.first == format)
      return c.second;
  String data = read_(format);
  cache_->push_back({format, data});
  return data;
}

bool PasteClip::Accept(const String& format) {
  if (!IsAvailable(format))
    return false;
  accepted_ = true;
  format_ = format;
  return !query_;
}

bool PasteClip::AcceptAny(const String& formats) {
  for (const String& f : SplitFormatList(formats))
    if (IsAvailable(f))
      return Accept(f);
  return false;
}

std::vector<String> ParseUriList(const String& list) {
  std::vector<String> paths;
  gchar** uris = g_uri_list_extract_uris(list.c_str());
  for (gchar** u = uris; u && *u; ++u)
    if (gchar* path = g_filename_from_uri(*u, nullptr, nullptr)) {
      paths.push_back(path);
      g_free(path);
    }
  g_strfreev(uris);
  return paths;
}

std::vector<String> PasteClip::GetFiles() const { return ParseUriList(Get("files")); }

namespace {

// The formats of a clipboard offer under our names.
std::vector<String> OurFormats(const std::vector<String>& targets) {
  std::vector<String> r;
  auto add = [&](const String& f) {
    if (std::find(r.begin(), r.end(), f) == r.end())
      r.push_back(f);
  };
  for (const String& t : targets) {
    // The raw target is kept after its alias, so "text/uri-list" yields "files" and then itself;
    // add drops duplicates.
    if (t == "text/uri-list")
      add("files");
    else if (t == "image/png")
      add("image");
    add(t);
  }
  return r;
}

// The clipboard target of one of our names ("image" is read from any image target).
String TargetOf(const String& format) {
  if (format == "files" && !IsMemoryClipboard())
    return "text/uri-list";
  return format;
}

} // namespace

PasteClip GetClipboardPasteClip() {
  return PasteClip(
      OurFormats(GetClipboardFormats()), [](const String& f) { return ReadClipboard(TargetOf(f)); }, false);
}

PasteClip GetSelectionPasteClip() {
  return PasteClip(
      OurFormats(GetSelectionFormats()), [](const String& f) { return ReadSelection(TargetOf(f)); }, false);
}

} // namespace quibo

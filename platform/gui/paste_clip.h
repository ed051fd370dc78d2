// PasteClip: an offer of data in named formats, from the clipboard, the primary selection or
// a drag over a control. A control looks at the offer and accepts a format it can use:
// while the platform only asks (a drag hovers), Accept marks the offer acceptable and
// answers false; on the real paste or drop it answers true and the data can be read.
//
// Formats: "text" (UTF-8), "files" (the paths of a file list), "image" (a PNG picture),
// and any other name as a raw target of that name.
#pragma once

#include "platform/core/text.h"

#include <functional>
#include <memory>
#include <vector>

namespace quibo {

constexpr int DND_NONE = 0;
constexpr int DND_COPY = 1;
constexpr int DND_MOVE = 2;

class PasteClip {
 public:
  using Reader = std::function<String(const String& format)>;

  PasteClip() = default;
  // An offer of the given formats; `read` gives their data (asked once per format).
  PasteClip(std::vector<String> formats, Reader read, bool query);
  // An offer of fixed data (tests, and data that is already at hand).
  static PasteClip FromData(const std::vector<std::pair<String, String>>& data, bool query = false);

  bool IsQuery() const { return query_; }
  bool IsPaste() const { return !query_; }
  bool IsAvailable(const String& format) const;
  // The data of a format (empty when it is not offered).
  String Get(const String& format) const;

  bool Accept(const String& format);
  // The first of ';'-separated formats that is offered; GetFormat tells which.
  bool AcceptAny(const String& formats);
  bool AcceptText() { return Accept("text"); }
  bool AcceptFiles() { return Accept("files"); }
  String GetText() const { return Get("text"); }
  std::vector<String> GetFiles() const;
  void Reject() { accepted_ = false; }
  bool IsAccepted() const { return accepted_; }
  const String& GetFormat() const { return format_; }
  const std::vector<String>& GetFormats() const { return formats_; }

  int GetAction() const { return action_; }
  void SetAction(int action) { action_ = action; }
  // The actions the source allows (DND_COPY | DND_MOVE).
  int GetAllowedActions() const { return allowed_; }
  void SetAllowedActions(int a) { allowed_ = a; }

 private:
  std::vector<String> formats_;
  Reader read_;
  mutable std::shared_ptr<std::vector<std::pair<String, String>>> cache_;
  bool query_ = false;
  bool accepted_ = false;
  String format_;
  int action_ = DND_COPY;
  int allowed_ = DND_COPY;
};

// The offer of the clipboard and of the primary selection, now.
PasteClip GetClipboardPasteClip();
PasteClip GetSelectionPasteClip();

// Paths of a text/uri-list (file: URIs only, others skipped).
std::vector<String> ParseUriList(const String& uri_list);

} // namespace quibo

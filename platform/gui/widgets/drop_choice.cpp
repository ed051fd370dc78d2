/*
 * Runs a DropChoice's list and pop-up. Attach puts an arrow icon on the field's GTK entry, and
 * pressing it calls DropPush. DropPush shows each entry's text and passes the chosen index to
 * UserChoose, which sets the field's value and fires its update action. AddHistory keeps the list
 * and SerializeList stores it.
 */
#include "platform/gui/widgets/drop_choice.h"

#include "platform/core/value_stream.h"
#include "platform/gui/widgets/popup_list.h"
#include "platform/gui/widgets/dialog_controls.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace quibo {

namespace {

// Longest list a stored history may claim (a damaged count must not allocate).
constexpr int kMaxStoredEntries = 10000;

String EntryText(const DropChoice& dc, const Value& v) {
  if (dc.Format)
    return dc.Format(v);
  if (IsNull(v))
    return String();
  return v.IsText() ? v.GetString() : v.ToString();
}

void OnIconPress(GtkEntry*, GtkEntryIconPosition pos, GdkEvent*, gpointer data) {
  if (pos == GTK_ENTRY_ICON_SECONDARY)
    static_cast<DropChoice*>(data)->DropPush();
}

} // namespace

GtkEntry* DropChoice::GetEntry() const {
  // Only an EditField has an entry; any other field gets null here, so Attach adds no arrow.
  auto* field = dynamic_cast<EditField*>(field_);
  return field ? GTK_ENTRY(field->GetEntry()) : nullptr;
}

void DropChoice::Attach(Ctrl& field) {
  field_ = &field;
  GtkEntry* entry = GetEntry();
  if (!entry)
    return;
  gtk_entry_set_icon_from_icon_name(entry, GTK_ENTRY_ICON_SECONDARY, "pan-down-symbolic");
  gtk_entry_set_icon_activatable(entry, GTK_ENTRY_ICON_SECONDARY, TRUE);
  g_signal_connect(entry, "icon-press", G_CALLBACK(OnIconPress), this);
}

void DropChoice::AddHistory(const Value& v, int max) {
  if (IsNull(v))
    return;
  // Equal entries are removed first, so a value appears once: [b, a] with AddHistory(a) gives [a,
  // b]. A negative max empties the list.
  std::erase(list_, v);
  list_.insert(list_.begin(), v);
  if (static_cast<int>(list_.size()) > std::max(max, 0))
    list_.resize(std::max(max, 0));
}

void DropChoice::SerializeList(Stream& s) {
  // Version and count are written when storing and read back when loading. A non-zero version, or
  // a count outside 0..kMaxStoredEntries, puts the stream in error and leaves the list empty.
  int version = 0;
  s.Pack(version);
  int count = static_cast<int>(list_.size());
  s.Pack(count);
  if (s.IsStoring()) {
    for (Value& v : list_)
      s % v;
    return;
  }
  list_.clear();
  if (version != 0 || count < 0 || count > kMaxStoredEntries) {
    s.SetError();
    return;
  }
  // A read error stops the loop and keeps only the entries read before it.
  for (int i = 0; i < count && !s.IsError(); ++i) {
    Value v;
    s % v;
    if (!s.IsError())
      list_.push_back(v);
  }
}

void DropChoice::UserChoose(int i) {
  if (!field_ || i < 0 || i >= GetCount())
    return;
  field_->SetData(list_[i]);
  field_->UpdateAction();
}

void DropChoice::DropPush() {
  if (!field_ || list_.empty() || !field_->IsEnabled() || !field_->IsEditable())
    return;
  std::vector<Value> rows;
  for (const Value& v : list_)
    rows.push_back(EntryText(*this, v));
  // The field's value is marked, so the list opens where the user stands (the height 12).
  PopUpListStyle style;
  const Value current = field_->GetData();
  // The first entry equal to the field's value gets the cursor; with no match the cursor keeps the
  // style's default.
  for (int i = 0; i < GetCount() && style.cursor < 0; ++i)
    if (list_[i] == current)
      style.cursor = i;
  // UserChoose drops any index outside the list.
  UserChoose(PopUpList(*field_, rows, style));
}

} // namespace quibo

// WithDropChoice<Field>: an edit field with a drop-down list of choices (font sizes, a
// history of searched texts). The arrow at the field's right end opens the list; a choice
// becomes the field's value as if typed (modified, update hook, action).
#pragma once

#include "platform/core/stream.h"
#include "platform/gui/ctrl.h"

#include <functional>
#include <vector>

typedef struct _GtkEntry GtkEntry;

namespace quibo {

// The list and its pop-up, apart from the field's type.
class DropChoice {
 public:
  static constexpr int kHistoryMax = 12;

  // Puts the arrow on the field's entry (an EditField's).
  void Attach(Ctrl& field);
  // The entry that carries the arrow (null before Attach or for a field without one).
  GtkEntry* GetEntry() const;

  void ClearList() { list_.clear(); }
  void AddList(const Value& v) { list_.push_back(v); }
  int GetCount() const { return static_cast<int>(list_.size()); }
  const Value& Get(int i) const { return list_[i]; }
  const std::vector<Value>& GetList() const { return list_; }
  // Puts v first, removes an equal older entry, keeps at most `max` entries. Null is not kept.
  void AddHistory(const Value& v, int max = kHistoryMax);
  // Packed version 0, packed count, each entry a stream Value; loading replaces the list.
  void SerializeList(Stream& s);

  // Opens the list below the field.
  void DropPush();
  // As if the user chose entry i.
  void UserChoose(int i);
  // The text of an entry in the list (default: the value's text).
  std::function<String(const Value&)> Format;

 private:
  Ctrl* field_ = nullptr;
  std::vector<Value> list_;
};

template <class Field>
class WithDropChoice : public Field {
 public:
  WithDropChoice() { choice_.Attach(*this); }

  WithDropChoice& ClearList() {
    choice_.ClearList();
    return *this;
  }
  WithDropChoice& AddList(const Value& v) {
    choice_.AddList(v);
    return *this;
  }
  int GetCount() const { return choice_.GetCount(); }
  const Value& Get(int i) const { return choice_.Get(i); }
  const std::vector<Value>& GetList() const { return choice_.GetList(); }
  void AddHistory(const Value& v, int max = DropChoice::kHistoryMax) { choice_.AddHistory(v, max); }
  // The field's own value first, when it is not Null.
  void AddHistory() { AddHistory(this->GetData()); }
  void SerializeList(Stream& s) { choice_.SerializeList(s); }
  void DropPush() { choice_.DropPush(); }
  void UserChoose(int i) { choice_.UserChoose(i); }
  DropChoice& GetDropChoice() { return choice_; }

 private:
  DropChoice choice_;
};

} // namespace quibo

/*
 * Reads and writes the editor settings record. StoreEditorSettings writes each field in a fixed
 * order and ReadRecord reads them back in that order, gated by the record's version, so the two
 * must change together. LoadEditorSettings runs ReadRecord in checking mode on a copy, so a
 * damaged record leaves the caller's settings as they were. Values that load but are out of range
 * become defaults or Null instead of failing the read.
 */
#include "editor/editor_settings.h"

#include "platform/core/value_stream.h"

#include <cstring>

namespace quibo {

namespace {

// A length up to this is written in one byte.
constexpr int kShortStringMax = 126;
constexpr int kLongStringMark = 0xFF;
// Older writers set the top bit of the length and put one more byte after it.
constexpr int kShortFlagBit = 0x80;
constexpr dword kLongFlagBit = 0x80000000u;
// A Uuid starts with its own version byte.
constexpr int kUuidVersion = 1;
// The history lists' version.
constexpr int kHistoryVersion = 0;
// The image dialog's state starts with its version.
constexpr int kFileDialogVersion = 10;
constexpr int kNullColorWord = -1;

// Null goes out as kNullColorWord, any other colour as its raw word.
void StoreColor(Stream& s, Color c) { s.Put32(IsNull(c) ? kNullColorWord : static_cast<int>(c.GetRaw())); }

Color LoadColor(Stream& s) { return Color::FromRaw(static_cast<dword>(s.Get32())); }

// Null, or a colour word with a clear top byte.
bool IsPlainOrNull(Color c) { return IsNull(c) || (c.GetRaw() & 0xFF000000u) == 0; }

void StoreHistory(Stream& s, const std::vector<Value>& list) {
  s.PutPackedInt(kHistoryVersion);
  s.PutPackedInt(static_cast<int>(list.size()));
  for (const Value& v : list)
    StoreValue(s, v);
}

// Reads the entries one by one: a huge count runs into the end of the data before it
// can cost memory.
std::vector<Value> LoadHistory(Stream& s) {
  // An unknown version or a negative count sets the error, and the loop's IsError test then reads
  // nothing more.
  if (s.GetPackedInt() != kHistoryVersion)
    s.SetError("Unknown history version");
  int count = s.GetPackedInt();
  if (count < 0)
    s.SetError("Negative history count");
  std::vector<Value> list;
  for (int i = 0; i < count && !s.IsError(); ++i) {
    Value v = LoadValue(s);
    // Every entry is read so the stream stays aligned, but only the first kMaxHistory non-Null
    // texts are kept; 20 texts are read and 12 kept.
    if (list.size() < size_t(EditorSettings::kMaxHistory) && v.IsText() && !v.IsNullInstance())
      list.push_back(v);
  }
  return list;
}

bool IsGoodName(const String& s) { return s.size() <= EditorSettings::kMaxNameBytes && CheckUtf8(s); }

Value TextOrEmpty(const Value& v) { return v.IsText() ? v : Value(); }

// Any non-zero number becomes 1; Null, text or any other kind becomes 0.
Value ZeroOrOne(const Value& v) { return (v.IsNumber() && !v.IsNullInstance() && v.GetInt64() != 0) ? 1 : 0; }

// Field for field in the order LoadStyleKey reads them; the two must stay alike.
void StoreStyleKey(Stream& s, const EditorStyleKey& k) {
  s.Put8(kUuidVersion);
  s.Put64(static_cast<int64>(k.styleid.a));
  s.Put64(static_cast<int64>(k.styleid.b));
  StoreSettingsString(s, k.stylename);
  StoreSettingsString(s, k.face);
  s.Put32(k.height);
  StoreColor(s, k.ink);
  StoreColor(s, k.paper);
}

EditorStyleKey LoadStyleKey(Stream& s) {
  EditorStyleKey k;
  if (s.Get8() != kUuidVersion)
    s.SetError("Unknown style id form");
  k.styleid.a = static_cast<qword>(s.Get64());
  k.styleid.b = static_cast<qword>(s.Get64());
  k.stylename = LoadSettingsString(s);
  k.face = LoadSettingsString(s);
  k.height = s.Get32();
  k.ink = LoadColor(s);
  k.paper = LoadColor(s);
  // Bad names and heights become empty or Null, which per EditorStyleKey leaves that part alone,
  // instead of failing the whole record.
  if (!IsGoodName(k.stylename))
    k.stylename.clear();
  if (!IsGoodName(k.face))
    k.face.clear();
  if (!IsNull(k.height) &&
      (k.height < EditorSettings::kMinKeyHeight || k.height > EditorSettings::kMaxKeyHeight))
    k.height = Null;
  if (!IsPlainOrNull(k.ink))
    k.ink = Null;
  if (!IsPlainOrNull(k.paper))
    k.paper = Null;
  return k;
}

// Reads the record over `st` (a copy of the caller's), checking each value.
void ReadRecord(Stream& s, EditorSettings& st, int imagetypes) {
  int version = s.GetPackedInt();
  if (version < 0)
    s.SetError("Damaged settings version");
  // A newer record is read as version 3; version 0 skips zoom and anything below 3 skips the style
  // keys, leaving those fields as the copy had them.
  version = std::min(version, int(EditorSettings::kVersion));
  st.unit = s.Get32();
  st.showcodes = LoadColor(s);
  if (version >= 1)
    st.zoom = s.Get32();
  // Get8 gives a negative value once the data has run out, which counts as damage here.
  int spell = s.Get8();
  if (spell < 0)
    s.SetError();
  st.spellcheck = spell != 0;
  st.findtext = TextOrEmpty(LoadValue(s));
  st.findhistory = LoadHistory(s);
  st.replacetext = TextOrEmpty(LoadValue(s));
  st.replacehistory = LoadHistory(s);
  st.wholeword = ZeroOrOne(LoadValue(s));
  st.ignorecase = ZeroOrOne(LoadValue(s));
  if (s.GetPackedInt() != kFileDialogVersion)
    s.SetError("Unknown file dialog state");
  String folder;
  s % folder;
  int type = s.Get32();
  // A folder that is not UTF-8 or holds a NUL byte is dropped; a type outside 0 to imagetypes-1
  // becomes 0, always so when imagetypes is 0.
  st.imagefolder = CheckUtf8(folder) && folder.find('\0') == String::npos ? folder : String();
  st.imagetype = type >= 0 && type < imagetypes ? type : 0;
  if (version >= 3)
    for (EditorStyleKey& k : st.stylekey)
      k = LoadStyleKey(s);
  // These checks come last and cover a field whether it came from the record or from the copy.
  if (st.unit < 0 || st.unit >= EditorSettings::kUnitCount)
    st.unit = EditorSettings::kDefaultUnit;
  if (st.zoom < EditorSettings::kMinZoom || st.zoom > EditorSettings::kMaxZoom)
    st.zoom = EditorSettings::kDefaultZoom;
  if (!IsPlainOrNull(st.showcodes))
    st.showcodes = EditorSettings::kDefaultShowCodes;
}

} // namespace

void StoreSettingsString(Stream& s, const String& text) {
  int len = static_cast<int>(text.size());
  // A 126-byte text takes the one-byte length; a 300-byte text writes kLongStringMark, then 300 as
  // four bytes, then the text.
  if (len <= kShortStringMax) {
    s.Put8(len);
  } else {
    s.Put8(kLongStringMark);
    s.Put32(len);
  }
  s.Put(text);
}

String LoadSettingsString(Stream& s) {
  int first = s.Get8();
  if (first < 0) {
    s.SetError();
    return String();
  }
  // A first byte 0x85 is the old flagged form: length 5, with one extra byte to skip; 0xFF reads a
  // four-byte length whose top bit is the same flag.
  int64 len = first;
  bool flagged = false;
  if (first == kLongStringMark) {
    dword l = static_cast<dword>(s.Get32());
    flagged = (l & kLongFlagBit) != 0;
    len = l & ~kLongFlagBit;
  } else if (first & kShortFlagBit) {
    flagged = true;
    len = first & ~kShortFlagBit;
  }
  if (flagged && s.Get8() < 0)
    s.SetError();
  if (s.IsError())
    return String();
  // GetString refuses a length beyond the data before it allocates.
  return s.GetString(static_cast<int>(len));
}

void StoreEditorSettings(Stream& s, const EditorSettings& st) {
  s.PutPackedInt(EditorSettings::kVersion);
  s.Put32(st.unit);
  StoreColor(s, st.showcodes);
  s.Put32(st.zoom);
  s.Put8(st.spellcheck ? 1 : 0);
  StoreValue(s, st.findtext);
  StoreHistory(s, st.findhistory);
  StoreValue(s, st.replacetext);
  StoreHistory(s, st.replacehistory);
  StoreValue(s, st.wholeword);
  StoreValue(s, st.ignorecase);
  s.PutPackedInt(kFileDialogVersion);
  String folder = st.imagefolder;
  s % folder;
  s.Put32(st.imagetype);
  for (const EditorStyleKey& k : st.stylekey)
    StoreStyleKey(s, k);
}

bool LoadEditorSettings(Stream& s, EditorSettings& st, int imagetypes) {
  // Checking mode makes a fault during the read throw StreamError, which ends ReadRecord at once
  // and is caught below; the caller's mode is restored before reporting.
  const bool checking = s.IsChecking();
  EditorSettings staged = st;
  s.SetChecking(true);
  bool ok = true;
  try {
    ReadRecord(s, staged, imagetypes);
    ok = !s.IsError();
  } catch (const StreamError&) { ok = false; }
  s.SetChecking(checking);
  if (!ok) {
    s.SetError("Damaged editor settings"); // throws again for a checking caller
    return false;
  }
  st = std::move(staged);
  return true;
}

} // namespace quibo

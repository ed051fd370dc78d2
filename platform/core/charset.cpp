/*
 * Converts between byte charsets and Unicode: UTF-8 goes through FromUtf8 and ToUtf8, every other
 * charset through iconv. Per-byte calls and decoding use a ByteTable built once per charset by
 * probing iconv byte by byte, and pair by pair for double-byte sets, while encoding a double-byte
 * charset calls iconv directly. Descriptors and tables are created on first use and held in
 * Single<Converters> and Single<ByteTables>, each descriptor behind its own mutex and each table
 * published atomically. CHARSET_DEFAULT resolves to an atomic default, and an unknown id resolves
 * to UTF-8.
 */
#include "platform/core/charset.h"

#include "platform/core/mutex.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <unordered_map>

namespace quibo {

namespace {

// One row of kCharsets: id indexes the converter and table arrays, and name is what CharsetName
// returns and CharsetByName matches.
struct CharsetInfo {
  int id;
  const char* name;  // our registered name
  const char* iconv; // the name iconv knows it by
  int codepage;      // Windows code page number, 0 for none
  bool double_byte;
};

// Searched linearly by Info, CharsetByName and CharsetFromCodePage; a codepage of 0 is never
// matched.
const CharsetInfo kCharsets[] = {
    {CHARSET_ISO8859_1, "ISO-8859-1", "ISO-8859-1", 28591, false},
    {CHARSET_ISO8859_2, "ISO-8859-2", "ISO-8859-2", 28592, false},
    {CHARSET_ISO8859_3, "ISO-8859-3", "ISO-8859-3", 28593, false},
    {CHARSET_ISO8859_4, "ISO-8859-4", "ISO-8859-4", 28594, false},
    {CHARSET_ISO8859_5, "ISO-8859-5", "ISO-8859-5", 28595, false},
    {CHARSET_ISO8859_6, "ISO-8859-6", "ISO-8859-6", 28596, false},
    {CHARSET_ISO8859_7, "ISO-8859-7", "ISO-8859-7", 28597, false},
    {CHARSET_ISO8859_8, "ISO-8859-8", "ISO-8859-8", 28598, false},
    {CHARSET_ISO8859_9, "ISO-8859-9", "ISO-8859-9", 28599, false},
    {CHARSET_ISO8859_10, "ISO-8859-10", "ISO-8859-10", 0, false},
    {CHARSET_ISO8859_13, "ISO-8859-13", "ISO-8859-13", 28603, false},
    {CHARSET_ISO8859_14, "ISO-8859-14", "ISO-8859-14", 0, false},
    {CHARSET_ISO8859_15, "ISO-8859-15", "ISO-8859-15", 28605, false},
    {CHARSET_ISO8859_16, "ISO-8859-16", "ISO-8859-16", 0, false},
    {CHARSET_WIN1250, "windows-1250", "WINDOWS-1250", 1250, false},
    {CHARSET_WIN1251, "windows-1251", "WINDOWS-1251", 1251, false},
    {CHARSET_WIN1252, "windows-1252", "WINDOWS-1252", 1252, false},
    {CHARSET_WIN1253, "windows-1253", "WINDOWS-1253", 1253, false},
    {CHARSET_WIN1254, "windows-1254", "WINDOWS-1254", 1254, false},
    {CHARSET_WIN1255, "windows-1255", "WINDOWS-1255", 1255, false},
    {CHARSET_WIN1256, "windows-1256", "WINDOWS-1256", 1256, false},
    {CHARSET_WIN1257, "windows-1257", "WINDOWS-1257", 1257, false},
    {CHARSET_WIN1258, "windows-1258", "WINDOWS-1258", 1258, false},
    {CHARSET_KOI8_R, "KOI8-R", "KOI8-R", 20866, false},
    {CHARSET_CP852, "CP852", "CP852", 852, false},
    {CHARSET_CP850, "CP850", "CP850", 850, false},
    {CHARSET_CP437, "CP437", "IBM437", 437, false},
    {CHARSET_CP866, "CP866", "CP866", 866, false},
    {CHARSET_WIN874, "windows-874", "CP874", 874, false},
    {CHARSET_MAC_ROMAN, "macintosh", "MACINTOSH", 10000, false},
    {CHARSET_CP932, "CP932", "CP932", 932, true},
    {CHARSET_CP936, "CP936", "CP936", 936, true},
    {CHARSET_CP949, "CP949", "CP949", 949, true},
    {CHARSET_CP950, "CP950", "CP950", 950, true},
    {CHARSET_JOHAB, "JOHAB", "JOHAB", 1361, true},
    // iconv has no Mac Japanese: CP932 keeps ASCII as ASCII (Shift_JIS proper reads 0x5C as
    // the yen sign), and the bytes Mac adds are below.
    {CHARSET_MAC_JAPANESE, "x-mac-japanese", "CP932", 10001, true},
};

// Single bytes that a charset defines beyond its iconv converter.
struct ExtraByte {
  int charset;
  byte b;
  char32_t c;
};
const ExtraByte kExtraBytes[] = {
    {CHARSET_MAC_JAPANESE, 0x80, U'\\'},
    {CHARSET_MAC_JAPANESE, 0xA0, 0x00A0},
    {CHARSET_MAC_JAPANESE, 0xFD, 0x00A9},
    {CHARSET_MAC_JAPANESE, 0xFE, 0x2122},
    {CHARSET_MAC_JAPANESE, 0xFF, 0x2026},
    // The five bytes windows-1252 leaves undefined are the C1 controls of their value, as
    // the web reads them: every byte of an 8-bit text is a character and writes back as itself.
    {CHARSET_WIN1252, 0x81, 0x0081},
    {CHARSET_WIN1252, 0x8D, 0x008D},
    {CHARSET_WIN1252, 0x8F, 0x008F},
    {CHARSET_WIN1252, 0x90, 0x0090},
    {CHARSET_WIN1252, 0x9D, 0x009D},
};

// Linear search of kExtraBytes; 0 means the charset defines nothing extra for that byte.
char32_t ExtraChar(int charset, byte b) {
  for (const ExtraByte& e : kExtraBytes)
    if (e.charset == charset && e.b == b)
      return e.c;
  return 0;
}

// Reverse of ExtraChar; -1 when no extra byte stands for c.
int ExtraByteOf(int charset, char32_t c) {
  for (const ExtraByte& e : kExtraBytes)
    if (e.charset == charset && e.c == c)
      return e.b;
  return -1;
}

const CharsetInfo* Info(int charset) {
  for (const CharsetInfo& c : kCharsets)
    if (c.id == charset)
      return &c;
  return nullptr;
}

// Atomic so GetDefaultCharset and SetDefaultCharset may run on different threads without a lock.
std::atomic<int> default_charset{CHARSET_UTF8};

// An iconv descriptor, opened on first use and kept; iconv_t is not safe to share while
// converting, so each is used under its own mutex.
struct Converter {
  Mutex mutex;
  // -1 is iconv_open's failure value and marks a descriptor not opened.
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  // Set on the first attempt, so a charset iconv lacks is tried only once and then always falls
  // back.
  bool tried = false;
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1))
      iconv_close(cd);
  }
};

struct Converters {
  // Indexed by charset id, one converter per direction.
  Converter decode[CHARSET_COUNT];
  Converter encode[CHARSET_COUNT];
};

// Opens the descriptor on first use; false when iconv does not know the charset.
bool Ready(Converter& c, const CharsetInfo& info, bool decode) {
  if (!c.tried) {
    c.tried = true;
    // Both directions pivot on UTF-32LE, four little-endian bytes a character, read back by
    // ReadLE32.
    c.cd = decode ? iconv_open("UTF-32LE", info.iconv) : iconv_open(info.iconv, "UTF-32LE");
  }
  return c.cd != reinterpret_cast<iconv_t>(-1);
}

char32_t ReadLE32(const char* p) {
  return static_cast<char32_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8) |
                               (static_cast<unsigned char>(p[2]) << 16) |
                               (static_cast<dword>(static_cast<unsigned char>(p[3])) << 24));
}

WString IconvDecode(std::string_view bytes, const CharsetInfo& info) {
  Converter& c = Single<Converters>().decode[info.id];
  Mutex::Lock lock(c.mutex);
  // Without a descriptor each input byte becomes one replacement character, so the length matches
  // the input.
  if (!Ready(c, info, true))
    return WString(bytes.size(), kReplacementChar);
  // Resets any shift state left by the previous call on this shared descriptor.
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  WString r;
  r.reserve(bytes.size());
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  char buf[4096];
  // Output comes in chunks of 4096 bytes, 1024 characters; E2BIG only means the chunk filled, and
  // the loop goes on with the input left.
  while (in_left > 0) {
    char* out = buf;
    size_t out_left = sizeof buf;
    size_t rc = iconv(c.cd, &in, &in_left, &out, &out_left);
    int err = rc == static_cast<size_t>(-1) ? errno : 0;
    for (char* p = buf; p + 4 <= out; p += 4)
      r += ReadLE32(p);
    if (err == EILSEQ || err == EINVAL) {
      // One replacement per undefined or cut byte, then go on after it. Some converters
      // (CP949 on a few pairs) report the error after taking the whole input.
      char32_t extra = in_left > 0 ? ExtraChar(info.id, static_cast<byte>(*in)) : 0;
      // A byte that the charset's extras define (windows-1252 and x-mac-japanese have some) is
      // written as its character instead of a replacement.
      r += extra ? extra : kReplacementChar;
      if (in_left > 0) {
        in++;
        in_left--;
      }
      iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
    } else if (err != 0 && err != E2BIG) {
      // Any other error replaces all remaining bytes, one replacement each, and stops.
      r.append(in_left, kReplacementChar);
      break;
    }
  }
  // Flush: some converters (windows-1258) hold a base letter back until they know whether
  // a combining mark follows.
  char* out = buf;
  size_t out_left = sizeof buf;
  iconv(c.cd, nullptr, nullptr, &out, &out_left);
  for (char* p = buf; p + 4 <= out; p += 4)
    r += ReadLE32(p);
  return r;
}

// Encodes through iconv with one missing byte per character it cannot write; without a descriptor,
// ASCII passes and every other character becomes missing.
String IconvEncode(std::u32string_view text, const CharsetInfo& info, char missing) {
  Converter& c = Single<Converters>().encode[info.id];
  Mutex::Lock lock(c.mutex);
  if (!Ready(c, info, false)) {
    String r;
    for (char32_t ch : text)
      r += ch < 0x80 ? static_cast<char>(ch) : missing;
    return r;
  }
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  String in_bytes;
  in_bytes.reserve(text.size() * 4);
  // Each character becomes four UTF-32LE bytes, so a rejected character is skipped as its four
  // bytes.
  for (char32_t ch : text) {
    dword u = ch;
    char b[4] = {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                 static_cast<char>(u >> 24)};
    in_bytes.append(b, 4);
  }
  String r;
  r.reserve(text.size());
  char* in = in_bytes.data();
  size_t in_left = in_bytes.size();
  char buf[4096];
  while (in_left > 0) {
    char* out = buf;
    size_t out_left = sizeof buf;
    size_t rc = iconv(c.cd, &in, &in_left, &out, &out_left);
    int err = rc == static_cast<size_t>(-1) ? errno : 0;
    r.append(buf, static_cast<size_t>(out - buf));
    if (err == EILSEQ || err == EINVAL) {
      // An extra byte of the charset replaces a character iconv rejects; otherwise missing stands
      // in.
      int extra = in_left >= 4 ? ExtraByteOf(info.id, ReadLE32(in)) : -1;
      r += extra >= 0 ? static_cast<char>(extra) : missing;
      size_t skip = std::min<size_t>(4, in_left);
      in += skip;
      in_left -= skip;
      iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
    } else if (err != 0 && err != E2BIG) {
      // Any other error writes missing for each character still unconverted and stops.
      r.append(in_left / 4, missing);
      break;
    }
  }
  // Close any shift state the charset may have.
  char* out = buf;
  size_t out_left = sizeof buf;
  iconv(c.cd, nullptr, nullptr, &out, &out_left);
  r.append(buf, static_cast<size_t>(out - buf));
  return r;
}

// The byte table of a charset, built once from iconv. A double-byte charset also gets the
// table of its pairs, built one pair at a time, so that decoding never hands iconv a cut
// sequence and a converter's quirks stay inside one pair.
struct ByteTable {
  // Bytes below 0x80 map to themselves; a byte iconv cannot decode alone stays U+FFFD and gets no
  // entry in from_unicode.
  std::array<char32_t, 256> to_unicode{}; // U+FFFD for lead bytes
  std::unordered_map<char32_t, byte> from_unicode;
  // True for a byte that begins at least one pair decoding to a character; CharsetToWString tries
  // a pair only there.
  std::array<bool, 256> lead{};
  // 128 rows of 256: the entry for lead l and trail t sits at (l - 0x80) * 256 + t, e.g. lead 0x81
  // with trail 0x40 at 256 + 64 = 320.
  std::unique_ptr<char32_t[]> pairs; // lead bytes 0x80..0xFF by every trail byte
  char32_t Pair(byte l, byte t) const {
    return pairs && l >= 0x80 ? pairs[(l - 0x80) * 256 + t] : kReplacementChar;
  }
};

void BuildPairs(ByteTable& table, const CharsetInfo& info) {
  table.pairs = std::make_unique<char32_t[]>(128 * 256);
  for (int l = 0x80; l < 256; l++)
    for (int t = 0; t < 256; t++) {
      char32_t u = kReplacementChar;
      // Only leads that are not characters of their own are paired, and only with trails from
      // kFirstTrailByte up; every other slot stays U+FFFD.
      if (table.to_unicode[l] == kReplacementChar && t >= kFirstTrailByte) {
        const char pair[2] = {static_cast<char>(l), static_cast<char>(t)};
        WString w = IconvDecode(std::string_view(pair, 2), info);
        // Two bytes must decode to exactly one character to count as a pair.
        if (w.size() == 1)
          u = w[0];
      }
      table.pairs[(l - 0x80) * 256 + t] = u;
      if (u != kReplacementChar)
        table.lead[l] = true;
    }
}

struct ByteTables {
  Mutex mutex;
  std::atomic<const ByteTable*> tables[CHARSET_COUNT] = {};
  std::unique_ptr<ByteTable> owned[CHARSET_COUNT];
};

// Double-checked: a table already published is read without the lock; otherwise the lock is taken
// and the slot checked again so that two threads never build the same table twice.
const ByteTable& GetByteTable(const CharsetInfo& info) {
  ByteTables& t = Single<ByteTables>();
  if (const ByteTable* p = t.tables[info.id].load(std::memory_order_acquire))
    return *p;
  Mutex::Lock lock(t.mutex);
  if (const ByteTable* p = t.tables[info.id].load(std::memory_order_relaxed))
    return *p;
  auto table = std::make_unique<ByteTable>();
  for (int b = 0; b < 256; b++) {
    char32_t u = kReplacementChar;
    if (b < 0x80)
      u = static_cast<char32_t>(b);
    else if (info.double_byte) {
      // A lone lead byte would be a cut sequence: the byte goes in before a blank, which
      // ends every sequence, and counts only when it decodes as a character of its own.
      const char probe[2] = {static_cast<char>(b), ' '};
      WString w = IconvDecode(std::string_view(probe, 2), info);
      if (w.size() == 2 && w[1] == ' ')
        u = w[0];
    } else {
      char ch = static_cast<char>(b);
      WString w = IconvDecode(std::string_view(&ch, 1), info);
      if (w.size() == 1)
        u = w[0];
    }
    table->to_unicode[b] = u;
    if (u != kReplacementChar)
      table->from_unicode.emplace(u, static_cast<byte>(b));
  }
  if (info.double_byte)
    BuildPairs(*table, info);
  const ByteTable* p = table.get();
  // owned keeps the table alive; the release store after it lets an acquire load in another thread
  // see a fully built table.
  t.owned[info.id] = std::move(table);
  t.tables[info.id].store(p, std::memory_order_release);
  return *p;
}

} // namespace

int GetDefaultCharset() { return default_charset.load(); }

void SetDefaultCharset(int charset) {
  // CHARSET_DEFAULT and unknown ids are ignored, so the stored default always passes IsCharset.
  if (charset != CHARSET_DEFAULT && IsCharset(charset))
    default_charset.store(charset);
}

int ResolveCharset(int charset) {
  if (charset == CHARSET_DEFAULT)
    charset = GetDefaultCharset();
  // An unknown id falls back to UTF-8.
  return IsCharset(charset) ? charset : CHARSET_UTF8;
}

// UTF-8 counts as a charset besides the ids from 1 up to below CHARSET_COUNT.
bool IsCharset(int charset) { return charset == CHARSET_UTF8 || (charset > 0 && charset < CHARSET_COUNT); }

bool IsDoubleByteCharset(int charset) {
  const CharsetInfo* info = Info(ResolveCharset(charset));
  return info && info->double_byte;
}

const char* CharsetName(int charset) {
  if (charset == CHARSET_DEFAULT)
    return "default";
  if (charset == CHARSET_UTF8)
    return "UTF-8";
  const CharsetInfo* info = Info(charset);
  return info ? info->name : "";
}

int CharsetByName(std::string_view name) {
  // Compares the uppercased name with each registered name uppercased and with the iconv name as
  // the table holds it; -1 when none matches.
  String n = ToUpperAscii(name);
  if (n == "UTF-8" || n == "UTF8")
    return CHARSET_UTF8;
  if (n == "DEFAULT")
    return CHARSET_DEFAULT;
  for (const CharsetInfo& c : kCharsets)
    if (n == ToUpperAscii(c.name) || n == c.iconv)
      return c.id;
  return -1;
}

int CharsetFromCodePage(int codepage) {
  // 65001 is UTF-8's code page; 0 comes back when no charset has the code page.
  if (codepage == 65001)
    return CHARSET_UTF8;
  for (const CharsetInfo& c : kCharsets)
    if (c.codepage == codepage && codepage != 0)
      return c.id;
  return 0;
}

int CodePageFromCharset(int charset) {
  charset = ResolveCharset(charset);
  if (charset == CHARSET_UTF8)
    return 65001;
  const CharsetInfo* info = Info(charset);
  return info ? info->codepage : 0;
}

WString CharsetToWString(std::string_view bytes, int charset) {
  charset = ResolveCharset(charset);
  if (charset == CHARSET_UTF8)
    return FromUtf8(bytes);
  const ByteTable& t = GetByteTable(*Info(charset));
  WString r;
  r.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); i++) {
    byte b = static_cast<byte>(bytes[i]);
    // A pair is taken only when a next byte exists and the pair decodes; otherwise the lead byte
    // is decoded alone and the next byte starts afresh.
    if (t.lead[b] && i + 1 < bytes.size()) {
      char32_t c = t.Pair(b, static_cast<byte>(bytes[i + 1]));
      if (c != kReplacementChar) {
        r += c;
        i++;
        continue;
      }
    }
    // Each byte yields one character here, U+FFFD where the table has none.
    r += t.to_unicode[b];
  }
  return r;
}

String WStringToCharset(std::u32string_view text, int charset, char missing) {
  charset = ResolveCharset(charset);
  if (charset == CHARSET_UTF8)
    return ToUtf8(text);
  const CharsetInfo& info = *Info(charset);
  // from_unicode holds single bytes only, so double-byte charsets go through iconv to write their
  // pairs.
  if (info.double_byte)
    return IconvEncode(text, info, missing);
  const ByteTable& t = GetByteTable(info);
  String r;
  r.reserve(text.size());
  for (char32_t c : text) {
    auto q = t.from_unicode.find(c);
    r += q == t.from_unicode.end() ? missing : static_cast<char>(q->second);
  }
  return r;
}

String CharsetToUtf8(std::string_view bytes, int charset) {
  if (ResolveCharset(charset) == CHARSET_UTF8)
    return ToUtf8(FromUtf8(bytes));
  return ToUtf8(CharsetToWString(bytes, charset));
}

String Utf8ToCharset(std::string_view utf8, int charset, char missing) {
  if (ResolveCharset(charset) == CHARSET_UTF8)
    return ToUtf8(FromUtf8(utf8));
  return WStringToCharset(FromUtf8(utf8), charset, missing);
}

char32_t CharToUnicode(int b, int charset) {
  b &= 0xFF;
  charset = ResolveCharset(charset);
  // Bytes below 0x80 are the same in every charset; above that, UTF-8 has no single-byte
  // character, so it gets U+FFFD.
  if (b < 0x80)
    return static_cast<char32_t>(b);
  if (charset == CHARSET_UTF8)
    return kReplacementChar;
  return GetByteTable(*Info(charset)).to_unicode[b];
}

bool IsLeadByte(int b, int charset) {
  charset = ResolveCharset(charset);
  const CharsetInfo* info = Info(charset);
  // Only double-byte charsets have lead bytes; b & 0xFF keeps any int inside the table.
  return info && info->double_byte && GetByteTable(*info).lead[b & 0xFF];
}

char32_t CharPairToUnicode(int lead, int trail, int charset) {
  charset = ResolveCharset(charset);
  const CharsetInfo* info = Info(charset);
  if (!info || !info->double_byte)
    return kReplacementChar;
  return GetByteTable(*info).Pair(static_cast<byte>(lead), static_cast<byte>(trail));
}

int UnicodeToChar(char32_t c, int charset) {
  charset = ResolveCharset(charset);
  // ASCII comes back as itself in every charset; other characters give -1 for UTF-8 and for any
  // character without a single byte, pairs included.
  if (c < 0x80)
    return static_cast<int>(c);
  if (charset == CHARSET_UTF8)
    return -1;
  const ByteTable& t = GetByteTable(*Info(charset));
  auto q = t.from_unicode.find(c);
  return q == t.from_unicode.end() ? -1 : q->second;
}

} // namespace quibo

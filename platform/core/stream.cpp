/*
 * Implements the byte streams: the Stream base turns each typed read and write into the two
 * virtual hooks ReadBytes and WriteBytes, which StringStream, MemReadStream and FileStream supply
 * over a growing String, borrowed bytes and a stdio FILE. Numbers are written as little-endian
 * bytes assembled by hand, and lengths as packed ints. A fault only sets a flag through SetError,
 * which also throws once checking mode is on. The settings-file frame at the end wraps a serialize
 * callback in a StringStream when storing. When loading, it checks the frame first and only then
 * runs the same callback over a MemReadStream in checking mode.
 */
#include "platform/core/stream.h"

#include "platform/core/file.h"

#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace quibo {

// Clamped at 0, so a position past the size reads as nothing left rather than a negative count; an
// unknown size (-1) stays -1, which sends GetString to its piecewise path.
int64 Stream::GetLeft() const {
  int64 size = GetSize();
  return size < 0 ? -1 : std::max<int64>(0, size - GetPos());
}

bool Stream::IsEof() const { return GetLeft() == 0; }

// The flag is set before the throw, so a caller that catches StreamError still sees IsError;
// outside checking mode the reader goes on and must test IsError itself.
void Stream::SetError(const char* what) {
  error_ = true;
  if (checking_)
    throw StreamError(what);
}

// Zero and negative sizes never reach the ReadBytes hook.
int Stream::Get(void* data, int size) {
  if (size <= 0)
    return 0;
  return ReadBytes(data, size);
}

// On short data the missing tail is zeroed before the fault, so typed readers built on this return
// zeros for what was not there: two of four bytes read leave the upper two bytes 0.
bool Stream::GetAll(void* data, int size) {
  if (size <= 0)
    return true;
  int got = Get(data, size);
  if (got == size)
    return true;
  std::memset(static_cast<char*>(data) + got, 0, static_cast<size_t>(size - got));
  SetError("Unexpected end of data");
  return false;
}

// The position is put back only when a byte was read; at the end nothing moved, so no Seek is
// needed.
int Stream::Peek() {
  int64 pos = GetPos();
  int c = Get8();
  if (c >= 0)
    Seek(pos);
  return c;
}

// The end of data gives -1 without setting the error flag, unlike Get16 and the wider reads, which
// go through GetAll.
int Stream::Get8() {
  unsigned char c;
  return Get(&c, 1) == 1 ? c : -1;
}

// Little-endian by hand: the bytes 0x34 0x12 give 0x1234 whatever the host's byte order.
int Stream::Get16() {
  unsigned char b[2];
  GetAll(b, 2);
  return b[0] | (b[1] << 8);
}

int Stream::Get32() {
  unsigned char b[4];
  GetAll(b, 4);
  return static_cast<int>(static_cast<dword>(b[0]) | (static_cast<dword>(b[1]) << 8) |
                          (static_cast<dword>(b[2]) << 16) | (static_cast<dword>(b[3]) << 24));
}

// Two 4-byte halves, low first; each passes through dword so the sign of the low half cannot spill
// into the high 32 bits.
int64 Stream::Get64() {
  qword lo = static_cast<dword>(Get32());
  qword hi = static_cast<dword>(Get32());
  return static_cast<int64>(lo | (hi << 32));
}

double Stream::GetDouble() {
  int64 bits = Get64();
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// Inverse of PutPackedInt: the byte holds value + 1, so byte 0 gives -1 and byte 6 gives 5; 0xFF
// means the next four bytes hold value + 1, and the unsigned u - 1 wraps rather than overflows.
int Stream::GetPackedInt() {
  int c = Get8();
  if (c < 0) {
    SetError("Unexpected end of data");
    return 0;
  }
  dword u = c == 0xFF ? static_cast<dword>(Get32()) : static_cast<dword>(c);
  return static_cast<int>(u - 1);
}

String Stream::GetString(int size) {
  if (size < 0) {
    SetError("Negative length");
    return String();
  }
  int64 left = GetLeft();
  if (left >= 0 && size > left) {
    // Never allocate for a length the data cannot hold.
    Seek(GetSize());
    // The position goes to the end first, so reads after an ignored fault find no more bytes.
    SetError("Length past the end of data");
    return String();
  }
  String s;
  if (left >= 0) {
    // The length was checked against what is left, so this single allocation is bounded by the
    // data; a short read still returns an empty String, not a part.
    s.resize(static_cast<size_t>(size));
    if (!GetAll(s.data(), size))
      return String();
    return s;
  }
  // Size unknown: read in pieces so that a false length cannot make us allocate it all.
  char buf[4096];
  while (static_cast<int>(s.size()) < size) {
    int n = Get(buf, std::min<int>(sizeof buf, size - static_cast<int>(s.size())));
    // Each piece asks for at most the buffer or what is still missing; a read of 0 means the
    // source ended before the length was met.
    if (n <= 0) {
      SetError("Unexpected end of data");
      return String();
    }
    s.append(buf, static_cast<size_t>(n));
  }
  return s;
}

String Stream::GetPackedString() {
  int n = GetPackedInt();
  // A damaged length comes back as 0 or -1; testing the flag first keeps such a value from being
  // used as a length.
  if (IsError())
    return String();
  return GetString(n);
}

// Reads byte by byte up to LF; a CR is dropped only as the last byte before the LF or the end, so
// "a\r\n" gives "a" while "a\rb\n" keeps its CR, and a last line without LF is still returned.
String Stream::GetLine() {
  String s;
  for (;;) {
    int c = Get8();
    if (c < 0 || c == '\n')
      break;
    s += static_cast<char>(c);
  }
  if (!s.empty() && s.back() == '\r')
    s.pop_back();
  return s;
}

// Reads until Get returns 0 without consulting the size, so it also works where GetSize is -1.
String Stream::GetRest() {
  String s;
  char buf[8192];
  for (int n; (n = Get(buf, sizeof buf)) > 0;)
    s.append(buf, static_cast<size_t>(n));
  return s;
}

void Stream::Put(const void* data, int size) {
  if (size > 0)
    WriteBytes(data, size);
}

void Stream::Put8(int c) {
  unsigned char b = static_cast<unsigned char>(c);
  Put(&b, 1);
}

void Stream::Put16(int v) {
  unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  Put(b, 2);
}

void Stream::Put32(int v) {
  dword u = static_cast<dword>(v);
  unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                        static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
  Put(b, 4);
}

void Stream::Put64(int64 v) {
  Put32(static_cast<int>(static_cast<dword>(static_cast<qword>(v))));
  Put32(static_cast<int>(static_cast<dword>(static_cast<qword>(v) >> 32)));
}

void Stream::PutDouble(double v) {
  int64 bits;
  std::memcpy(&bits, &v, sizeof bits);
  Put64(bits);
}

// value + 1 in unsigned arithmetic: 5 writes byte 6, -1 writes byte 0, 253 writes 254; 254 would
// give 255, the marker, so it and every larger sum writes 0xFF and then value + 1 as four bytes.
void Stream::PutPackedInt(int v) {
  dword u = static_cast<dword>(v) + 1;
  if (u <= 254)
    Put8(static_cast<int>(u));
  else {
    Put8(0xFF);
    Put32(static_cast<int>(u));
  }
}

void Stream::PutPackedString(std::string_view s) {
  // The packed length is an int, so longer text is refused before anything is written.
  if (s.size() > static_cast<size_t>(INT_MAX)) {
    SetError("Text too long");
    return;
  }
  PutPackedInt(static_cast<int>(s.size()));
  Put(s);
}

Stream& Stream::operator%(bool& v) {
  // Any nonzero byte loads as true; storing writes 0 or 1.
  if (IsLoading())
    v = Get8() > 0;
  else
    Put8(v);
  return *this;
}

Stream& Stream::operator%(byte& v) {
  if (IsLoading()) {
    // Unlike the bool form, a missing byte here is a fault and loads as 0.
    int c = Get8();
    if (c < 0) {
      SetError("Unexpected end of data");
      c = 0;
    }
    v = static_cast<byte>(c);
  } else {
    Put8(v);
  }
  return *this;
}

Stream& Stream::operator%(int& v) {
  if (IsLoading())
    v = Get32();
  else
    Put32(v);
  return *this;
}

Stream& Stream::operator%(dword& v) {
  if (IsLoading())
    v = static_cast<dword>(Get32());
  else
    Put32(static_cast<int>(v));
  return *this;
}

Stream& Stream::operator%(int64& v) {
  if (IsLoading())
    v = Get64();
  else
    Put64(v);
  return *this;
}

Stream& Stream::operator%(double& v) {
  if (IsLoading())
    v = GetDouble();
  else
    PutDouble(v);
  return *this;
}

Stream& Stream::operator%(String& v) {
  if (IsLoading())
    v = GetPackedString();
  else
    PutPackedString(v);
  return *this;
}

Stream& Stream::operator%(WString& v) {
  if (IsLoading())
    v = FromUtf8(GetPackedString());
  else
    PutPackedString(ToUtf8(v));
  return *this;
}

Stream& Stream::Pack(int& v) {
  if (IsLoading())
    v = GetPackedInt();
  else
    PutPackedInt(v);
  return *this;
}

// StringStream -------------------------------------------------------------------------------

void StringStream::Seek(int64 pos) { pos_ = static_cast<size_t>(std::clamp<int64>(pos, 0, GetSize())); }

String StringStream::PickResult() {
  // The moved-from string is cleared explicitly because std::string guarantees only a valid state
  // after a move; pos_ resets so the stream starts anew.
  String r = std::move(data_);
  data_.clear();
  pos_ = 0;
  return r;
}

int StringStream::ReadBytes(void* data, int size) {
  size_t n = std::min(static_cast<size_t>(size), data_.size() - pos_);
  std::memcpy(data, data_.data() + pos_, n);
  pos_ += n;
  return static_cast<int>(n);
}

// Overwrites at the position and grows only past the end: "abcd" at position 2 written with "xyz"
// becomes "abxyz".
void StringStream::WriteBytes(const void* data, int size) {
  size_t n = static_cast<size_t>(size);
  if (pos_ + n > data_.size())
    data_.resize(pos_ + n);
  std::memcpy(data_.data() + pos_, data, n);
  pos_ += n;
}

// MemReadStream ------------------------------------------------------------------------------

void MemReadStream::Seek(int64 pos) { pos_ = static_cast<size_t>(std::clamp<int64>(pos, 0, GetSize())); }

int MemReadStream::ReadBytes(void* data, int size) {
  size_t n = std::min(static_cast<size_t>(size), size_ - pos_);
  std::memcpy(data, data_ + pos_, n);
  pos_ += n;
  return static_cast<int>(n);
}

// Writing is a fault, which throws in checking mode.
void MemReadStream::WriteBytes(const void*, int) { SetError("Stream is read-only"); }

// FileStream ---------------------------------------------------------------------------------

FileStream::~FileStream() { Close(); }

bool FileStream::Open(const String& path, Mode mode) {
  // Closing first lets one object be reopened, and its earlier fault is cleared. The trailing e of
  // each mode is glibc's close-on-exec flag, so programs started later do not inherit the
  // descriptor; the table follows the order of Mode.
  Close();
  ClearError();
  static const char* const modes[] = {"rbe", "wbe", "abe", "r+be"};
  file_ = std::fopen(path.c_str(), modes[mode]);
  if (file_) {
    struct stat st;
    // A folder opens for reading on Linux; it is not a file to read.
    if (fstat(fileno(file_), &st) == 0 && S_ISDIR(st.st_mode)) {
      std::fclose(file_);
      file_ = nullptr;
    }
  }
  // The direction is set even when opening failed.
  if (mode == READ)
    SetLoading();
  else
    SetStoring();
  return file_ != nullptr;
}

bool FileStream::Close() {
  if (!file_)
    return !IsError();
  // The flush and the error check come first and fclose runs whatever they found, so the FILE is
  // always released; a fault flagged by an earlier write also makes the result false.
  bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  return ok && !IsError();
}

int64 FileStream::GetPos() const { return file_ ? static_cast<int64>(ftello(file_)) : 0; }

void FileStream::Seek(int64 pos) {
  if (file_)
    fseeko(file_, static_cast<off_t>(std::clamp<int64>(pos, 0, GetSize())), SEEK_SET);
}

int64 FileStream::GetSize() const {
  if (!file_)
    return 0;
  // Flushing first makes buffered writes count in st_size; anything but a regular file (a pipe, a
  // device) gives -1, which GetLeft passes on.
  std::fflush(file_);
  struct stat st;
  if (fstat(fileno(file_), &st) != 0)
    return -1;
  return S_ISREG(st.st_mode) ? static_cast<int64>(st.st_size) : -1;
}

void FileStream::Flush() {
  if (file_ && std::fflush(file_) != 0)
    SetError("Write failed");
}

bool FileStream::Sync() {
  if (!file_)
    return false;
  // Flush hands stdio's buffer to the kernel, then fsync asks for it on disk; a failed flush also
  // makes this false.
  Flush();
  return fsync(fileno(file_)) == 0 && !IsError();
}

int FileStream::GetDescriptor() const { return file_ ? fileno(file_) : -1; }

int FileStream::ReadBytes(void* data, int size) {
  if (!file_)
    return 0;
  // A short count at the end or on a read error sets no flag here; GetAll does that.
  return static_cast<int>(std::fread(data, 1, static_cast<size_t>(size), file_));
}

void FileStream::WriteBytes(const void* data, int size) {
  if (!file_ || std::fwrite(data, 1, static_cast<size_t>(size), file_) != static_cast<size_t>(size))
    SetError("Write failed");
}

// Settings-file frame -------------------------------------------------------------------------

String StoreToString(const std::function<void(Stream&)>& serialize) {
  // Built in memory so the length can come last: an empty block gives "data", "end\0" and the
  // length 8, twelve bytes in all.
  StringStream out;
  out.SetStoring();
  out.Put("data");
  serialize(out);
  out.Put(std::string_view("end\0", 4));
  // The length counts "data" through "end\0", not itself.
  out.Put32(static_cast<int>(out.GetSize()));
  return out.PickResult();
}

bool LoadFromString(const String& data, const std::function<void(Stream&)>& serialize) {
  // The frame is checked before the object reads anything.
  if (data.size() < 12 || data.compare(0, 4, "data") != 0 ||
      data.compare(data.size() - 8, 4, std::string_view("end\0", 4)) != 0)
    return false;
  // The last four bytes hold the size minus themselves; for a 12-byte frame they must read 8.
  MemReadStream tail(data.data() + data.size() - 4, 4);
  if (static_cast<size_t>(static_cast<dword>(tail.Get32())) != data.size() - 4)
    return false;
  // Only the block, twelve frame bytes fewer than the data, so reads cannot run into the end
  // marker.
  MemReadStream in(data.data() + 4, data.size() - 12);
  in.SetLoading();
  in.SetChecking();
  try {
    serialize(in);
  } catch (const StreamError&) { return false; }
  // The flag is tested as well, since SetError sets it before throwing: a callback that caught
  // StreamError itself still fails the load.
  return !in.IsError();
}

bool StoreToFile(const String& path, const std::function<void(Stream&)>& serialize) {
  return SaveFile(path, StoreToString(serialize));
}

bool LoadFromFile(const String& path, const std::function<void(Stream&)>& serialize, int64 max_size) {
  std::optional<String> data = LoadFile(path, max_size);
  // False both when LoadFile gives nothing and when the frame or the block is bad.
  return data && LoadFromString(*data, serialize);
}

} // namespace quibo

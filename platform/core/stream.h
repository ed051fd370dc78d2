// Byte streams over memory and files.
//
// Integers are little-endian. A packed int (the settings files' form) is one byte holding
// value + 1 when value + 1 (as an unsigned 32-bit number) is at most 254, otherwise the
// byte 0xFF followed by value + 1 as a 4-byte int; so Null (INT_MIN) and -1 pack small too.
//
// Reading never goes past the data. A read that finds fewer bytes than asked, or data
// that cannot be right (a length larger than what is left, a bad packed form), sets the
// stream's error flag and gives zeros. In checking mode (SetChecking) it also throws
// StreamError, so a reader of outside bytes can stop at the first fault with one catch.
//
// A stream is loading or storing (SetLoading/SetStoring); the Serialize helpers and the
// operator% forms read or write the same fields with one piece of code, as the settings
// files do.
#pragma once

#include "platform/core/text.h"

#include <climits>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string_view>

namespace quibo {

class StreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Stream {
 public:
  virtual ~Stream() = default;

  // Position and size in bytes. GetSize is -1 where a stream cannot tell.
  virtual int64 GetPos() const = 0;
  virtual void Seek(int64 pos) = 0;
  virtual int64 GetSize() const = 0;
  virtual bool IsOpen() const { return true; }
  // Bytes left to read, -1 where a stream cannot tell.
  int64 GetLeft() const;
  bool IsEof() const;

  // Reading. Get reads up to size bytes and returns how many it read (short reads are
  // not errors); GetAll reads exactly size bytes or reports a fault.
  int Get(void* data, int size);
  bool GetAll(void* data, int size);
  int Peek(); // next byte, -1 at the end; the position does not move
  int Get8(); // next byte, -1 at the end (not a fault)
  int Get16();
  int Get32();
  int64 Get64();
  double GetDouble();
  int GetPackedInt();
  // Exactly size bytes as a String; a fault (and an empty String) when they are not there.
  String GetString(int size);
  // A packed length followed by that many bytes.
  String GetPackedString();
  // Up to the next LF (dropped, with a CR before it); the rest at the end.
  String GetLine();
  // Everything from the position to the end.
  String GetRest();

  // Writing.
  void Put(const void* data, int size);
  void Put(std::string_view s) { Put(s.data(), static_cast<int>(s.size())); }
  void Put8(int c);
  void Put16(int v);
  void Put32(int v);
  void Put64(int64 v);
  void PutDouble(double v);
  void PutPackedInt(int v);
  void PutPackedString(std::string_view s);
  virtual void Flush() {}

  // Faults.
  bool IsError() const { return error_; }
  void ClearError() { error_ = false; }
  // Sets the error flag; throws StreamError in checking mode.
  void SetError(const char* what = "Damaged or short data");
  void SetChecking(bool b = true) { checking_ = b; }
  bool IsChecking() const { return checking_; }

  // Direction for the Serialize helpers.
  void SetLoading() { loading_ = true; }
  void SetStoring() { loading_ = false; }
  bool IsLoading() const { return loading_; }
  bool IsStoring() const { return !loading_; }

  Stream& operator%(bool& v);
  Stream& operator%(byte& v);
  Stream& operator%(int& v);     // 4 bytes
  Stream& operator%(dword& v);   // 4 bytes
  Stream& operator%(int64& v);   // 8 bytes
  Stream& operator%(double& v);  // 8 bytes, IEEE
  Stream& operator%(String& v);  // packed length + bytes
  Stream& operator%(WString& v); // as its UTF-8 String
  // A packed int in either direction.
  Stream& Pack(int& v);

 protected:
  // Reads up to size bytes; returns how many were read.
  virtual int ReadBytes(void* data, int size) = 0;
  virtual void WriteBytes(const void* data, int size) = 0;

 private:
  bool error_ = false;
  bool checking_ = false;
  bool loading_ = true;
};

// A stream over a String of its own: reads from it, writes into it (overwriting at the
// position, growing at the end).
class StringStream : public Stream {
 public:
  StringStream() { SetStoring(); }
  explicit StringStream(String data) : data_(std::move(data)) {}

  int64 GetPos() const override { return pos_; }
  void Seek(int64 pos) override;
  int64 GetSize() const override { return static_cast<int64>(data_.size()); }
  const String& GetResult() const { return data_; }
  // Hands the data over and empties the stream.
  String PickResult();

 protected:
  int ReadBytes(void* data, int size) override;
  void WriteBytes(const void* data, int size) override;

 private:
  String data_;
  size_t pos_ = 0;
};

// A read-only stream over bytes the caller keeps alive.
class MemReadStream : public Stream {
 public:
  MemReadStream(const void* data, size_t size) : data_(static_cast<const char*>(data)), size_(size) {}
  explicit MemReadStream(std::string_view s) : MemReadStream(s.data(), s.size()) {}
  explicit MemReadStream(const char* s) : MemReadStream(std::string_view(s)) {}
  // The stream reads the caller's bytes in place: a temporary string would be gone
  // before the first read.
  explicit MemReadStream(String&&) = delete;

  int64 GetPos() const override { return static_cast<int64>(pos_); }
  void Seek(int64 pos) override;
  int64 GetSize() const override { return static_cast<int64>(size_); }

 protected:
  int ReadBytes(void* data, int size) override;
  void WriteBytes(const void* data, int size) override;

 private:
  const char* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A stream over a file. Open for reading, create (truncating) or append. Write faults
// (a full disk) set the error flag; Close reports them.
class FileStream : public Stream {
 public:
  enum Mode { READ, CREATE, APPEND, READWRITE };

  FileStream() = default;
  FileStream(const String& path, Mode mode) { Open(path, mode); }
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  bool Open(const String& path, Mode mode);
  // Flushes and closes; false when anything written could not be stored.
  bool Close();
  bool IsOpen() const override { return file_ != nullptr; }
  int64 GetPos() const override;
  void Seek(int64 pos) override;
  int64 GetSize() const override;
  void Flush() override;
  // Flushes to the disk itself (fsync).
  bool Sync();
  int GetDescriptor() const;

 protected:
  int ReadBytes(void* data, int size) override;
  void WriteBytes(const void* data, int size) override;

 private:
  std::FILE* file_ = nullptr;
};

// Settings files: the stream form of an object in a frame of "data", the block, "end\0"
// and the 4-byte length of the whole, so a cut or foreign file is recognised before the
// object sees it. Loading runs in checking mode; the load fails (false) on any fault and
// the object may then hold a part of the data. Storing writes through SaveFile (a failed
// store leaves the old file as it was). A file larger than max_size bytes fails the load
// without being read.
bool StoreToFile(const String& path, const std::function<void(Stream&)>& serialize);
bool LoadFromFile(const String& path, const std::function<void(Stream&)>& serialize,
                  int64 max_size = INT_MAX);
String StoreToString(const std::function<void(Stream&)>& serialize);
bool LoadFromString(const String& data, const std::function<void(Stream&)>& serialize);

} // namespace quibo

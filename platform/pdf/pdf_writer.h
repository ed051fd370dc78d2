// The object layer of a PDF file: numbered objects written in turn, streams (compressed
// with zlib when asked), and the cross-reference table and trailer at the end. The bytes
// go to a Stream as they are made, or are kept in memory. Also the number and string
// forms that PDF content uses.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/stream.h"
#include "platform/core/text.h"

namespace quibo::pdf {

// Appends an integer.
void PutInt(String& out, std::int64_t v);
// Appends a number with at most three decimals, trailing zeros dropped ("12.5", "-0.25").
void PutFixed(String& out, double v);
// The same for a value already counted in thousandths.
void PutMillis(String& out, std::int64_t millis);
// Appends a literal string "(...)", escaping what needs it.
void PutLiteral(String& out, std::string_view s);
// Appends bytes as upper-case hex digits, two a byte: the inside of a hex string "<...>".
void PutHex(String& out, std::string_view bytes);
// data compressed with zlib at level (0-9) into out; empty when zlib fails. Safe on any
// thread: each keeps its own compressor state.
void Deflate(std::string_view data, int level, String& out);

// A block of bytes for a thread to reuse: grown when asked for more, never cleared, so
// that work done over and over neither allocates nor zero-fills its buffer each time.
class ScratchBytes {
 public:
  // At least n bytes, their contents left over from before.
  char* Get(std::size_t n);

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
};
// The largest block a thread keeps as scratch between uses.
constexpr std::size_t kKeptScratchBytes = std::size_t(16) << 20;

class Writer {
 public:
  // out: where the bytes go as they are made; null keeps them (Take hands them over).
  explicit Writer(Stream* out);
  ~Writer();

  // Reserves the number of an object written later (objects may refer to it first).
  int NewObject();
  // Writes object id with the given body ("<< ... >>", an array, ...).
  void WriteObject(int id, std::string_view body);
  // Writes object id as a stream: dict holds the entries besides /Length (and /Filter,
  // which is added when compress is true).
  void WriteStream(int id, std::string_view dict, std::string_view data, bool compress, int level = 6);
  // The same for data that Deflate compressed already.
  void WriteDeflatedStream(int id, std::string_view dict, std::string_view packed);
  // Writes the cross-reference table and trailer, with id (bytes) as the file's
  // identifier. Objects reserved and never written are listed as free.
  void Finish(int root, int info, std::string_view id);
  // The bytes kept in memory (nothing for a Writer over a stream).
  String Take();
  // True once the stream refused bytes; what follows is dropped.
  bool IsError() const { return error_; }

 private:
  // Records the object's offset and writes its header; false for an id out of range.
  bool BeginObject(int id);
  void Put(std::string_view s);
  void Flush();
  void PutStream(int id, std::string_view dict, std::string_view data, bool packed);

  Stream* out_;
  String data_;
  std::int64_t flushed_ = 0;          // bytes handed to out_ so far
  std::vector<std::int64_t> offsets_; // by object number - 1; -1 while unwritten
  bool error_ = false;
  String packed_;
};

} // namespace quibo::pdf

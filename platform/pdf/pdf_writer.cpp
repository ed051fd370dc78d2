#include "platform/pdf/pdf_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include <zlib.h>

namespace quibo::pdf {

namespace {

// Bytes gathered before they are handed to the stream.
constexpr std::size_t kFlushSize = 1 << 16;

} // namespace

void PutInt(String& out, std::int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void PutMillis(String& out, std::int64_t m) {
  if (m < 0) {
    out += '-';
    m = -m;
  }
  PutInt(out, m / 1000);
  int frac = int(m % 1000);
  if (frac == 0)
    return;
  char digits[4] = {'.', char('0' + frac / 100), char('0' + frac / 10 % 10), char('0' + frac % 10)};
  int n = 4;
  while (digits[n - 1] == '0')
    n--;
  out.append(digits, std::size_t(n));
}

void PutFixed(String& out, double v) {
  if (!std::isfinite(v))
    v = 0;
  PutMillis(out, std::llround(std::fmax(-1e12, std::fmin(1e12, v)) * 1000));
}

void PutLiteral(String& out, std::string_view s) {
  out += '(';
  for (char c : s) {
    auto u = std::uint8_t(c);
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 32 || u == 127) {
      char esc[4] = {'\\', char('0' + (u >> 6)), char('0' + ((u >> 3) & 7)), char('0' + (u & 7))};
      out.append(esc, 4);
    } else {
      out += c;
    }
  }
  out += ')';
}

void PutHex(String& out, std::string_view bytes) {
  static const char hex[] = "0123456789ABCDEF";
  for (unsigned char b : bytes) {
    out += hex[b >> 4];
    out += hex[b & 15];
  }
}

namespace {

// zlib's stream state is kept between streams: setting it up costs as much as
// compressing a page.
struct Deflater {
  z_stream z{};
  bool ok = false;
  explicit Deflater(int level) { ok = deflateInit(&z, level) == Z_OK; }
  ~Deflater() {
    if (ok)
      deflateEnd(&z);
  }
};

} // namespace

void Deflate(std::string_view data, int level, String& out) {
  level = std::clamp(level, 0, 9);
  thread_local std::unique_ptr<Deflater> deflaters[10]; // by level
  auto& d = deflaters[level];
  if (!d)
    d = std::make_unique<Deflater>(level);
  out.clear();
  if (!d->ok)
    return;
  z_stream& z = d->z;
  deflateReset(&z);
  // Streams of a page are far below 4 GB; a bound that large is refused rather than cut.
  if (data.size() > std::numeric_limits<uInt>::max() / 2)
    return;
  std::size_t bound = deflateBound(&z, uLong(data.size()));
  // Compressed into the thread's own buffer, grown but not cleared between streams, and
  // copied out at its size: a stream kept until its page is written holds no slack, and
  // no block of the bound's size is allocated and zero-filled for each stream. A stream
  // too large to keep a buffer for goes straight into out.
  thread_local ScratchBytes scratch;
  const bool direct = bound > kKeptScratchBytes;
  if (direct)
    out.resize(bound);
  char* buf = direct ? out.data() : scratch.Get(bound);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(buf);
  z.avail_out = uInt(bound);
  int rc = deflate(&z, Z_FINISH);
  std::size_t n = rc == Z_STREAM_END ? bound - z.avail_out : 0;
  if (direct)
    out.resize(n);
  else
    out.assign(buf, n);
}

char* ScratchBytes::Get(std::size_t n) {
  if (n > size_) {
    bytes_.reset(); // the old block goes before the new one is taken
    bytes_.reset(new char[n]);
    size_ = n;
  }
  return bytes_.get();
}

// 1.4: soft masks and transparency groups; a document that needs more says so in its
// catalog (/Version), as the header is written before its content is known.
Writer::Writer(Stream* out) : out_(out) { Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"); }

Writer::~Writer() = default;

int Writer::NewObject() {
  offsets_.push_back(-1);
  return int(offsets_.size());
}

void Writer::Put(std::string_view s) {
  if (error_)
    return;
  data_.append(s);
  if (out_ && data_.size() >= kFlushSize)
    Flush();
}

void Writer::Flush() {
  if (!out_ || error_ || data_.empty())
    return;
  std::string_view rest = data_;
  while (!rest.empty() && !out_->IsError()) {
    std::size_t n = std::min<std::size_t>(rest.size(), 1u << 30); // Put takes an int
    out_->Put(rest.data(), int(n));
    rest.remove_prefix(n);
  }
  flushed_ += std::int64_t(data_.size());
  data_.clear();
  error_ = out_->IsError();
}

bool Writer::BeginObject(int id) {
  if (id < 1 || id > int(offsets_.size()))
    return false;
  offsets_[std::size_t(id - 1)] = flushed_ + std::int64_t(data_.size());
  String head;
  PutInt(head, id);
  head += " 0 obj\n";
  Put(head);
  return true;
}

void Writer::WriteObject(int id, std::string_view body) {
  if (!BeginObject(id))
    return;
  Put(body);
  Put("\nendobj\n");
}

void Writer::WriteStream(int id, std::string_view dict, std::string_view data, bool compress, int level) {
  if (compress) {
    Deflate(data, level, packed_);
    data = packed_;
  }
  PutStream(id, dict, data, compress);
}

void Writer::WriteDeflatedStream(int id, std::string_view dict, std::string_view packed) {
  PutStream(id, dict, packed, true);
}

void Writer::PutStream(int id, std::string_view dict, std::string_view data, bool compress) {
  String body = "<<";
  body += dict;
  body += " /Length ";
  PutInt(body, std::int64_t(data.size()));
  if (compress)
    body += " /Filter /FlateDecode";
  body += " >>\nstream\n";
  if (!BeginObject(id))
    return;
  Put(body);
  Put(data);
  Put("\nendstream\nendobj\n");
}

void Writer::Finish(int root, int info, std::string_view id) {
  std::int64_t xref = flushed_ + std::int64_t(data_.size());
  String t = "xref\n0 ";
  PutInt(t, std::int64_t(offsets_.size()) + 1);
  t += "\n0000000000 65535 f \n";
  for (std::int64_t at : offsets_) {
    // Each entry is 20 bytes: a 10-digit offset, the generation, in use or free.
    char line[] = "0000000000 00000 n \n";
    std::int64_t v = std::max<std::int64_t>(at, 0);
    for (int i = 9; i >= 0; i--, v /= 10)
      line[i] = char('0' + v % 10);
    if (at < 0)
      std::memcpy(line + 11, "65535 f", 7);
    t.append(line, 20);
  }
  t += "trailer\n<< /Size ";
  PutInt(t, std::int64_t(offsets_.size()) + 1);
  t += " /Root ";
  PutInt(t, root);
  t += " 0 R /Info ";
  PutInt(t, info);
  t += " 0 R /ID [<";
  String h;
  PutHex(h, id);
  t += h + "> <" + h + ">] >>\nstartxref\n";
  PutInt(t, xref);
  t += "\n%%EOF\n";
  Put(t);
  Flush();
}

String Writer::Take() {
  if (out_)
    return String();
  String out = std::move(data_);
  data_.clear();
  return out;
}

} // namespace quibo::pdf

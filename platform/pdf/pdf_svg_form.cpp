#include "platform/pdf/pdf_svg_form.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <optional>

#include "platform/draw/svg.h"

namespace quibo::pdf {

namespace {

// cairo's file is our own making, from SVG that the metafile helper gave: still, it is
// read as any outside bytes are, every offset and length checked.

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool IsDelimiter(char c) { return std::string_view("()<>[]{}/%").find(c) != std::string_view::npos; }

struct Token {
  std::size_t begin = 0, end = 0; // in the file
};

// The tokens of a PDF object's text from `at` until the keyword "endobj" or "stream"
// (which ends the list), or false where the text breaks off.
bool Tokens(std::string_view f, std::size_t at, std::vector<Token>& out) {
  out.clear();
  while (at < f.size()) {
    char c = f[at];
    if (IsSpace(c)) {
      at++;
      continue;
    }
    if (c == '%') {
      while (at < f.size() && f[at] != '\n' && f[at] != '\r')
        at++;
      continue;
    }
    Token t{at, at + 1};
    if (c == '(') {
      int depth = 0;
      std::size_t i = at;
      for (; i < f.size(); i++) {
        if (f[i] == '\\') {
          i++;
          continue;
        }
        if (f[i] == '(')
          depth++;
        else if (f[i] == ')' && --depth == 0)
          break;
      }
      if (i >= f.size())
        return false;
      t.end = i + 1;
    } else if (c == '<' || c == '>') {
      if (at + 1 < f.size() && f[at + 1] == c) {
        t.end = at + 2;
      } else if (c == '<') {
        std::size_t close = f.find('>', at);
        if (close == std::string_view::npos)
          return false;
        t.end = close + 1;
      } else {
        return false;
      }
    } else if (c == '/' || !IsDelimiter(c)) {
      std::size_t i = at + 1;
      while (i < f.size() && !IsSpace(f[i]) && !IsDelimiter(f[i]))
        i++;
      t.end = i;
    }
    out.push_back(t);
    std::string_view word = f.substr(t.begin, t.end - t.begin);
    if (word == "endobj" || word == "stream")
      return true;
    at = t.end;
    if (out.size() > (std::size_t(1) << 22))
      return false;
  }
  return false;
}

std::optional<std::int64_t> Number(std::string_view s) {
  std::int64_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size())
    return std::nullopt;
  return v;
}

// One object of the file: the tokens of its value, and for a stream where its bytes start.
struct Parsed {
  std::vector<Token> tokens; // the value, without "N G obj" and the closing keyword
  bool stream = false;
  std::size_t data_at = 0;
};

class CairoFile {
 public:
  explicit CairoFile(std::string_view f) : f_(f) {}

  // Reads the cross-reference table.
  bool Open() {
    std::size_t sx = f_.rfind("startxref");
    if (sx == std::string_view::npos)
      return false;
    std::vector<Token> t;
    std::size_t at = sx + 9;
    while (at < f_.size() && IsSpace(f_[at]))
      at++;
    std::size_t end = at;
    while (end < f_.size() && f_[end] >= '0' && f_[end] <= '9')
      end++;
    auto xref = Number(f_.substr(at, end - at));
    if (!xref || *xref < 0 || std::uint64_t(*xref) >= f_.size() || f_.substr(std::size_t(*xref), 4) != "xref")
      return false;
    at = std::size_t(*xref) + 4;
    for (;;) {
      // A subsection: "first count", then count entries of 20 bytes.
      auto next_word = [&]() -> std::string_view {
        while (at < f_.size() && IsSpace(f_[at]))
          at++;
        std::size_t b = at;
        while (at < f_.size() && !IsSpace(f_[at]))
          at++;
        return f_.substr(b, at - b);
      };
      std::string_view w = next_word();
      if (w == "trailer")
        return !offsets_.empty();
      auto first = Number(w), count = Number(next_word());
      if (!first || !count || *first < 0 || *count < 0 || *count > 1000000)
        return false;
      while (at < f_.size() && IsSpace(f_[at]))
        at++;
      for (std::int64_t i = 0; i < *count; i++, at += 20) {
        if (at + 20 > f_.size())
          return false;
        std::string_view e = f_.substr(at, 20);
        auto offset = Number(e.substr(0, 10));
        if (!offset)
          return false;
        if (e[17] == 'n')
          offsets_[int(*first + i)] = std::size_t(*offset);
      }
    }
  }

  // Object id read; false where it is missing or damaged.
  bool Read(int id, Parsed& p) {
    auto it = offsets_.find(id);
    if (it == offsets_.end() || it->second >= f_.size())
      return false;
    std::vector<Token> t;
    if (!Tokens(f_, it->second, t) || t.size() < 4 || Word(t[0]) != std::to_string(id) || Word(t[2]) != "obj")
      return false;
    p.stream = Word(t.back()) == "stream";
    p.tokens.assign(t.begin() + 3, t.end() - 1);
    if (p.stream) {
      std::size_t at = t.back().end;
      if (f_.substr(at, 2) == "\r\n")
        at += 2;
      else if (at < f_.size() && f_[at] == '\n')
        at += 1;
      else
        return false;
      p.data_at = at;
    }
    return true;
  }

  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const auto& [id, at] : offsets_)
      ids.push_back(id);
    return ids;
  }

  std::string_view Word(const Token& t) const { return f_.substr(t.begin, t.end - t.begin); }
  std::string_view Text(std::size_t b, std::size_t e) const { return f_.substr(b, e - b); }

  // The reference at tokens[i] ("N G R"), or -1.
  int RefAt(const std::vector<Token>& t, std::size_t i) const {
    if (i + 2 >= t.size() || Word(t[i + 2]) != "R")
      return -1;
    auto n = Number(Word(t[i])), g = Number(Word(t[i + 1]));
    return n && g && *n > 0 && *n < (1 << 24) ? int(*n) : -1;
  }

  // The value of key in the dictionary that tokens[from] opens: its token range
  // [*b, *e); false when the key is not there.
  bool Entry(const std::vector<Token>& t, std::size_t from, std::string_view key, std::size_t* b,
             std::size_t* e) const {
    if (from >= t.size() || Word(t[from]) != "<<")
      return false;
    int depth = 0;
    for (std::size_t i = from; i < t.size(); i++) {
      std::string_view w = Word(t[i]);
      if (w == "<<" || w == "[")
        depth++;
      else if (w == ">>" || w == "]")
        depth--;
      else if (depth == 1 && w == key) {
        *b = i + 1;
        *e = ValueEnd(t, i + 1);
        return *e > *b;
      }
      if (depth == 0)
        return false;
    }
    return false;
  }

  // Where the value starting at tokens[i] ends.
  std::size_t ValueEnd(const std::vector<Token>& t, std::size_t i) const {
    if (i >= t.size())
      return i;
    if (RefAt(t, i) >= 0)
      return i + 3;
    std::string_view w = Word(t[i]);
    if (w != "<<" && w != "[")
      return i + 1;
    int depth = 0;
    for (; i < t.size(); i++) {
      std::string_view x = Word(t[i]);
      if (x == "<<" || x == "[")
        depth++;
      else if ((x == ">>" || x == "]") && --depth == 0)
        return i + 1;
    }
    return t.size();
  }

  // The bytes of a stream object.
  bool StreamData(const Parsed& p, std::string_view& data) {
    std::size_t b, e;
    if (!Entry(p.tokens, 0, "/Length", &b, &e))
      return false;
    std::optional<std::int64_t> length;
    if (int ref = RefAt(p.tokens, b); ref >= 0) {
      Parsed l;
      if (!Read(ref, l) || l.tokens.size() != 1)
        return false;
      length = Number(Word(l.tokens[0]));
    } else {
      length = Number(Word(p.tokens[b]));
    }
    if (!length || *length < 0 || std::uint64_t(*length) > f_.size() - p.data_at)
      return false;
    data = f_.substr(p.data_at, std::size_t(*length));
    return true;
  }

 private:
  std::string_view f_;
  std::map<int, std::size_t> offsets_;
};

// Copies objects of a cairo file into a form, each once, following their references.
class Copier {
 public:
  Copier(CairoFile& file, Form& form, int page) : file_(file), form_(form), page_(page) {}

  // The text of tokens [b, e) appended to o, its references made indexes of objects
  // copied too, and the entries of a dictionary named in `drop` left out.
  bool Append(Form::Object& o, const std::vector<Token>& t, std::size_t b, std::size_t e,
              std::string_view drop = {}) {
    std::size_t from = t[b].begin;
    for (std::size_t i = b; i < e; i++) {
      if (!drop.empty() && file_.Word(t[i]) == drop) {
        o.text.back() += String(file_.Text(from, t[i].begin));
        i = file_.ValueEnd(t, i + 1) - 1;
        from = i + 1 < e ? t[i + 1].begin : t[e - 1].end;
        continue;
      }
      int ref = file_.RefAt(t, i);
      if (ref < 0 || i + 3 > e)
        continue;
      int index = Copy(ref);
      if (index < 0)
        return false;
      o.text.back() += String(file_.Text(from, t[i].begin));
      o.refs.push_back(index);
      o.text.push_back(" ");
      i += 2;
      from = t[i].end;
    }
    if (from < t[e - 1].end)
      o.text.back() += String(file_.Text(from, t[e - 1].end));
    return true;
  }

  // The index of object id in the form, copied now if new; -1 on a fault.
  int Copy(int id) {
    if (id == page_)
      return -1; // only the page's parts are taken, never the page tree
    if (auto it = index_.find(id); it != index_.end())
      return it->second;
    if (form_.objects.size() > 100000)
      return -1;
    Parsed p;
    if (!file_.Read(id, p) || p.tokens.empty())
      return -1;
    int index = int(form_.objects.size());
    index_[id] = index;
    form_.objects.emplace_back();
    Form::Object o;
    o.text.push_back("");
    if (p.stream) {
      std::string_view data;
      if (!file_.StreamData(p, data) || file_.Word(p.tokens[0]) != "<<")
        return -1;
      // The dictionary's entries, /Length left to our writer.
      if (p.tokens.size() < 2 || !Append(o, p.tokens, 1, p.tokens.size() - 1, "/Length"))
        return -1;
      o.stream = true;
      o.data = String(data);
    } else if (!Append(o, p.tokens, 0, p.tokens.size())) {
      return -1;
    }
    form_.objects[std::size_t(index)] = std::move(o);
    return index;
  }

 private:
  CairoFile& file_;
  Form& form_;
  int page_;
  std::map<int, int> index_;
};

// The one page of the file: its object id.
int FindPage(CairoFile& file) {
  for (int id : file.Ids()) {
    Parsed p;
    if (!file.Read(id, p) || p.stream)
      continue;
    std::size_t b, e;
    if (file.Entry(p.tokens, 0, "/Type", &b, &e) && file.Word(p.tokens[b]) == "/Page")
      return id;
  }
  return -1;
}

std::optional<double> Real(std::string_view s) {
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size())
    return std::nullopt;
  return v;
}

// A number without an exponent, which PDF does not read.
void PutReal(String& s, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10f", v);
  String t(buf);
  while (t.size() > 1 && t.back() == '0')
    t.pop_back();
  if (t.back() == '.')
    t.pop_back();
  s += t;
}

} // namespace

std::size_t Form::Bytes() const {
  std::size_t n = 0;
  for (const Object& o : objects) {
    n += o.data.size() + sizeof(Object);
    for (const String& t : o.text)
      n += t.size();
  }
  return n;
}

bool FormOfCairoPdf(std::string_view f, Form& form) {
  CairoFile file(f);
  if (!file.Open())
    return false;
  int page = FindPage(file);
  Parsed p;
  if (page < 0 || !file.Read(page, p))
    return false;
  std::size_t box_b, box_e, contents_b, contents_e;
  if (!file.Entry(p.tokens, 0, "/MediaBox", &box_b, &box_e) || box_e - box_b != 6 ||
      !file.Entry(p.tokens, 0, "/Contents", &contents_b, &contents_e))
    return false;
  auto w = Real(file.Word(p.tokens[box_b + 3])), h = Real(file.Word(p.tokens[box_b + 4]));
  int contents = file.RefAt(p.tokens, contents_b);
  Parsed c;
  std::string_view content;
  if (!w || !h || *w <= 0 || *h <= 0 || contents < 0 || !file.Read(contents, c) || !c.stream ||
      !file.StreamData(c, content))
    return false;

  Form made;
  made.objects.emplace_back();
  Copier copier(file, made, page);
  Form::Object o;
  o.stream = true;
  o.data = String(content);
  o.text.push_back(" /Type /XObject /Subtype /Form /BBox [0 0 ");
  PutReal(o.text.back(), *w);
  o.text.back() += ' ';
  PutReal(o.text.back(), *h);
  o.text.back() += "] /Matrix [";
  PutReal(o.text.back(), 1.0 / *w);
  o.text.back() += " 0 0 ";
  PutReal(o.text.back(), 1.0 / *h);
  o.text.back() += " 0 0]";
  for (const char* key : {"/Resources", "/Group"}) {
    std::size_t b, e;
    if (!file.Entry(p.tokens, 0, key, &b, &e))
      continue;
    o.text.back() += ' ';
    o.text.back() += key;
    o.text.back() += ' ';
    if (!copier.Append(o, p.tokens, b, e))
      return false;
  }
  // The content's filter, as cairo gave it.
  std::size_t b, e;
  if (file.Entry(c.tokens, 0, "/Filter", &b, &e)) {
    o.text.back() += " /Filter ";
    if (!copier.Append(o, c.tokens, b, e))
      return false;
  }
  made.objects[0] = std::move(o);
  form = std::move(made);
  return true;
}

int WriteForm(Writer& w, const Form& form) {
  std::vector<int> ids(form.objects.size());
  for (int& id : ids)
    id = w.NewObject();
  for (std::size_t i = 0; i < form.objects.size(); i++) {
    const Form::Object& o = form.objects[i];
    String text;
    for (std::size_t k = 0; k < o.text.size(); k++) {
      text += o.text[k];
      if (k < o.refs.size()) {
        PutInt(text, ids[std::size_t(o.refs[k])]);
        text += " 0 R";
      }
    }
    if (o.stream)
      w.WriteStream(ids[i], text, o.data, false);
    else
      w.WriteObject(ids[i], text);
  }
  return ids[0];
}

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<String*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

} // namespace

String SvgAsCairoPdf(std::string_view svg) {
  Rectf box = GetSvgBoundingBox(svg);
  if (!(box.Width() > 0 && box.Height() > 0) || box.Width() > 1e6 || box.Height() > 1e6)
    return String();
  // In points, as the picture's box is at 96 user units an inch.
  const double cx = box.Width() * 0.75, cy = box.Height() * 0.75;
  String file;
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(AppendBytes, &file, cx, cy);
  cairo_pdf_surface_restrict_to_version(s, CAIRO_PDF_VERSION_1_4);
  cairo_t* cr = cairo_create(s);
  bool ok = PaintSvg(svg, cr, cx, cy);
  cairo_destroy(cr);
  cairo_surface_finish(s);
  ok = ok && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok ? file : String();
}

bool MakeSvgForm(std::string_view svg, Form& form) {
  String file = SvgAsCairoPdf(svg);
  return !file.empty() && FormOfCairoPdf(file, form);
}

} // namespace quibo::pdf

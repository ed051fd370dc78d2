// The QTF parser's styles: "$$" definitions, references by number or name, and the
// links from each style to the next.
#include "formats/qtf_parser.h"

#include "formats/qtf_parser_chars.h"
#include "platform/core/text_scan.h"

namespace quibo {

// The style's format replaces the current one, but the language and the page-break flag set before
// the reference are kept, and the format records the style's id.
void RichQtfParser::TakeStyleFormat(const Uuid& id) {
  int language = format.language;
  bool newpage = format.newpage;
  ChargeCopy(GetStyle(styles, id).format);
  format = GetStyle(styles, id).format;
  format.language = language;
  format.newpage = newpage;
  format.style = id;
}

// An unknown number or name leaves id at the default Uuid(), and the format of that id is taken.
// Numbers refer only to styles defined earlier in the text.
void RichQtfParser::StyleReference() {
  Uuid id;
  char c = *term;
  if (c >= '0' && c <= '9') {
    int n = ReadNumber();
    auto it = stylenumbers.find(n);
    if (it != stylenumbers.end())
      id = it->second.id;
  } else if (c == '\"' || c == '\'') {
    term++;
    String name = GetText(c);
    for (int i = 0; i < styles.GetCount(); i++)
      if (styles[i].name == name) {
        id = styles.GetKey(i);
        break;
      }
  } else {
    Error("Expected number");
  }
  TakeStyleFormat(id);
}

// Reads "$$number,next#uuid:name]". The format built in the enclosing '[' scope becomes the
// style's format, and the ']' that GetText consumes closes that scope, so it is popped here.
// Number 0 without a uuid keeps the default Uuid(), and the current format then takes that style's
// format right away.
void RichQtfParser::StyleDefinition() {
  Flush();
  term += 2;
  int number = ReadNumber();
  if (number < 0 || number > kQtfMaxStyleNumber)
    Error("Invalid style number");
  int next = number;
  if (*term == ',') {
    term++;
    next = ReadNumber();
  }
  Uuid id;
  if (*term == '#') {
    term++;
    int n = 0;
    qword part[4] = {};
    // Reads at most 33 hex digits but accepts exactly 32. Each group of 8 fills one 32-bit part,
    // and part[0] and part[2] become the low halves of the two words.
    for (int d; n < 33 && (d = HexDigitValue(*term)) >= 0;) {
      if (n < 32)
        part[n / 8] = (part[n / 8] << 4) | qword(d);
      n++;
      term++;
    }
    if (n != 32)
      Error("Invalid UUID !");
    id = Uuid(part[0] | (part[1] << 32), part[2] | (part[3] << 32));
  } else if (number != 0) {
    id = Uuid::Create();
  }
  String name;
  if (*term == ':') {
    term++;
    name = GetText(']');
  }
  RichStyle style;
  ChargeCopy(format);
  style.format = format;
  style.name = name;
  if (!scopes.empty()) {
    format = std::move(scopes.back().format);
    charset = scopes.back().charset;
    scopes.pop_back();
    FormatChanged();
  }
  // As the document keeps its styles: own id, no language, no page break.
  style.format.style = id;
  style.format.language = 0;
  style.format.newpage = false;
  styles.GetAdd(id) = std::move(style);
  // Redefining a number replaces its entry, so the last definition decides where the number and
  // its next link point.
  stylenumbers[number] = StyleNumber{id, next};
  if (id == Uuid())
    TakeStyleFormat(id);
}

// Runs after the whole text is read, so a next number may name a style defined later. Next numbers
// with no definition leave the style's link unchanged.
void RichQtfParser::LinkNextStyles() {
  for (const auto& [number, rec] : stylenumbers) {
    auto it = stylenumbers.find(rec.next);
    if (it == stylenumbers.end())
      continue;
    if (RichStyle* s = styles.FindPtr(rec.id))
      s->next = it->second.id;
  }
}

} // namespace quibo

// The QTF parser's objects ("@@"), fields ("{:") and the document's header and footer
// texts ("^H", "^F") and its page ("Y").
#include "formats/qtf_parser.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "formats/qtf_object_data.h"
#include "formats/qtf_parser_chars.h"
#include "formats/qtf_tables.h"

namespace quibo {

void RichQtfParser::ReadObject() {
  StorePendingTable();
  Flush();
  term += 2;
  if (*term == '#') {
    // A reference to an object held in memory. Text from files and the clipboard
    // must never reach memory through it, so it is skipped.
    term++;
    while (IsDigitAt())
      term++;
    if (*term)
      term++;
    return;
  }
  String type;
  while (IsQtfLetter(byte(*term)) || IsDigitAt() || *term == '_')
    type += *term++;
  if (*term == ':')
    term++;
  int cx = ReadDigitsClamped(0, RichParaFormat::kGeometryMax);
  bool keepratio = false;
  if (*term == '&') {
    keepratio = true;
    term++;
  } else if (*term == '*')
    term++;
  int cy = ReadDigitsClamped(0, RichParaFormat::kGeometryMax);
  int ydelta = 0;
  if (*term == '/') {
    term++;
    ydelta = ReadClamped(-RichParaFormat::kGeometryMax, RichParaFormat::kGeometryMax);
  }
  // A picture's crop, "~" and four numbers of twips separated by ";" (older text has none).
  Rect crop(0, 0, 0, 0);
  if (*term == '~') {
    term++;
    int* side[] = {&crop.left, &crop.top, &crop.right, &crop.bottom};
    for (int i = 0; i < 4; i++) {
      if (i && *term == ';')
        term++;
      *side[i] = ReadClamped(-kQtfMaxCrop, kQtfMaxCrop);
    }
  }
  while (*term > 0 && *term < 32)
    term++;
  String data;
  if (*term == '(') {
    term++;
    const char* end = term;
    while (*end && *end != ')')
      end++;
    data = QtfBase64Decode(std::string_view(term, end - term));
    term = *end ? end + 1 : end;
  } else if (*term == kQtfEscape) {
    term++;
    data = QtfReadTextData(term);
  } else {
    data = QtfRead7BitData(term);
  }
  RichObject object;
  object.Read(type, data, Size(cx, cy), context);
  object.KeepRatio(keepratio);
  object.SetYDelta(ydelta);
  object.SetCrop(crop);
  paragraph.AppendObject(object, format);
}

void RichQtfParser::ReadField() {
  StorePendingTable();
  Flush();
  term += 2;
  String id = GetText(':');
  String param = GetText(':');
  if (*term == '}')
    term++;
  if (RichPara::FindFieldType(id))
    paragraph.AppendField(id, param, format);
}

void RichQtfParser::ReadHeaderFooter(bool header) {
  term += 2;
  String qtf = GetTextToPair('^', '^');
  if (header) {
    target.header_qtf = qtf;
    SetRichTextFromQTF(target.header, qtf);
  } else {
    target.footer_qtf = qtf;
    SetRichTextFromQTF(target.footer, qtf);
  }
  target.changes.state = TextChange::kEverything;
}

// Six numbers (paper width and height, left, top, right and bottom margins in dots), then
// optionally whether the page was implied and the header and footer distances, or none;
// anything else leaves the document without a page of its own.
void RichQtfParser::ReadPageCode() {
  if (*term != '{')
    return;
  term++;
  String page = GetText('}');
  std::vector<int> v;
  for (const char* s = page.c_str(); *s && v.size() < 10;) {
    char* end = nullptr;
    long n = std::strtol(s, &end, 10);
    if (end == s || (*end && *end != ';'))
      break;
    v.push_back(int(std::clamp<long>(n, 0, kMaxLengthDots)));
    s = *end ? end + 1 : end;
  }
  if ((v.size() == 6 || v.size() == 7 || v.size() == 9) && v[0] > 0 && v[1] > 0) {
    PageSetup& p = target.page_setup;
    p.paper = Size(v[0], v[1]);
    p.left = v[2];
    p.top = v[3];
    p.right = v[4];
    p.bottom = v[5];
    p.source = v.size() > 6 && v[6] != 0 ? PageSource::kImplied : PageSource::kGiven;
    if (v.size() == 9) {
      p.header_y = v[7];
      p.footer_y = v[8];
    }
  }
  if (*term != '{')
    return;
  term++;
  String header = GetText('}');
  if (*term == '{')
    term++;
  String footer = GetText('}');
  target.first_page.Set(header, footer);
  target.changes.state = TextChange::kEverything;
}

} // namespace quibo

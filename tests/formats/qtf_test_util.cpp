/*
 * Turns parsed documents into strings the tests can compare. ParaText and Outline flatten text,
 * recursing into table cells. Diff walks two documents in step: styles by id, then header and
 * footer texts, then the body through DiffTxt, DiffTable and DiffParts. Each step returns a
 * description of the first difference, or an empty string when equal. Paragraphs are always
 * resolved against each side's own styles.
 */
#include "qtf_test_util.h"

#include <sstream>

namespace quibo::qtftest {

std::string ParaText(const RichTxt& txt, const RichStyles& styles, int i) {
  // A table part cannot be read as a paragraph, so a placeholder stands in for it.
  if (txt.IsTable(i))
    return "<table>";
  return ToUtf8(txt.GetPara(i, styles).GetText());
}

std::string Outline(const RichTxt& txt, const RichStyles& styles) {
  std::string s;
  for (int i = 0; i < txt.GetPartCount(); i++) {
    if (i)
      s += "|";
    if (!txt.IsTable(i)) {
      s += ParaText(txt, styles, i);
      continue;
    }
    const RichTable& t = txt.GetPartTable(i);
    s += "{";
    for (int r = 0; r < t.GetRows(); r++) {
      if (r)
        s += "//";
      // Rows may differ in cell count, so each row bounds its own loop. Nested cells use the same
      // style map as the document.
      for (int c = 0; c < t.cell[r].GetCount(); c++) {
        if (c)
          s += "/";
        s += Outline(t.cell[r][c].text, styles);
      }
    }
    s += "}";
  }
  return s;
}

std::string LastParaText(const RichText& doc) {
  // An empty document gives an empty string rather than reading part -1.
  if (doc.GetPartCount() == 0)
    return "";
  return ParaText(doc, doc.styles, doc.GetPartCount() - 1);
}

namespace {

// Names every differing aspect rather than stopping at the first. The first check covers the whole
// character format, and the later ones narrow down which field differs.
std::string DiffFormat(const RichPara::Format& a, const RichPara::Format& b) {
  std::string d;
  auto add = [&](bool differs, const char* name) {
    if (differs) {
      d += " ";
      d += name;
    }
  };
  const RichPara::CharFormat& ca = a;
  const RichPara::CharFormat& cb = b;
  add(!(ca == cb), "charformat");
  add(a.GetStyle() != b.GetStyle(), "fontflags");
  add(a.GetFace() != b.GetFace(), "face");
  add(a.GetHeight() != b.GetHeight(), "height");
  add(a.language != b.language, "language");
  add(a.ink != b.ink || a.paper != b.paper, "colors");
  add(a.link != b.link || a.indexentry != b.indexentry, "link/index");
  add(a.script != b.script || a.capitals != b.capitals || a.dashed != b.dashed, "script/caps/dashed");
  const RichNumberFormat& na = a;
  const RichNumberFormat& nb = b;
  add(!(na == nb), "numbering");
  add(a.style != b.style, "style");
  // The label check puts both values into the name, so a mismatch shows them.
  add(a.label != b.label, ("label '" + a.label + "' vs '" + b.label + "'").c_str());
  add(a.tabs != b.tabs, "tabs");
  add(a.align != b.align || a.ruler != b.ruler || a.before != b.before || a.lm != b.lm ||
          a.indent != b.indent || a.rm != b.rm || a.after != b.after,
      "geometry");
  add(a.rulerink != b.rulerink || a.rulerstyle != b.rulerstyle, "rule");
  add(a.tabsize != b.tabsize || a.bullet != b.bullet || a.linespacing != b.linespacing,
      "tabsize/bullet/spacing");
  add(a.newpage != b.newpage || a.firstonpage != b.firstonpage || a.keep != b.keep ||
          a.keepnext != b.keepnext || a.orphan != b.orphan,
      "flags");
  add(a.newhdrftr != b.newhdrftr || a.header_qtf != b.header_qtf || a.footer_qtf != b.footer_qtf, "hdrftr");
  return d;
}

// Stops at the first differing part. Character formats are copied into default paragraph formats
// so DiffFormat can name the fields, and only character fields can differ in such a pair.
std::string DiffParts(const Array<RichPara::Part>& a, const Array<RichPara::Part>& b, const std::string& at) {
  if (a.GetCount() != b.GetCount())
    return at + ": part count " + std::to_string(a.GetCount()) + " vs " + std::to_string(b.GetCount());
  for (int i = 0; i < a.GetCount(); i++) {
    const RichPara::Part& p = a[i];
    const RichPara::Part& q = b[i];
    std::string w = at + " part " + std::to_string(i);
    if (p.text != q.text)
      return w + ": text '" + ToUtf8(p.text) + "' vs '" + ToUtf8(q.text) + "'";
    if (!(p.format == q.format)) {
      RichPara::Format x, y;
      static_cast<RichPara::CharFormat&>(x) = p.format;
      static_cast<RichPara::CharFormat&>(y) = q.format;
      return w + ": character format:" + DiffFormat(x, y);
    }
    if (p.field != q.field || p.fieldparam != q.fieldparam)
      return w + ": field";
    if (p.IsObject() != q.IsObject())
      return w + ": object";
    if (p.IsObject()) {
      const RichObject& o = p.object;
      const RichObject& r = q.object;
      if (o.GetTypeName() != r.GetTypeName() || o.Write() != r.Write() || !(o.GetSize() == r.GetSize()) ||
          o.IsKeepRatio() != r.IsKeepRatio() || o.GetYDelta() != r.GetYDelta())
        return w + ": object data";
    }
  }
  return "";
}

// Declared ahead because DiffTable and DiffTxt call each other for text nested in cells.
std::string DiffTxt(const RichTxt& a, const RichStyles& sa, const RichTxt& b, const RichStyles& sb,
                    const std::string& at);

std::string DiffTable(const RichTable& a, const RichStyles& sa, const RichTable& b, const RichStyles& sb,
                      const std::string& at) {
  if (!(a.format == b.format))
    return at + ": table format";
  if (a.GetRows() != b.GetRows())
    return at + ": rows";
  for (int r = 0; r < a.GetRows(); r++) {
    if (a.cell[r].GetCount() != b.cell[r].GetCount())
      return at + ": cells of row " + std::to_string(r);
    for (int c = 0; c < a.cell[r].GetCount(); c++) {
      const RichCell& x = a.cell[r][c];
      const RichCell& y = b.cell[r][c];
      std::string w = at + " cell " + std::to_string(r) + "," + std::to_string(c);
      if (!(x.format == y.format))
        return w + ": cell format";
      if (x.vspan != y.vspan || x.hspan != y.hspan)
        return w + ": spans";
      std::string d = DiffTxt(x.text, sa, y.text, sb, w);
      if (!d.empty())
        return d;
    }
  }
  return "";
}

std::string DiffTxt(const RichTxt& a, const RichStyles& sa, const RichTxt& b, const RichStyles& sb,
                    const std::string& at) {
  // On a count mismatch, both outlines are added so the message shows where the parts went.
  if (a.GetPartCount() != b.GetPartCount())
    return at + ": part count " + std::to_string(a.GetPartCount()) + " vs " +
           std::to_string(b.GetPartCount()) + " (" + Outline(a, sa) + " vs " + Outline(b, sb) + ")";
  for (int i = 0; i < a.GetPartCount(); i++) {
    std::string w = at + " part " + std::to_string(i);
    if (a.IsTable(i) != b.IsTable(i))
      return w + ": table vs paragraph";
    if (a.IsTable(i)) {
      std::string d = DiffTable(a.GetPartTable(i), sa, b.GetPartTable(i), sb, w);
      if (!d.empty())
        return d;
      continue;
    }
    // Each side resolves through its own styles, so a style difference also shows here as a format
    // difference.
    RichPara p = a.GetPara(i, sa);
    RichPara q = b.GetPara(i, sb);
    if (!(p.format == q.format))
      return w + ": paragraph format:" + DiffFormat(p.format, q.format);
    std::string d = DiffParts(p.part, q.part, w);
    if (!d.empty())
      return d;
  }
  return "";
}

} // namespace

std::string Diff(const RichText& a, const RichText& b) {
  // Counts are compared first, then each of a's ids is looked up in b. Together these catch a
  // style that only b has, whatever the order in the maps.
  if (a.styles.GetCount() != b.styles.GetCount())
    return "style count";
  for (int i = 0; i < a.styles.GetCount(); i++) {
    int j = b.styles.Find(a.styles.GetKey(i));
    if (j < 0)
      return "style missing: " + a.styles[i].name;
    const RichStyle& s = a.styles[i];
    const RichStyle& t = b.styles[j];
    if (!(s.format == t.format))
      return "style format: " + s.name + ":" + DiffFormat(s.format, t.format);
    if (s.name != t.name)
      return "style name: " + s.name + " vs " + t.name;
    if (s.next != t.next)
      return "style next: " + s.name;
  }
  // Headers and footers are compared as QTF text, not as parsed documents.
  if (a.header_qtf != b.header_qtf)
    return "header: '" + a.header_qtf + "' vs '" + b.header_qtf + "'";
  if (a.footer_qtf != b.footer_qtf)
    return "footer";
  return DiffTxt(a, a.styles, b, b.styles, "body");
}

} // namespace quibo::qtftest

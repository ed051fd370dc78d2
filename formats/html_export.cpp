// HTML export. Lengths in dots are zoomed to pixels; each distinct CSS text is one class.
#include "formats/html_export.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sys/stat.h>

#include "formats/plain_text.h"
#include "platform/core/file.h"
#include "platform/draw/image.h"
#include "platform/codecs/image_codecs.h"

namespace quibo {

namespace {

// Pictures are rendered at most this many pixels a side.
constexpr int kMaxHtmlImageSide = 8192;

// Writes the color as uppercase "#RRGGBB". A null color yields an empty string, so a border
// declaration built with it carries only its width and "solid".
String Hex(Color c) {
  if (IsNull(c))
    return String();
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.GetR(), c.GetG(), c.GetB());
  return buf;
}

// Whether something of any kind (a file, a folder, a dangling link) has this name.
bool PathTaken(const String& path) {
  // lstat looks at the name itself and does not follow a link to its target, so a link whose
  // target is missing still counts as taken.
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Keeps ASCII letters, digits and "-_./~" as they are; the slash stays so folder separators
// survive. Every other byte becomes "%XX", including each byte of a UTF-8 sequence: "a b.png"
// becomes "a%20b.png".
String PercentEncode(const String& s) {
  String out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '/' || c == '~')
      out += char(c);
    else {
      char buf[4];
      // Four bytes hold "%XX" and the terminating NUL.
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

// A pointer into the map, or null when the key is absent; it is used at once, before the map can
// change.
const String* Lookup(const HtmlMap& map, const String& key) {
  int i = map.Find(key);
  return i < 0 ? nullptr : &map[i];
}

// Tries the whole link first, then the part before the last "#" with the fragment put back. If the
// map holds "doc.qtf" → "doc.html", then "doc.qtf#intro" becomes "doc.html#intro". A link found
// neither way is returned unchanged.
String LinkTarget(const HtmlMap& links, const String& link) {
  if (const String* v = Lookup(links, link))
    return *v;
  std::size_t hash = link.rfind('#');
  if (hash != String::npos)
    if (const String* v = Lookup(links, link.substr(0, hash)))
      return *v + link.substr(hash);
  return link;
}

} // namespace

// Works byte by byte, so UTF-8 sequences pass through untouched, since none of their bytes is one
// of the four escaped. The single quote is not escaped, so every attribute written here is
// double-quoted.
String HtmlEscape(std::string_view s) {
  String out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A bijective base-26 numbering from index to letters. Index 0 gives "A" and 25 gives "Z". For 26,
// n = 27 gives "A" and then n = 1 gives another "A", so "AA"; 27 gives "AB".
String HtmlClassName(int i) {
  String s;
  for (int n = i + 1; n > 0; n = (n - 1) / 26)
    s.insert(s.begin(), char('A' + (n - 1) % 26));
  return s;
}

// The leading space lets several lengths be joined into one shorthand, such as "padding: 2px 3px
// 2px 3px".
String CssPx(int v, Zoom z) { return " " + std::to_string(z.Scale(v)) + "px"; }

// A nonzero length that scales to zero becomes 1px (or -1px, keeping its sign), so a thin border
// stays visible at small zooms. Zero stays 0px.
String CssPxAtLeastOne(int v, Zoom z) {
  int p = z.Scale(v);
  if (v != 0 && p == 0)
    p = v > 0 ? 1 : -1;
  return " " + std::to_string(p) + "px";
}

// A null color is written as black (#000000), not left out.
String ColorToCss(Color c, const char* name) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s:#%02x%02x%02x;", name, IsNull(c) ? 0 : c.GetR(),
                IsNull(c) ? 0 : c.GetG(), IsNull(c) ? 0 : c.GetB());
  return buf;
}

// FindAdd gives the position of an identical text already in the index, so equal declaration texts
// share one class. A new text is appended and takes the next name.
String CssClassAttr(HtmlCssIndex& css, const String& text) {
  return " class=\"" + HtmlClassName(css.FindAdd(text)) + "\"";
}

// A face by its name, then the generic family a browser takes when it lacks the face.
static String Family(int face) {
  // The standard face writes no family, so the browser's default applies.
  switch (face) {
    case Font::STDFONT: return String();
    case Font::SERIF: return "font-family:serif;";
    case Font::SANSSERIF: return "font-family:sans-serif;";
    case Font::MONOSPACE: return "font-family:monospace;";
    default: break;
  }
  String name = Font::GetFaceName(face);
  if (name.empty())
    return String();
  // Quotes, backslashes and markup characters cannot end the name or the style element.
  String quoted;
  for (char c : name)
    if (c != '\'' && c != '"' && c != '\\' && c != '<' && c != '>' && c != ';' && c != '{' && c != '}')
      quoted += c;
  // Picks the fallback: fixed-pitch faces get monospace. A name containing "sans" stays sans-serif
  // even if it also contains "serif". Otherwise any serif-like word in the lowercased name chooses
  // serif.
  String lower = ToLowerAscii(name);
  const char* generic = "sans-serif";
  if (Font::GetFaceInfo(face) & Font::FIXEDPITCH)
    generic = "monospace";
  else if (lower.find("sans") == String::npos)
    for (const char* serif : {"serif", "times", "roman", "georgia", "garamond", "cambria", "book", "palatino",
                              "baskerville", "minion", "mincho", "song"})
      if (lower.find(serif) != String::npos)
        generic = "serif";
  return "font-family:'" + quoted + "'," + generic + ";";
}

// Heights are converted at 600 dots to 72 points, with integer division: 100 dots give 12pt and
// 105 dots also give 12pt. Every property is written, because this is the paragraph's full font
// that spans differ from.
String FontToCss(Font f) {
  return Family(f.GetFace()) + "font-size:" + std::to_string(f.GetHeight() * 72 / 600) + "pt;" +
         (f.IsBold() ? "font-weight:bold;" : "font-weight:normal;") +
         (f.IsItalic() ? "font-style:italic;" : "font-style:normal;") +
         (f.IsUnderline() ? "text-decoration:underline;" : "text-decoration:none;");
}

// Only the properties that differ from the base are written, so a span inherits the rest from its
// paragraph's class. Equal fonts give an empty string.
String FontToCssDiff(Font f, Font base) {
  String s;
  if (f.GetFace() != base.GetFace())
    s += Family(f.GetFace());
  if (f.GetHeight() != base.GetHeight())
    s += "font-size:" + std::to_string(f.GetHeight() * 72 / 600) + "pt;";
  if (f.IsBold() != base.IsBold())
    s += f.IsBold() ? "font-weight:bold;" : "font-weight:normal;";
  if (f.IsItalic() != base.IsItalic())
    s += f.IsItalic() ? "font-style:italic;" : "font-style:normal;";
  if (f.IsUnderline() != base.IsUnderline())
    s += f.IsUnderline() ? "text-decoration:underline;" : "text-decoration:none;";
  return s;
}

// Compared with the paragraph's own format. An empty result means the run needs no span at all.
String CharFormatToCss(const RichPara::CharFormat& f, const RichPara::CharFormat& base) {
  String s;
  if (f.ink != base.ink)
    s += ColorToCss(f.ink, "color");
  // A highlighted run keeps its background, as on the screen.
  if (f.paper != base.paper)
    s += IsNull(f.paper) ? String("background-color:transparent;") : ColorToCss(f.paper, "background-color");
  return s + FontToCssDiff(f, base);
}

// Bullets 1 to 4 become list items: 1 is a disc, 2 a circle, 3 and 4 a square. Margins go in CSS
// order: top, right, bottom, left. A list item gets 20 more pixels on the left for its marker, so
// a left margin scaling to 30 gives 50px.
String ParaFormatToCss(const RichPara::Format& f, Zoom z) {
  String s;
  bool list = f.bullet >= 1 && f.bullet <= 4;
  if (list)
    s += String("display:list-item;list-style-type:") +
         (f.bullet == 1   ? "disc"
          : f.bullet == 2 ? "circle"
                          : "square") +
         ";";
  s += "margin:" + std::to_string(z.Scale(f.before)) + "px " + std::to_string(z.Scale(f.rm)) + "px " +
       std::to_string(z.Scale(f.after)) + "px " + std::to_string(z.Scale(f.lm) + (list ? 20 : 0)) + "px";
  // The first-line indent applies only to paragraphs without a bullet.
  s += ";text-indent:" + std::to_string(f.bullet == 0 ? z.Scale(f.indent) : 0) + "px;";
  static const char* const align[] = {"left;", "right;", "center;", "justify;"};
  // Alignment codes 1 to 4 map to the table entries. Any other value writes no text-align, leaving
  // the browser's default.
  if (f.align >= 1 && f.align <= 4)
    s += String("text-align:") + align[f.align - 1];
  s += ColorToCss(f.ink, "color") + FontToCss(f);
  if (!IsNull(f.paper))
    s += ColorToCss(f.paper, "background-color");
  // Only the three special spacing codes set a line height; every other value keeps the browser's
  // default.
  if (f.linespacing == -1)
    s += "line-height:150%";
  else if (f.linespacing == -2)
    s += "line-height:200%";
  else if (f.linespacing == -3)
    s += "line-height:115%";
  return s;
}

// The width is the cell's own border plus the table's grid. The color is the cell's border color
// when the cell has its own width, else the grid color. For example, width 0 with grid 4 gives the
// grid color at a scaled width of at least 1px.
static void AppendCssBorder(String& css, const char* side, int width, Color color,
                            const RichTable::Format& tf, Zoom z) {
  css += String("border-") + side + ":" + CssPxAtLeastOne(width + tf.grid, z) + " solid " +
         Hex(width ? color : tf.gridcolor) + ";";
}

// counter_ is never reset, so names stay distinct across every object of one saver. With base
// "page" and "page_0.png" already present, the first picture becomes "page_1.png".
String DefaultHtmlObjectSaver::GetHtml(const RichObject& object, const String& link) {
  // A file already beside the page (a photo, a picture of an earlier export) is never
  // replaced: the picture takes the next name that does not exist yet.
  String name, path;
  do {
    name = base_ + "_" + std::to_string(counter_++) + ".png";
    path = folder_.empty() ? name : folder_ + "/" + name;
  } while (PathTaken(path));
  Size size = object.GetSize();
  Size shown(std::max(1, zoom_.Scale(size.cx)), std::max(1, zoom_.Scale(size.cy)));
  Size px = object.GetPixelSize();
  // When the pixel width is within tolerance_ percent of the zoomed width, the picture is shown at
  // its pixel size, 1:1. Shown 200 and pixels 205 with tolerance 5 gives 5*100/200 = 2 < 5, so it
  // is shown at 205. Shown is at least 1, so the division is defined.
  if (px.cx > 0 && px.cy > 0 && std::abs(std::int64_t(px.cx - shown.cx) * 100 / shown.cx) < tolerance_)
    shown = px;
  // Rendered at the pixel size when there is one, else at the shown size; never empty.
  Size r = px.cx > 0 && px.cy > 0 ? px : shown;
  r.cx = std::clamp(r.cx, 1, kMaxHtmlImageSide);
  r.cy = std::clamp(r.cy, 1, kMaxHtmlImageSide);
  Image img = object.ToImage(r);
  // An object that renders to nothing is written as a 1x1 picture, so the file and its reference
  // still exist.
  if (img.GetWidth() <= 0 || img.GetHeight() <= 0) {
    ImageBuffer b(1, 1);
    img = Image(std::move(b));
  }
  // A failed write only sets the flag; the img element is still written.
  if (!SaveFile(path, PNGEncoder(32).SaveString(img)))
    failed_ = true;
  // The file name is percent-encoded for the URL, then escaped for the attribute.
  String src = HtmlEscape(PercentEncode(name));
  String out;
  bool anchor = true;
  // A given link wraps the picture. Without one, a picture with a pixel size links to its own
  // file; otherwise there is no anchor.
  if (!link.empty())
    out += "<a href=\"" + HtmlEscape(link) + "\">";
  else if (std::int64_t(px.cx) * px.cy != 0)
    out += "<a href=\"" + src + "\">";
  else
    anchor = false;
  out += "<img src=\"" + src + "\" border=\"0\" alt=\"\" style=\"width: " + std::to_string(shown.cx) +
         "px; height: " + std::to_string(shown.cy) + "px\">";
  if (anchor)
    out += "</a>";
  return out;
}

static void TableToHtml(String& out, const RichTable& t, const RichStyles& styles, HtmlCssIndex& css,
                        const HtmlMap& links, const HtmlMap& labels, Zoom z, const HtmlMap& replace,
                        HtmlObjectSaver& saver) {
  const RichTable::Format& tf = t.format;
  // An outer layout table of three cells: a spacer for the left margin, the real table, and a
  // spacer for the right margin. The rows before and after span all three columns to give the
  // vertical spacing.
  out += "<table width=\"100%\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\">";
  if (tf.before > 0)
    out += "<tr><td height=" + CssPx(tf.before, z) + " colspan=\"3\"></td></tr>";
  out += "<tr>";
  if (tf.lm > 0)
    out += "<td><table border=\"0\" width=" + CssPx(tf.lm, z) + "><tr><td></td></tr></table></td>\r\n";
  out += "<td width=\"100%\">";
  out +=
      "<table width=\"100%\"" +
      CssClassAttr(css, "border-collapse:collapse;table-layout:auto;border:" + CssPxAtLeastOne(tf.frame, z) +
                            " solid " + Hex(tf.framecolor) + ';') +
      ">";
  int columns = t.GetColumns();
  if (columns > 0) {
    // Column widths become percentages of the sum of their nonnegative widths: 1000 and 3000 give
    // 25% and 75%. When every width is zero, each column gets 100/columns.
    std::int64_t sum = 0;
    for (int w : tf.column)
      sum += std::max(w, 0);
    out += "<colgroup>";
    for (int w : tf.column)
      out += "<col width=\"" +
             std::to_string(sum > 0 ? std::max(w, 0) * std::int64_t(100) / sum : 100 / columns) + "%\">";
    out += "</colgroup>\r\n";
  }
  for (int r = 0; r < t.GetRows(); r++) {
    out += "<tr>";
    for (int c = 0; c < columns; c++) {
      // Only the cell where a span starts writes a td; the cells it covers are skipped.
      if (!t.IsStartingCell(r, c))
        continue;
      const RichCell& cell = t.GetCell(r, c);
      const RichCell::Format& f = cell.format;
      String cs = "padding:" + CssPx(f.margin.top, z) + CssPx(f.margin.right, z) + CssPx(f.margin.bottom, z) +
                  CssPx(f.margin.left, z) + ";";
      AppendCssBorder(cs, "left", f.border.left, f.bordercolor, tf, z);
      AppendCssBorder(cs, "top", f.border.top, f.bordercolor, tf, z);
      AppendCssBorder(cs, "right", f.border.right, f.bordercolor, tf, z);
      AppendCssBorder(cs, "bottom", f.border.bottom, f.bordercolor, tf, z);
      cs += "background-color:" + Hex(f.color) + ';';
      cs += String("vertical-align:") +
            (f.align == RICH_VALIGN_TOP      ? "top"
             : f.align == RICH_VALIGN_BOTTOM ? "bottom"
             : f.align == RICH_VALIGN_CENTER ? "middle"
                                             : "") +
            ";";
      out += "<td" + CssClassAttr(css, cs);
      // Spans count the extra columns or rows and are clamped to what remains of the table. In 3
      // columns, a cell at column 1 with hspan 5 is clamped to 1 and gets colspan=2.
      int hspan = std::clamp(cell.hspan, 0, std::max(columns - c - 1, 0));
      int vspan = std::clamp(cell.vspan, 0, std::max(t.GetRows() - r - 1, 0));
      if (hspan)
        out += " colspan=" + std::to_string(hspan + 1);
      if (vspan)
        out += " rowspan=" + std::to_string(vspan + 1);
      out += ">";
      // Recursion shares the css index and the saver, so nested tables and pictures reuse the same
      // classes and file counter.
      RichTxtToHtml(out, cell.text, styles, css, links, labels, z, replace, saver);
      out += "</td>\r\n";
    }
    out += "</tr>";
  }
  out += "</table></td>\r\n";
  if (tf.rm > 0)
    out += "<td><table border=\"0\" width=" + CssPx(tf.rm, z) + "><tr><td></td></tr></table></td>";
  out += "</tr>";
  if (tf.after > 0)
    out += "<tr><td height=" + CssPx(tf.after, z) + " colspan=\"3\"></td></tr>";
  out += "</table>\r\n";
}

void RichTxtToHtml(String& out, const RichTxt& text, const RichStyles& styles, HtmlCssIndex& css,
                   const HtmlMap& links, const HtmlMap& labels, Zoom z, const HtmlMap& replace,
                   HtmlObjectSaver& saver) {
  // number advances only for paragraphs; tables are skipped before Next is called.
  RichPara::Number number;
  for (int i = 0; i < text.GetPartCount(); i++) {
    if (text.IsTable(i)) {
      TableToHtml(out, text.GetPartTable(i), styles, css, links, labels, z, replace, saver);
      continue;
    }
    RichPara p = text.GetPara(i, styles);
    RichPara::Format f = p.format;
    number.Next(f);
    if (f.ruler)
      out += "<hr>";
    bool bullet_mode = false;
    // A text-bullet paragraph with a tab in any text part is laid out as a two-cell table: the
    // label cell, as wide as the indent, then the text. The ruler, margins and indent are cleared
    // because the table now carries them.
    if (f.bullet == BULLET_TEXT)
      for (int k = 0; k < p.part.GetCount(); k++)
        if (p.part[k].IsText() && p.part[k].text.find(U'\t') != WString::npos)
          bullet_mode = true;
    if (bullet_mode) {
      out += "<table width=\"100%\" border=\"0\" cellpadding=\"2\" cellspacing=\"2\"><tr>";
      if (z.Scale(f.lm) >= 9)
        out += "<td width=\"" + std::to_string(z.Scale(f.lm) - 8) + "\"></td>";
      out += "<td valign=\"top\" width=\"" + std::to_string(std::max(z.Scale(f.indent), 0)) +
             "\" bgcolor=\"#F0F0F0\">\r\n";
      f.ruler = f.before = f.lm = f.indent = f.after = 0;
    }
    // Kept whole so the paragraph can be reopened in the next cell after a tab.
    String open = "<p";
    if (!f.label.empty()) {
      const String* id = Lookup(labels, f.label);
      // The labels map may rename an anchor; an unmapped label is used as it is.
      open += " id=\"" + HtmlEscape(id ? *id : f.label) + "\"";
    }
    open += CssClassAttr(css, ParaFormatToCss(f, z)) + ">";
    out += open;
    // Bullets are the list items' markers; a number is written before the text.
    if (f.bullet == BULLET_NONE)
      if (WString number_text = ListLabel(f, number); !number_text.empty())
        out += HtmlEscape(ToUtf8(number_text)) + "&nbsp;";
    // Before the first tab, a text-bullet paragraph is in its label. VisibleText is told whether
    // each character lies there.
    bool in_label = f.bullet == BULLET_TEXT;
    for (int k = 0; k < p.part.GetCount(); k++) {
      const RichPara::Part& part = p.part[k];
      String link = part.format.link.empty() ? String() : LinkTarget(links, part.format.link);
      if (part.IsObject()) {
        out += saver.GetHtml(part.object, link);
        continue;
      }
      // When the replace map has the run's index entry, its HTML is written verbatim in place of
      // the run's text.
      if (!part.format.indexentry.empty())
        if (const String* r = Lookup(replace, ToUtf8(part.format.indexentry))) {
          out += *r;
          continue;
        }
      if (part.IsField())
        continue;
      std::vector<std::pair<String, String>> tags;
      // A link starting with ":" gets no anchor.
      if (!link.empty() && link[0] != ':')
        tags.push_back({"<a href=\"" + HtmlEscape(link) + "\">", "</a>"});
      String pcss = CharFormatToCss(part.format, p.format);
      if (!pcss.empty())
        tags.push_back({"<span" + CssClassAttr(css, pcss) + ">", "</span>"});
      if (part.format.script == SCRIPT_SUPER)
        tags.push_back({"<sup>", "</sup>"});
      else if (part.format.script == SCRIPT_SUB)
        tags.push_back({"<sub>", "</sub>"});
      if (part.format.IsStrikeout())
        tags.push_back({"<strike>", "</strike>"});
      if (part.format.capitals)
        tags.push_back({"<span style=\"font-variant: small-caps;\">", "</span>"});
      // The tags open in the order added (anchor outermost) and close in reverse, so they always
      // nest properly.
      auto open_tags = [&] {
        for (auto& t : tags)
          out += t.first;
      };
      auto close_tags = [&] {
        for (auto it = tags.rbegin(); it != tags.rend(); ++it)
          out += it->second;
      };
      open_tags();
      // A space directly after a space becomes a no-break space so the browser does not collapse
      // the run: three spaces give " &nbsp;&nbsp;". prev starts again at each part.
      char32_t prev = 0;
      for (char32_t c : part.text) {
        if (c == '\t')
          in_label = false;
        c = VisibleText(std::u32string_view(&c, 1), in_label)[0];
        if (c == '\t' && bullet_mode) {
          // The whole open-tag list closes before the cell ends and reopens in the next.
          close_tags();
          out += "</p></td>\r\n<td valign=\"top\" bgcolor=\"#F0F0F0\">\r\n" + open;
          open_tags();
        } else if (c == '"')
          out += "&quot;";
        else if (c == '&')
          out += "&amp;";
        else if (c == '<')
          out += "&lt;";
        else if (c == '>')
          out += "&gt;";
        else if (c == 160)
          out += "&nbsp;";
        else if (c == ' ')
          out += prev == ' ' ? "&nbsp;" : " ";
        else if (c == '\t')
          out += "&nbsp;&nbsp;&nbsp;&nbsp;";
        else if (c >= 32 && c != 127)
          out += ToUtf8(WString(1, c));
        prev = c;
      }
      close_tags();
    }
    // An empty paragraph gets a no-break space so it keeps its line height.
    if (p.part.GetCount() == 0)
      out += "&nbsp;";
    out += "</p>";
    if (bullet_mode)
      out += "</td></tr></table>";
    out += "\r\n";
  }
}

// A new saver for each call, so picture numbering starts at 0 again, still skipping names that
// exist. The caller owns css and builds the style sheet or page from it afterwards.
String RichTextToHtml(const RichText& text, HtmlCssIndex& css, const HtmlMap& links, const HtmlMap& labels,
                      const String& folder, const String& base, Zoom zoom, const HtmlMap& replace,
                      int tolerance) {
  DefaultHtmlObjectSaver saver(folder, base, tolerance, zoom);
  String out;
  RichTxtToHtml(out, text, text.GetStyles(), css, links, labels, zoom, replace, saver);
  return out;
}

// Class names follow index order, so call this only after every body has been built; later
// additions would be missing.
String HtmlStyleSheet(const HtmlCssIndex& css) {
  String out;
  for (int i = 0; i < css.GetCount(); i++)
    out += "." + HtmlClassName(i) + "{" + css[i] + "}\r\n";
  return out;
}

// The body goes in as is, since it is already HTML; only the title and generator are escaped. The
// style sheet sits inside comment markers within the STYLE element.
String HtmlPage(const String& title, const String& generator, const HtmlCssIndex& css, const String& body) {
  String out = "<!DOCTYPE html>\r\n<HTML>\r\n<HEAD>\t\n";
  out += "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">\t\n";
  out += "<META NAME=\"Generator\" CONTENT=\"" + HtmlEscape(generator) + "\">\t\n";
  out += "<TITLE>" + HtmlEscape(title) + "</TITLE>\r\n";
  out +=
      "<STYLE TYPE=\"text/css\"><!--\r\n" + HtmlStyleSheet(css) + "\r\n-->\r\n</STYLE>\r\n</HEAD>\n<BODY>\n";
  out += body;
  out += "</BODY>\n</HTML>\n";
  return out;
}

} // namespace quibo

// Exporting a document as the body of an HTML page: paragraphs as "p", tables as layout
// tables, character formats as spans, objects as PNG files beside the page. Every CSS
// declaration text goes into a shared index whose position names its class;
// HtmlStyleSheet writes the style sheet from that index afterwards. Every text and
// attribute value is HTML-escaped.
#pragma once

#include <map>

#include "platform/core/containers.h"
#include "platform/core/text.h"
#include "richtext/model/richtext.h"
#include "richtext/model/zoom.h"

namespace quibo {

using HtmlCssIndex = Index<String>;
using HtmlMap = VectorMap<String, String>;

// What HTML stands for an embedded object.
class HtmlObjectSaver {
 public:
  virtual ~HtmlObjectSaver() = default;
  virtual String ExtraHtml() { return String(); }
  virtual String GetHtml(const RichObject& object, const String& link) = 0;
};

// Saves each object as "<base>_<n>.png" in the folder, n counting on past every name
// that exists already (no file beside the page is replaced), and shows it at its zoomed size.
class DefaultHtmlObjectSaver : public HtmlObjectSaver {
 public:
  DefaultHtmlObjectSaver(const String& folder, const String& base, int tolerance, Zoom zoom)
      : folder_(folder), base_(base), zoom_(zoom), tolerance_(tolerance) {}
  String GetHtml(const RichObject& object, const String& link) override;
  // True once a picture file could not be written.
  bool Failed() const { return failed_; }

 private:
  bool failed_ = false;
  String folder_;
  String base_;
  Zoom zoom_;
  int tolerance_;
  int counter_ = 0;
};

String RichTextToHtml(const RichText& text, HtmlCssIndex& css, const HtmlMap& links, const HtmlMap& labels,
                      const String& folder, const String& base, Zoom zoom, const HtmlMap& replace,
                      int tolerance);
void RichTxtToHtml(String& out, const RichTxt& text, const RichStyles& styles, HtmlCssIndex& css,
                   const HtmlMap& links, const HtmlMap& labels, Zoom zoom, const HtmlMap& replace,
                   HtmlObjectSaver& saver);
String HtmlStyleSheet(const HtmlCssIndex& css);
// A whole page around a body: the doctype (without it browsers render in quirks mode and
// HTML5 parsers report an error), the UTF-8 declaration, the generator, the escaped title
// and the style sheet of css.
String HtmlPage(const String& title, const String& generator, const HtmlCssIndex& css, const String& body);

// The builders of CSS declaration texts.
String CssPx(int v, Zoom z);
String CssPxAtLeastOne(int v, Zoom z);
String ColorToCss(Color c, const char* name);
String CssClassAttr(HtmlCssIndex& css, const String& text);
String FontToCss(Font f);
String FontToCssDiff(Font f, Font base);
String CharFormatToCss(const RichPara::CharFormat& f, const RichPara::CharFormat& base);
String ParaFormatToCss(const RichPara::Format& f, Zoom z);
String HtmlClassName(int i);
// Text with "&", "<", ">" and '"' escaped, for text and attribute values.
String HtmlEscape(std::string_view s);

} // namespace quibo

// The text of HTML offered by other programs: what a browser shows, as lines.
#include "formats/html_text.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

// Each case pairs raw bytes with the UTF-8 text expected of them: blocks, line breaks and list
// items end lines, table cells are split by tabs, script, style, comments and the head vanish, bad
// or out-of-range character references become U+FFFD, and a byte order mark or UTF-16 input is
// decoded first.
TEST(HtmlToText, TextAsABrowserShowsIt) {
  struct Case {
    // A string_view rather than a C string, so that the UTF-16 inputs can hold NUL bytes; those
    // are given with explicit lengths of 10, 6 and 4 bytes.
    std::string_view html;
    const char* text; // UTF-8
  } cases[] = {
      {"<meta charset='utf-8'><b>bold</b> and <i>italic</i>", "bold and italic"},
      {"<p>one</p><p>two</p>", "one\ntwo"},
      {"<div><p>nested</p></div>after", "nested\nafter"},
      {"a<br>b<br/><br>c", "a\nb\n\nc"},
      {"  many \n\t blanks   here  ", "many blanks here"},
      {"<ul><li>x</li><li>y</li></ul>", "x\ny"},
      {"<table><tr><td>1</td><td>2</td></tr><tr><th>3</th><td>4</td></tr></table>", "1\t2\n3\t4"},
      {"<pre>\n  kept  \n\tas is</pre>z", "  kept  \n\tas is\nz"},
      {"a<script>if (x < 1) y();</script><style>p{}</style><!-- note -->b", "ab"},
      {"<head><title>T</title></head><body>body</body>", "body"},
      {"<!DOCTYPE html><?xml x?>text", "text"},
      {"&lt;tag&gt; &amp; &quot;q&quot; &#65;&#x42;&nbsp;&euro;", "<tag> & \"q\" AB\u00a0\u20ac"},
      {"&unknown; &#; &#xZZ; &amp", "&unknown; &#; &#xZZ; &"},
      {"&#0;&#x110000;&#xD800;&#99999999999999999999;", "\ufffd\ufffd\ufffd\ufffd"},
      {"a < b and c<3", "a < b and c<3"},
      {"<a href='x>y' title=\"a>b\">link</a>", "link"},
      {"end in a tag <b class='x", "end in a tag"},
      {"<script>never closed", ""},
      {"<SCRIPT>x</Script>y", "y"},
      {"\xEF\xBB\xBFwith mark", "with mark"},
      {std::string_view("\xFF\xFE<\0p\0>\0\xE9\0", 10), "\u00e9"},
      {std::string_view("\xFE\xFF\0h\0i", 6), "hi"},
      {std::string_view("h\0i\0", 4), "hi"},
      {std::string_view("\xFF\xFE\x00\xD8x\0", 6), "\ufffdx"},
      {"bad \xFF byte", "bad \ufffd byte"},
      {"", ""},
  };
  // The result is turned to UTF-8 before comparing, and a failure prints the input that caused it.
  for (const Case& c : cases)
    EXPECT_EQ(ToUtf8(HtmlToText(c.html)), c.text) << c.html;
}

} // namespace
} // namespace quibo

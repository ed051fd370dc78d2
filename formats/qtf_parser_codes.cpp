// The QTF parser's format codes: what stands between "[" and the first space or line
// end (character and paragraph formats, numbering, tab stops, charsets).
#include "formats/qtf_parser.h"

#include "formats/qtf_charset.h"
#include "formats/qtf_tables.h"
#include "platform/draw/font.h"

namespace quibo {

// Codes that QtfCharsetFromCode does not know, reported as a negative result, leave the charset as
// it was.
void RichQtfParser::ReadCharset(const String& s) {
  int cs = QtfCharsetFromCode(s);
  if (cs >= 0)
    charset = byte(cs);
}

// After the '~' consumed by ReadCodes, a second '~' clears all tab stops. Otherwise these marks
// are read in a fixed order: optional '<', alignment '>' or '=', fill '.', '-' or '_', then '>'
// for a position counted from the right, then required digits. "~>.>500" is thus right-aligned,
// filled with 1, at right position 500. Stops beyond kQtfMaxTabStops are read and dropped.
void RichQtfParser::ReadTabStop() {
  if (*term == '~') {
    term++;
    format.tabs.clear();
    return;
  }
  RichTab tab;
  if (*term == '<')
    term++;
  if (*term == '>') {
    tab.align = RICH_ALIGN_RIGHT;
    term++;
  }
  if (*term == '=') {
    tab.align = RICH_ALIGN_CENTER;
    term++;
  }
  if (*term == '.') {
    tab.fillchar = 1;
    term++;
  }
  if (*term == '-') {
    tab.fillchar = 2;
    term++;
  }
  if (*term == '_') {
    tab.fillchar = 3;
    term++;
  }
  bool right = false;
  if (*term == '>') {
    right = true;
    term++;
  }
  int pos = ReadDigitsClamped(0, 0xFFFFFFF);
  // The position keeps only the bits below RIGHTPOS, and the RIGHTPOS bit marks it as counted from
  // the right.
  if (right)
    pos = (pos & (RichTab::RIGHTPOS - 1)) | RichTab::RIGHTPOS;
  tab.pos = pos;
  if (int(format.tabs.size()) < kQtfMaxTabStops)
    format.tabs.push_back(tab);
}

// The '[' is consumed here. The current format and charset are saved, after ChargeCopy is charged
// for the copy, so that ']' can restore them. Codes then apply one after another until a space or
// a line end. Reaching the end of the text is an error, since the scope would never close.
void RichQtfParser::ReadCodes() {
  term++;
  if (int(scopes.size()) >= kQtfMaxScopeDepth)
    Error("Too many nested scopes");
  ChargeCopy(format);
  scopes.push_back(Scope{format, charset});
  FormatChanged();
  for (;;) {
    byte c = byte(*term);
    if (c == 0)
      Error("Unexpected end of text");
    term++;
    if (c == ' ' || c == '\n')
      break;
    switch (c) {
      case '*': format.Bold(!format.IsBold()); break;
      case '/': format.Italic(!format.IsItalic()); break;
      case '_': format.Underline(!format.IsUnderline()); break;
      case '-': format.Strikeout(!format.IsStrikeout()); break;
      case 'T': format.Extra(!format.IsExtra()); break;
      case 'c': format.capitals = !format.capitals; break;
      case 'd': format.dashed = !format.dashed; break;
      // Superscript and subscript share the script field, so switching one on replaces the other,
      // and repeating a code returns to normal.
      case kQtfEscape: format.script = format.script == SCRIPT_SUPER ? SCRIPT_NORMAL : SCRIPT_SUPER; break;
      case ',': format.script = format.script == SCRIPT_SUB ? SCRIPT_NORMAL : SCRIPT_SUB; break;
      case 'G': format.Face(Font::STDFONT); break;
      case 'R': format.Face(Font::SERIF); break;
      case 'A': format.Face(Font::SANSSERIF); break;
      case 'C': format.Face(Font::MONOSPACE); break;
      case '!': {
        // A face that is not installed keeps its name.
        int face = Font::FindOrAddFaceName(GetText('!'));
        format.Face(face < 0 ? Font::SANSSERIF : face);
        break;
      }
      // A negative number passes ReadNumber, so the range test covers both ends.
      case '.': {
        int face = ReadNumber();
        if (face < 0 || face >= Font::GetFaceCount())
          Error("Invalid face number");
        format.Face(face);
        break;
      }
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
      // A digit picks one of ten fixed heights; "+n" sets any height, clamped to 0..32767.
      case '9': format.Height(kQtfFontSizeDigits[c - '0']); break;
      case '+': format.Height(ReadClamped(0, 32767)); break;
      case 'g': format.Face(Font::STDFONT).Height(QtfGuiFontHeight()); break;
      case '@': format.ink = GetColor("Unexpected end of text"); break;
      case '$': format.paper = GetColor("Unexpected end of text"); break;
      case '^': format.link = GetText('^'); break;
      case 'I': format.indexentry = FromUtf8(GetText(';')); break;
      // "%%" means en-US and "%-" means no language. Otherwise up to five bytes go to
      // QtfLanguageFromText; the array is zero-filled and holds six bytes, so the text is always
      // terminated, even when the end of the text cuts it short.
      case '%': {
        if (*term == '%') {
          term++;
          format.language = kQtfLanguageEnUs;
        } else if (*term == '-') {
          term++;
          format.language = 0;
        } else {
          char lang[6] = {};
          for (int i = 0; i < 5 && *term; i++)
            lang[i] = *term++;
          format.language = QtfLanguageFromText(lang);
        }
        break;
      }
      case '{': ReadCharset(GetText('}')); break;
      case 's': StyleReference(); break;
      case '<': format.align = RICH_ALIGN_LEFT; break;
      case '>': format.align = RICH_ALIGN_RIGHT; break;
      case '=': format.align = RICH_ALIGN_CENTER; break;
      case '#': format.align = RICH_ALIGN_JUSTIFY; break;
      case 'l': format.lm = ReadClamped(0, RichParaFormat::kGeometryMax); break;
      case 'r': format.rm = ReadClamped(0, RichParaFormat::kGeometryMax); break;
      case 'i':
        format.indent = ReadClamped(-RichParaFormat::kGeometryMax, RichParaFormat::kGeometryMax);
        break;
      case 'H': format.ruler = ReadClamped(0, RichParaFormat::kGeometryMax); break;
      case 'b': format.before = ReadClamped(0, RichParaFormat::kGeometryMax); break;
      case 'a': format.after = ReadClamped(0, RichParaFormat::kGeometryMax); break;
      case 'L': format.rulerstyle = ReadClamped(0, RichParaFormat::kGeometryMax); break;
      case 'h': format.rulerink = GetColor("Unexpected end of text"); break;
      // "tP" is followed by two texts, each ending at "^^". A 't' followed by digits sets the tab
      // size. A bare 't' changes nothing.
      case 't':
        if (*term == 'P') {
          term++;
          // A flip, like the other flags: the writer writes "tP" whenever the paragraph
          // differs from its base, in either direction.
          format.newhdrftr = !format.newhdrftr;
          format.header_qtf = GetTextToPair('^', '^');
          format.footer_qtf = GetTextToPair('^', '^');
        } else if (IsDigitAt()) {
          format.tabsize = ReadDigitsClamped(0, RichParaFormat::kGeometryMax);
        }
        break;
      case 'P': format.newpage = !format.newpage; break;
      case 'F': format.firstonpage = !format.firstonpage; break;
      case 'k': format.keep = !format.keep; break;
      case 'K': format.keepnext = !format.keepnext; break;
      case 'Q': format.orphan = !format.orphan; break;
      // Any byte other than 'w', 'd' or 'h' is consumed and gives single spacing.
      case 'p': {
        char s = *term;
        if (s == 0)
          Error("Unexpected end of text");
        term++;
        format.linespacing = s == 'w' ? LSP115 : s == 'd' ? LSP20 : s == 'h' ? LSP15 : LSP10;
        break;
      }
      // The byte is always consumed, and an unknown one gives a round bullet.
      case 'O': {
        char s = *term;
        if (s == 0)
          Error("Unexpected end of text");
        term++;
        format.bullet = s == '_'   ? BULLET_NONE
                        : s == '1' ? BULLET_ROUNDWHITE
                        : s == '2' ? BULLET_BOX
                        : s == '3' ? BULLET_BOXWHITE
                        : s == '9' ? BULLET_TEXT
                                   : BULLET_ROUND;
        break;
      }
      case 'o':
        format.bullet = BULLET_ROUND;
        format.indent = 150;
        break;
      case ':': format.label = GetText(':'); break;
      case 'n': format.before_number = GetText(';'); break;
      case 'm': format.after_number = GetText(';'); break;
      // All eight levels first go to none. Up to eight style characters then follow; the first
      // unknown character ends the list and is not consumed. "N1a!" gives NUMBER_1 and NUMBER_a
      // for the first two levels, none for the rest, and a reset.
      case 'N': {
        format.reset_number = false;
        for (auto& l : format.level_style)
          l = NUMBER_NONE;
        for (int i = 0; i < 8; i++) {
          char s = *term;
          int style = s == '-'   ? NUMBER_NONE
                      : s == '1' ? NUMBER_1
                      : s == '0' ? NUMBER_0
                      : s == 'a' ? NUMBER_a
                      : s == 'A' ? NUMBER_A
                      : s == 'i' ? NUMBER_i
                      : s == 'I' ? NUMBER_I
                                 : -1;
          if (style < 0)
            break;
          format.level_style[i] = byte(style);
          term++;
        }
        if (*term == '!') {
          term++;
          format.reset_number = true;
        }
        break;
      }
      case '~': ReadTabStop(); break;
      case 'Y': ReadPageCode(); break;
      // Unknown codes are skipped without an error.
      default: break; // "S", ";" and unknown codes
    }
  }
  // The paragraph takes the new format once all the codes have been read.
  SyncParaFormat();
}

} // namespace quibo

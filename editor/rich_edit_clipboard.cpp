// The clipboard and the X11 primary selection: the selection as a document, Copy, Cut and
// Paste, the formats offered and the order in which an offer's formats are taken, and the
// insertion of what was pasted or dropped. The "image" object kind's clipboard hooks live
// here too: the model leaves reading and writing pictures on the clipboard to the GUI.
#include "editor/editor_init.h"
#include "editor/image_file.h"
#include "editor/rich_edit.h"
#include "editor/core/text_edit.h"
#include "formats/document_io.h"
#include "formats/html_text.h"
#include "formats/plain_text.h"
#include "platform/codecs/image_codecs.h"
#include "platform/draw/svg.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/paste_clip.h"
#include "richtext/model/object_kind_util.h"
#include "richtext/model/object_kinds.h"
#include "richtext/model/plain_text_build.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace quibo {

namespace {

constexpr const char* kImageFormat = "image";

bool IsRtfFormat(const String& format) {
  for (const String& f : SplitFormatList(RichEdit::kRtfFormats))
    if (f == format)
      return true;
  return false;
}

String ImageClipData(const Image& img, const String& format) {
  return format == kImageFormat ? PNGEncoder().SaveString(img) : String();
}

} // namespace

void InstallImageClipHooks() {
  SetRichImageClipHooks([](PasteClip& clip) { return clip.Accept(kImageFormat); },
                        [](PasteClip& clip) {
                          // Refused by its header when over the object limit, not decoded first.
                          std::unique_ptr<StreamRaster> raster = OpenObjectRaster(clip.Get(kImageFormat));
                          return raster ? raster->GetImage() : Image();
                        },
                        [] { return String(kImageFormat); }, ImageClipData);
}

RichText RichEdit::GetSelectionText(int maxlen) const {
  RichText doc = SelectedPart(maxlen);
  // On the document's page, so that another program lays the copy out as the document:
  // a table's columns take their widths from the text width of the page.
  doc.page_setup = core.Get().page_setup;
  return doc;
}

RichText RichEdit::SelectedPart(int maxlen) const {
  if (core.GetSelection().tablesel) {
    RichText doc;
    doc.SetStyles(core.Get().GetStyles());
    doc.SetPartTable(0, core.Get().CopyTable(core.GetSelection().tablesel, core.GetSelection().cellsel));
    return doc;
  }
  if (core.GetSelection().selbeforetable) {
    RichText doc;
    doc.SetStyles(core.Get().GetStyles());
    int pos = 0;
    for (;;) {
      RichPos p = core.Get().GetRichPos(pos, 1);
      if (p.table == 0 || p.table_pos != pos || p.level != 1)
        break;
      doc.SetPartTable(doc.GetPartCount(), core.Get().CopyTable(p.table));
      pos += p.table_len + 1;
    }
    RichText rest = core.Get().Copy(pos, std::clamp(core.GetCursor() - pos, 0, std::max(maxlen, 0)));
    doc.AppendMove(rest);
    return doc;
  }
  const Selection& sel = core.GetSelection();
  return core.Get().Copy(sel.Low(), std::min(maxlen, sel.High() - sel.Low()));
}

RichObject RichEdit::GetSelectedObject() const {
  if (core.GetSelection().objectpos < 0)
    return RichObject();
  return core.Get().GetRichPos(core.GetSelection().objectpos).object;
}

void RichEdit::OfferClipboard(RichText doc) {
  // The text as a .txt file has it: a table's cells of a row between TABs, as a
  // spreadsheet or a mail takes them, list labels as characters; lines end with LF, as
  // X11 programs end them.
  AppendClipboardText(DocumentPlainText(doc, LineEnd::kLf));
  // Rendered when another program asks, from the document held until the clipboard changes
  // hands, not from whatever is selected then.
  auto held = std::make_shared<const RichText>(std::move(doc));
  AppendClipboard(kQtfFormat, [held] { return EncodeDocument(*held, DocumentKind::kQtf); });
  AppendClipboard(kRtfFormats, [held] { return EncodeDocument(*held, DocumentKind::kRtf); });
}

void RichEdit::Copy() {
  RichText doc;
  if (IsSelection())
    doc = GetSelectionText(INT_MAX);
  else if (core.GetSelection().objectpos >= 0)
    doc = core.Get().Copy(core.GetAnchor(), 1);
  else {
    BeepExclamation();
    return;
  }
  doc.ApplyZoom(clipzoom);
  ClearClipboard();
  OfferClipboard(std::move(doc));
  if (core.GetSelection().objectpos < 0)
    return;
  RichObject object = GetSelectedObject();
  const RichObjectType& kind = object.GetType();
  for (const String& f : SplitFormatList(kind.GetClipFormats())) {
    // A cropped picture goes out as an image of what shows, at its own pixels; the
    // rich-text flavours above keep it whole with its crop.
    if (f == kImageFormat && object.IsCropped())
      AppendClipboard(f, ImageClipData(object.ToImage(object.GetShownPixelSize()), f));
    else
      AppendClipboard(f, kind.GetClip(object.GetData(), f));
  }
}

void RichEdit::Cut() {
  if (IsReadOnly())
    return;
  Copy();
  if (IsSelection())
    RemoveSelection(false);
  else if (core.GetSelection().objectpos >= 0) {
    Remove(core.GetAnchor(), 1, false);
    MoveSetColumn(core.GetCursor());
  }
}

void RichEdit::Paste() {
  if (IsReadOnly())
    return;
  PasteClip clip = GetClipboardPasteClip();
  RichText doc;
  String format;
  if (AcceptClip(clip, doc, format))
    PasteInsert(std::move(doc), format);
}

RichText RichEdit::ObjectDocument(const RichObject& object) const {
  RichPara para;
  para.format = core.GetFormatInfo();
  para.AppendObject(object, core.GetFormatInfo());
  return MakeParagraphDoc(core.Get(), para, 1);
}

bool RichEdit::AcceptImageFiles(PasteClip& clip, RichText& doc) {
  const bool paste = clip.Accept(kFilesFormat);
  std::vector<String> files = clip.GetFiles();
  if (!files.empty() && IsImageFileName(files[0])) {
    if (!paste)
      return false; // only asked: the offer stays acceptable
    // A file too large, not a regular file, bytes no decoder reads or a picture over the
    // object limit: the offer's other formats are tried instead of pasting nothing.
    if (std::optional<String> bytes = ReadImageFile(files[0])) {
      const bool svg = IsSvgFileName(files[0]);
      if (OpenObjectRaster(*bytes) || (svg && IsSvgText(*bytes))) {
        doc = ObjectDocument(CreateRawImageObject(*bytes, 0, 0));
        return true;
      }
    }
  }
  clip.Reject();
  return false;
}

bool RichEdit::AcceptClip(PasteClip& clip, RichText& doc, String& format) {
  if (IsReadOnly())
    return false;
  if (clip.IsAvailable(kFilesFormat) && AcceptImageFiles(clip, doc)) {
    format = kFilesFormat;
    return true;
  }
  if (clip.Accept(kSvgFormat)) {
    String bytes = clip.Get(kSvgFormat);
    if (std::int64_t(bytes.size()) < kImageFileLimit && IsSvgText(bytes)) {
      doc = ObjectDocument(CreateRawImageObject(bytes, 0, 0));
      format = kFilesFormat;
      return true;
    }
    clip.Reject();
  }
  // The readers take any bytes and always give a document.
  if (clip.Accept(kQtfFormat)) {
    format = kQtfFormat;
    doc = DecodeDocument(clip.Get(kQtfFormat), DocumentKind::kQtf).doc;
    return true;
  }
  if (clip.AcceptAny(kRtfFormats)) {
    format = kRtfFormats;
    doc = DecodeDocument(clip.Get(clip.GetFormat()), DocumentKind::kRtf).doc;
    return true;
  }
  const RichObject::TypeMapType& kinds = RichObject::TypeMap();
  for (int i = 0; i < kinds.GetCount(); i++) {
    RichObjectType* kind = kinds[i];
    if (!kind || !kind->Accept(clip))
      continue;
    Value data = kind->ReadClip(clip);
    if (IsNull(data)) {
      clip.Reject(); // unreadable: another format may still serve
      continue;
    }
    RichObject object(kind, data, view_.GetPageSize());
    format = object.GetTypeName();
    doc = ObjectDocument(object);
    return true;
  }
  if (clip.AcceptText()) {
    format = kPlainTextFormat;
    WString t = FromUtf8(clip.GetText());
    doc = RichTextFromPlainText(std::u32string_view(t.data(), t.size()), core.GetFormatInfo());
    return true;
  }
  // A web page's fragment with no other form gives its text rather than nothing.
  if (clip.Accept(kHtmlFormat)) {
    format = kPlainTextFormat;
    doc = RichTextFromPlainText(HtmlToText(clip.Get(kHtmlFormat)), core.GetFormatInfo());
    return true;
  }
  return false;
}

void RichEdit::PasteInsert(RichText doc, const String& format) {
  if (IsReadOnly())
    return;
  doc.ApplyZoom(Zoom(clipzoom.d, clipzoom.m));
  PasteFilter(doc, format);
  core.PasteDocument(std::move(doc));
}

String RichEdit::GetSelectionData(const String& format) const {
  if (!IsSelection())
    return String();
  RichText doc = GetSelectionText(INT_MAX);
  doc.ApplyZoom(clipzoom);
  if (format == kQtfFormat)
    return EncodeDocument(doc, DocumentKind::kQtf);
  if (IsRtfFormat(format))
    return EncodeDocument(doc, DocumentKind::kRtf);
  return ClipTextForFormat(DocumentPlainText(doc, LineEnd::kLf), format);
}

} // namespace quibo

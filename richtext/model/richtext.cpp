/*
 * RichText adds a style map, page setup, headers and footers, and locking to RichTxt, and keeps
 * stored paragraphs in step with the styles. Each style change first resets caches, then runs a
 * paragraph operation through Update(ParaOp&), which applies it to every paragraph record, cells
 * included. StyleChangeOp moves paragraphs from one style to another. SetStylesOp gives every
 * paragraph a new serial and sends unknown styles to the default one. MergeStylesOp only copies
 * styles missing from the target and changes no paragraph. Init keeps the default style under the
 * nil Uuid in the map.
 */
#include "richtext/model/richtext.h"

namespace quibo {

namespace {

// Styles never carry a language or a page break: the language of a text is collected
// against the built-in default format, and a page break belongs to the paragraph.
void CleanStyleFormat(RichPara::Format& f, const Uuid& id) {
  f.style = id;
  f.language = 0;
  f.newpage = false;
}

} // namespace

// Paragraph operations -----------------------------------------------------------------

bool RichText::StyleChangeOp::Apply(Para& para) {
  if (para.style != from)
    return false;
  para.style = to;
  // The new serial discards cached unpacks, which were made against the old style.
  para.NewSerial();
  return true;
}

bool RichText::SetStylesOp::Apply(Para& para) {
  para.NewSerial();
  // A paragraph whose style is not in the new map falls back to the default style under Uuid().
  if (styles.Find(para.style) < 0)
    para.style = Uuid();
  return true;
}

bool RichText::MergeStylesOp::Apply(Para& para) {
  if (target.styles.Find(para.style) < 0) {
    RichStyle style = quibo::GetStyle(source.styles, para.style);
    style.format.style = para.style;
    target.styles.Add(para.style, std::move(style));
  }
  // Returning false tells Update that the source paragraph is unchanged.
  return false;
}

// Construction, copy, move -------------------------------------------------------------

RichText::RichText() { Init(); }

RichText::RichText(const RichText& src)
    : RichTxt(src),
      styles(src.styles),
      pagenumber_format(src.pagenumber_format),
      nolinks(src.nolinks),
      page_setup(src.page_setup),
      first_page(src.first_page) {}

RichText& RichText::operator=(const RichText& src) {
  if (this != &src) {
    RichTxt::operator=(src);
    styles = src.styles;
    pagenumber_format = src.pagenumber_format;
    nolinks = src.nolinks;
    page_setup = src.page_setup;
    first_page = src.first_page;
  }
  return *this;
}

RichText::RichText(RichText&& src) noexcept
    : RichTxt(std::move(src)),
      styles(std::move(src.styles)),
      pagenumber_format(src.pagenumber_format),
      nolinks(src.nolinks),
      page_setup(src.page_setup),
      first_page(std::move(src.first_page)) {
  // The copies and moves name every member: a member added to RichText goes into them
  // and here.
  struct Members : RichTxt {
    RecursiveMutex mutex;
    RichStyles styles;
    String pagenumber_format;
    bool nolinks;
    PageSetup page_setup;
    FirstPageHeaderFooter first_page;
  };
  static_assert(sizeof(Members) == sizeof(RichText),
                "a member of RichText is missing from its copy and move");
  // The moved-from text is left with an empty style map and a default page setup.
  src.styles = RichStyles();
  src.page_setup = PageSetup();
}

RichText& RichText::operator=(RichText&& src) noexcept {
  if (this != &src) {
    RichTxt::operator=(std::move(src));
    styles = std::move(src.styles);
    src.styles = RichStyles();
    pagenumber_format = src.pagenumber_format;
    nolinks = src.nolinks;
    page_setup = src.page_setup;
    src.page_setup = PageSetup();
    first_page = std::move(src.first_page);
  }
  return *this;
}

RichText::~RichText() = default;

void RichText::Init() {
  ResetTracking();
  RichStyle dflt;
  dflt.name = "Default";
  int i = styles.Find(Uuid());
  if (i < 0)
    styles.Add(Uuid(), std::move(dflt));
  else
    styles[i] = std::move(dflt);
  nolinks = false;
}

void RichText::Clear() {
  ClearParts();
  styles = RichStyles();
  header_qtf.clear();
  footer_qtf.clear();
  header.reset();
  footer.reset();
  pagenumber_format.clear();
  page_setup = PageSetup();
  first_page.Clear();
  Init();
}

// Styles -------------------------------------------------------------------------------

bool RichText::SetStyle(const Uuid& id, const RichStyle& style) {
  ResetCaches();
  // The copy is taken before GetAdd, since style may be an entry of this map that GetAdd disturbs.
  RichStyle copy = style; // style may live in this very map
  RichStyle& s = styles.GetAdd(id);
  s.format = std::move(copy.format);
  s.name = std::move(copy.name);
  s.next = copy.next;
  CleanStyleFormat(s.format, id);
  // Renaming id to itself touches only the paragraphs using that style, giving them new serials so
  // that they are unpacked again against its new format.
  StyleChangeOp op(id, id);
  return Update(op);
}

bool RichText::SetStyles(const RichStyles& newstyles) {
  ResetCaches();
  // Assigning the map to itself is skipped.
  if (&newstyles != &styles)
    styles = newstyles;
  for (int i = 0; i < styles.GetCount(); i++)
    CleanStyleFormat(styles[i].format, styles.GetKey(i));
  SetStylesOp op(styles);
  return Update(op);
}

void RichText::RemoveStyle(const Uuid& id) {
  if (styles.Find(id) < 0)
    return;
  ResetCaches();
  StyleChangeOp op(id, Uuid());
  // The paragraphs are moved to the default style before the key goes, so none refers to a missing
  // style.
  Update(op);
  styles.RemoveKey(id);
}

// Whole-document operations ------------------------------------------------------------

void RichText::AppendMove(RichText& source) {
  if (&source == this)
    return;
  ResetCaches();
  MergeStylesOp merge(*this, source);
  // Styles the source uses but this text lacks are copied over first, so the moved paragraphs keep
  // their formats.
  source.Update(merge);
  for (PartHolder& h : source.part) {
    // Moved paragraphs get new serials, so caches keyed by their old serials are not reused here.
    if (h.para)
      h.para->NewSerial();
    part.push_back(std::move(h));
  }
  source.ClearParts();
  MarkPartsChangedFrom(0);
}

void RichText::ApplyZoom(Zoom z) {
  // A zoom of m equal to d changes nothing and is skipped.
  if (z.m == z.d)
    return;
  const RichStyles old = styles;
  if (z.d > 0)
    for (RichStyle& style : styles)
      style.format.ApplyZoom(z);
  // The text is unpacked against the old map and stored against the zoomed one, so
  // every paragraph, table and cell is scaled exactly once.
  RichTxt::ApplyZoom(z, old, styles);
  MarkPartsChangedFrom(0);
}

// Building documents -------------------------------------------------------------------

void SetRichTextFromQTF(std::unique_ptr<RichText>& slot, const String& qtf) {
  slot.reset();
  // An empty QTF leaves the slot null rather than holding an empty document.
  if (!qtf.empty())
    slot = std::make_unique<RichText>(ParseQTF(qtf));
}

} // namespace quibo

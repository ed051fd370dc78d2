// The control words the RTF reader knows, as small integer ids, so that a handler tests
// an id instead of comparing strings. Control words not listed here get RTF_KW_NONE and
// are dropped by the reader (their group skipped when they were marked with "\*").
#pragma once

#include <string_view>

namespace quibo {

// clang-format off
#define QUIBO_RTF_KEYWORDS(X) \
  X(rtf) X(deff) X(fonttbl) X(colortbl) X(stylesheet) X(list) X(listoverride) X(info) X(generator) \
  X(ansi) X(mac) X(pc) X(pca) X(ansicpg) X(paperw) X(margl) X(margr) \
  X(paperh) X(margt) X(margb) X(landscape) X(pgwsxn) X(pghsxn) X(marglsxn) X(margrsxn) X(margtsxn) \
  X(margbsxn) X(lndscpsxn) X(titlepg) \
  X(headery) X(footery) X(pnf) X(htmautsp) \
  X(s) X(contextualspace) \
  X(f) X(fnil) X(froman) X(fswiss) X(fmodern) X(ftech) X(fscript) X(fdecor) X(fbidi) X(fcharset) X(cpg) X(falt) \
  X(red) X(green) X(blue) \
  X(field) X(fldinst) X(fldrslt) X(nonshppict) X(pict) X(shpinst) X(shppict) X(shprslt) X(shptxt) X(sv) X(sp) X(sn) \
  X(shpleft) X(shptop) X(shpright) X(shpbottom) \
  X(endash) X(emdash) X(tab) X(enspace) X(emspace) X(bullet) X(lquote) X(rquote) X(ldblquote) \
  X(rdblquote) X(line) X(page) X(sect) X(sbknone) X(sbkcol) X(sbkpage) X(sbkodd) X(sbkeven) X(bin) \
  X(header) X(footer) X(headerr) X(footerr) X(headerl) X(footerl) X(headerf) X(footerf) X(footnote) \
  X(chftn) X(chpgn) \
  X(bkmkstart) \
  X(par) X(cell) X(nestcell) X(pard) X(pntext) X(listtext) X(pn) X(pnlvlblt) X(pagebb) X(ql) X(qc) X(qr) X(qj) \
  X(fi) X(li) X(ri) X(lin) X(rin) X(sb) X(sa) X(sl) X(slmult) X(widowctrl) X(deftab) X(widctlpar) X(nowidctlpar) X(keep) X(keepn) \
  X(tql) X(tqc) X(tqr) X(tqdec) X(tldot) X(tlhyph) X(tlul) X(tlth) X(tleq) X(tx) X(tb) \
  X(intbl) X(itap) \
  X(nesttableprops) X(nonesttables) X(trowd) X(row) X(nestrow) X(trgaph) X(trql) X(trqr) X(trqc) X(trhdr) \
  X(trleft) X(trrh) X(trbrdrl) X(trbrdrt) X(trbrdrr) X(trbrdrb) X(trbrdrv) X(trbrdrh) X(trftsWidth) \
  X(trautofit) X(trpaddl) X(trpaddt) X(trpaddr) X(trpaddb) X(trpaddfl) X(trpaddft) X(trpaddfr) \
  X(trpaddfb) X(trspdl) X(trspdt) X(trspdr) X(trspdb) X(trspdfl) X(trspdft) X(trspdfr) X(trspdfb) \
  X(clpadl) X(clpadt) X(clpadr) X(clpadb) X(clpadfl) X(clpadft) X(clpadfr) X(clpadfb) \
  X(clbrdrl) X(clbrdrt) X(clbrdrr) X(clbrdrb) X(cltxlrtb) X(clshdng) X(clcbpat) X(clvmrg) \
  X(clvmgf) X(clmgf) X(clmrg) X(clftsWidth) X(clwWidth) X(cellx) X(clvertalt) X(clvertalc) X(clvertalb) \
  X(brdrw) X(brdrcf) X(brdrnone) X(brdrnil) X(brdrt) X(brdrb) X(brdrl) X(brdrr) X(box) X(brdrbtw) X(brdrbar) X(chbrdr) \
  X(brdrdot) X(brdrdash) X(brdrdashsm) X(brdrdashd) X(brdrdashdd) X(brdrhair) X(brdrs) X(brdrth) \
  X(brdrsh) X(brdrdb) X(brdrtriple) X(brdrwavy) X(brdrwavydb) X(brdrdashdot) X(brdrdashdotdot) \
  X(brdrdashdotstr) X(brdrtnthsg) X(brdrthtnsg) X(brdrtnthtnsg) X(brdrtnthmg) X(brdrthtnmg) \
  X(brdrtnthtnmg) X(brdrtnthlg) X(brdrthtnlg) X(brdrtnthtnlg) X(brdremboss) X(brdrengrave) \
  X(brdroutset) X(brdrinset) X(brdrframe) \
  X(plain) X(b) X(i) X(ul) X(uld) X(uldb) X(uldash) X(uldashd) X(uldashdd) X(ulth) X(ulw) \
  X(ulwave) X(ulnone) X(strike) X(strikedl) X(caps) X(scaps) X(super) X(up) X(sub) X(dn) \
  X(nosupersub) X(fs) X(cf) X(cb) X(highlight) X(chcbpat) X(lang) X(langfe) X(langnp) X(langfenp) X(v) \
  X(picw) X(pich) X(picwgoal) X(pichgoal) X(picscalex) X(picscaley) X(piccropl) X(piccropt) \
  X(piccropr) X(piccropb) X(emfblip) X(pngblip) X(jpegblip) X(wmetafile) X(dibitmap) \
  X(pnlvl) X(pnlvlbody) X(pndec) X(pncard) X(pnord) X(pnordt) X(pnlcltr) X(pnucltr) X(pnlcrm) \
  X(pnucrm) X(pnstart) X(pnprev) X(pntxtb) X(pntxta) \
  X(listtable) X(listoverridetable) X(listlevel) X(leveltext) X(levelnfc) X(levelnfcn) X(levelfollow) \
  X(listid) X(ls) X(ilvl) \
  X(cbpat) X(shading) X(annotation) X(cols) X(upr) X(ud) X(do) X(dptxbxtext)
// clang-format on

enum RtfKeyword : int {
  RTF_KW_NONE = 0,
#define QUIBO_RTF_KW_ENUM(name) RTF_KW_##name,
  QUIBO_RTF_KEYWORDS(QUIBO_RTF_KW_ENUM)
#undef QUIBO_RTF_KW_ENUM
  // The control symbols "\-", "\:", "\_" and "\|".
  RTF_KW_HYPHEN,
  RTF_KW_COLON,
  RTF_KW_UNDERSCORE,
  RTF_KW_BAR,
  RTF_KW_COUNT
};

// The id of a control word (its letters, without backslash and parameter), RTF_KW_NONE
// for words the reader does not know.
RtfKeyword FindRtfKeyword(std::string_view word);
// The letters of a keyword id ("-" and the like for the control symbols).
std::string_view RtfKeywordName(RtfKeyword id);
// Whether a keyword starts a destination: a group whose text is not the text of the
// group around it.
bool IsRtfDestination(RtfKeyword id);
// Whether a keyword names a border's line style, one that draws a line ("\brdrnone",
// "\brdrnil" and "\brdrtbl" draw none).
bool IsRtfBorderLine(RtfKeyword id);

} // namespace quibo

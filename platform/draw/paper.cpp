#include "platform/draw/paper.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace quibo {

namespace {

// A paper's sides: millimetres, or hundredths of an inch for the North American ones.
struct Paper {
  const char* name;
  int cx, cy;
  bool inch;
};

const Paper* FindPaper(const String& name) {
  static const Paper papers[] = {
      {"A4", 210, 297, false},
      {"A3", 297, 420, false},
      {"A5", 148, 210, false},
      {"B5", 176, 250, false},
      {"Letter", 850, 1100, true},
      {"Legal", 850, 1400, true},
      {"Executive", 725, 1050, true},
      {"Tabloid", 1100, 1700, true},
      {"iso_a4_210x297mm", 210, 297, false},
      {"iso_a3_297x420mm", 297, 420, false},
      {"iso_a5_148x210mm", 148, 210, false},
      {"na_letter_8.5x11in", 850, 1100, true},
      {"na_legal_8.5x14in", 850, 1400, true},
  };
  String lower = ToLowerAscii(name);
  for (const Paper& p : papers)
    if (ToLowerAscii(p.name) == lower)
      return &p;
  return nullptr;
}

} // namespace

Size PaperSizeMM(const String& name) {
  const Paper* p = FindPaper(name);
  if (!p)
    return Size(0, 0);
  if (!p->inch)
    return Size(p->cx, p->cy);
  return Size((p->cx * 254 + 500) / 1000, (p->cy * 254 + 500) / 1000);
}

Size PaperSizeDots(const String& name) {
  const Paper* p = FindPaper(name);
  if (!p)
    return Size(0, 0);
  if (p->inch)
    return Size(p->cx * 6, p->cy * 6);
  return Size((p->cx * 6000 + 127) / 254, (p->cy * 6000 + 127) / 254);
}

namespace {

String AskLocalePaperName() {
  // The locale's own answer where it is installed.
  if (locale_t loc = newlocale(LC_PAPER_MASK, "", locale_t(0))) {
    // A number in the answer's place, in its low 32 bits.
    auto width = std::uint32_t(reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, loc)));
    freelocale(loc);
    return width == 216 ? "Letter" : "A4";
  }
  // Else its name: the territories whose paper is Letter.
  const char* name = nullptr;
  for (const char* var : {"LC_ALL", "LC_PAPER", "LANG"})
    if ((name = std::getenv(var)) && *name)
      break;
  String locale = name ? name : "";
  std::size_t us = locale.find('_');
  if (us == String::npos)
    return "A4";
  String territory = locale.substr(us + 1, 2);
  for (const char* t : {"US", "CA", "PR", "MX", "PH", "CL", "CO", "CR", "GT", "NI", "PA", "SV", "VE"})
    if (territory == t)
      return "Letter";
  return "A4";
}

} // namespace

String LocalePaperName() {
  // Asked once for each setting of the variables the locale comes from: layout asks for
  // the default page often, and a locale is slow to open.
  static std::mutex mutex;
  static String key, name;
  String now;
  for (const char* var : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* v = std::getenv(var);
    now += v ? v : "";
    now += '\n';
  }
  std::lock_guard<std::mutex> lock(mutex);
  if (name.empty() || now != key) {
    name = AskLocalePaperName();
    key = now;
  }
  return name;
}

} // namespace quibo

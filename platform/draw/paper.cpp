#include "platform/draw/paper.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <cstdlib>

namespace quibo {

Size PaperSizeMM(const String& name) {
  static const struct {
    const char* name;
    int cx, cy;
  } papers[] = {
      {"A4", 210, 297},
      {"A3", 297, 420},
      {"A5", 148, 210},
      {"B5", 176, 250},
      {"Letter", 216, 279},
      {"Legal", 216, 356},
      {"Executive", 184, 267},
      {"Tabloid", 279, 432},
      {"iso_a4_210x297mm", 210, 297},
      {"iso_a3_297x420mm", 297, 420},
      {"iso_a5_148x210mm", 148, 210},
      {"na_letter_8.5x11in", 216, 279},
      {"na_legal_8.5x14in", 216, 356},
  };
  String lower = ToLowerAscii(name);
  for (const auto& p : papers)
    if (ToLowerAscii(p.name) == lower)
      return Size(p.cx, p.cy);
  return Size(0, 0);
}

String LocalePaperName() {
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

} // namespace quibo

// The application's icons, by index and by name, registered as the icon list "quiboImg".
#pragma once

#include "platform/draw/image.h"

#include <string_view>

namespace quibo {

struct quiboImg {
  enum Id {
    html,
    pdf,
    quibo64,
    fileprint,
    document_new,
    document_open,
    quibo32,
    export_ltx,
    export_pdb,
    export_xls,
    print,
    export_xml,
    export_doc,
    export_any,
    filesave,
    export_odt,
    export_psw,
    export_sxw,
    export_txt,
    export_exp,
    export_ott,
    FindReplace,
    filesaveas,
    quit,
    quibo128,
    help,
    import,
    image_folder,
    zoom_in,
    zoom_out,
    COUNT
  };
  static const Image& Get(int id);
  // By name; an empty image for a name that is not there.
  static const Image& Get(std::string_view name);
  static const char* GetName(int id);
  // Registers the list under "quiboImg" (once; later calls do nothing).
  static void Register();
};

} // namespace quibo

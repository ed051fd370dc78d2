// Stand-in until the header and footer editor lands: opens nothing, changes nothing.
#include "editor/formatting/table_dialogs.h"

namespace quibo {

bool RunHeaderFooterDialog(String&, String&, int) { return false; }

} // namespace quibo

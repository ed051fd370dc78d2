// Stand-ins for editing paragraphs through the ruler (adding tab stops, the tab menu,
// dragging margins, indents and tabs); the formatting work replaces this file.
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::RulerAddTab() {}
void RichEdit::RulerTabMenu() {}
void RichEdit::RulerBeginTrack() {}
void RichEdit::RulerTrack() {}

} // namespace quibo

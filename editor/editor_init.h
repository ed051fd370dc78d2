// Start-up of the editor package: its icon list and translation module are registered
// once, after the rich-text engine's own start-up. The static start-up runs it before
// main; RichEdit's constructor calls it too, so the order holds where the start-up unit
// is not linked in.
#pragma once

namespace quibo {

void EditorInitHook();
// Lets "image" objects go on the clipboard as pictures and come from pictures there.
void InstallImageClipHooks();

} // namespace quibo

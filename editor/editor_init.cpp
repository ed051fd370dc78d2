/*
 * Registers the editor package's icons, translations, clip hooks and header-footer dialog once,
 * after the rich-text engine's own start-up.
 */
#include "editor/editor_init.h"

#include <mutex>

#include "editor/editor_translations.h"
#include "editor/formatting/header_footer.h"
#include "editor/rich_edit_icons.h"
#include "richtext/model/para.h"

namespace quibo {

namespace {

[[maybe_unused]] const bool editor_package_started = (EditorInitHook(), true);

} // namespace

void EditorInitHook() {
  static std::once_flag once;
  // call_once lets the namespace-scope initializer and every later caller share one single run.
  std::call_once(once, [] {
    RichTextInitHook(); // PNG raster, object kinds, the engine's icons
    RichEditImg::Register();
    RegisterEditorTranslations();
    InstallImageClipHooks();
    InstallHeaderFooterDialog();
  });
}

} // namespace quibo

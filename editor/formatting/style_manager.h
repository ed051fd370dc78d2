// "Styles": the style manager, where the user creates, removes, renames and redefines the
// document's paragraph styles on a working copy, handed to the document on OK.
#pragma once

#include "editor/font_lists.h"
#include "editor/formatting/para_formatting.h"
#include "platform/core/containers.h"
#include "platform/core/uuid.h"
#include "platform/gui/widgets/array_ctrl.h"
#include "platform/gui/widgets/color_pusher.h"
#include "platform/gui/widgets/static_ctrls.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "richtext/model/richtext.h"

namespace quibo {

class Bar;

class StyleManager : public TopWindow {
 public:
  // Layout units; also the minimum size.
  static constexpr Size kSize = Size(700, 524);
  // The list's value indexes: the style's id (hidden) and its name (the one column).
  static constexpr int kKeyIndex = 0;
  static constexpr int kNameIndex = 1;
  static constexpr int kNameColumn = 0;

  StyleManager();

  // The faces the face list offers and the unit lengths are shown in.
  void Setup(const Vector<int>& faces, int unit);
  // Loads the text's styles, sorted by name, and puts the cursor on current (on the
  // default style when current is not listed).
  void Set(const RichText& text, const Uuid& current);
  // Stores the cursor row, then writes every changed, created or removed style into text.
  void Get(RichText& text);
  // Some style was changed, created or removed (after SaveStyle of the cursor row).
  bool IsChanged() const { return !dirty.IsEmpty(); }

  // The cursor row's style into the controls, and back.
  void EnterStyle();
  void SaveStyle();
  void ReloadNextStyles();
  // The face, height and flags of the controls into f; a face or height the controls
  // cannot give leaves f's.
  void GetFont(Font& f) const;
  // The panel measures its automatic indent with the font the controls show.
  void SyncFont();
  void ListMenu(Bar& bar);
  void Create();
  void Remove();

  ArrayCtrl list;
  EditString name_edit; // the list's in-place name editor
  ParaFormatting para;
  LabelBox character_box;
  Label font_label, height_label, ink_label, paper_label, next_label;
  DropList face;
  FontHeight height;
  Option italic, bold, underline, strikeout, capitals;
  ColorPusher ink, paper;
  DropList next;
  Button ok, cancel;

  int unit = 0;
  // The working copy: map positions equal the list's rows.
  RichStyles style;
  // Ids changed, created or removed, in order of first change.
  Index<Uuid> dirty;

 private:
  Uuid KeyOf(int row) const;
  // The user changed a control of the cursor row's style since it was loaded (names and
  // the list itself do not count).
  bool ControlsChanged() const;
  void ClearControlsChanged();

  // Ids created in this run: a new row whose name edit was cancelled keeps the copied name.
  Index<Uuid> created_;
};

} // namespace quibo

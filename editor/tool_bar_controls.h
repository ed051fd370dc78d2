// ToolBarControls: the controls the editor lends to its owner's tool bar (the face,
// height, language and style lists, the text and background colour buttons, the
// hyperlink, label and index-entry fields with their go-to buttons and list) and what the
// owner's bar was last built from, so that a bar is rebuilt only when what it shows
// changed. The controls show the editing core's format record; the editor binds its
// commands to them and reads what the user chose through the operations below. The bar
// builders (rich_edit_bars.cpp) place them.
#pragma once

#include "editor/font_lists.h"
#include "platform/core/containers.h"
#include "platform/gui/widgets/color_pusher.h"
#include "platform/gui/widgets/popup_table.h"
#include "platform/gui/widgets/push_ctrls.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "richtext/model/richtext.h"

#include <functional>
#include <optional>

namespace quibo {

class EditCore;

// What the controls need from the editor that lends them.
class ToolBarHost {
 public:
  virtual ~ToolBarHost() = default;
  // The editor's flags the bar shows.
  virtual bool BarEditable() const = 0;
  virtual bool BarModified() const = 0;
  virtual bool BarSpellCheck() const = 0;
  // The ruler shows the format record's markers.
  virtual void BarShowRulerMarkers() = 0;
  // Runs fn once after the current event (a call pending under the same id is replaced).
  virtual void BarAfterEvent(int id, std::function<void()> fn) = 0;
  // The owner rebuilds its tool bar.
  virtual void BarRebuild() = 0;
};

class ToolBarControls {
 public:
  // What the owner's tool bar shows of the editor: its buttons' states and availability.
  struct BarState {
    bool editable, selection, object, in_table, tablesel, undo, redo, modified, spellcheck;
    dword charvalid, paravalid;
    bool bold, italic, underline, strikeout, capitals;
    int script, align, bullet;
    bool operator==(const BarState&) const = default;
  };

  // The host's timer id of the bar's check after an event.
  static constexpr int kRefreshBarTimer = 2;

  ToolBarControls(const EditCore& core, ToolBarHost& host);
  ToolBarControls(const ToolBarControls&) = delete;
  ToolBarControls& operator=(const ToolBarControls&) = delete;

  // Focus, images and tips (the editor binds the actions).
  void Setup();
  // Shows the editor's format record; the owner's bar follows after the event when what
  // it shows changed.
  void Refresh();
  // The editor's state as the bar shows it.
  BarState GetBarState() const;
  // Once after the current event, rebuilds the bar if it shows another state (or forced).
  void CheckBarAfterEvent(bool force);

  // The editor's commands, run by the controls' actions.
  struct Commands {
    std::function<void()> apply_style, store_style, manage_styles, set_face, set_height, set_language,
        choose_language, set_ink, set_paper, edit_hyperlink, edit_label, edit_index_entry, go_to_label,
        go_to_index_entry, go_to_target;
  };
  void Bind(Commands commands);

  // The faces the face list offers.
  void SetFontFaces(const Vector<int>& faces);
  const Vector<int>& GetFontFaces() const { return fontfaces; }
  // The faces the face list holds: those offered and those documents shown since brought.
  Vector<int> GetListedFaces() const;
  // Sorts codes and makes them the language list: "None" for 0, then "EN-US" and so on.
  void SetLanguages(Vector<int>& codes);
  // The codes the language list holds, in its order.
  Vector<int> GetLanguages() const;
  // A language chosen elsewhere joins the list and is shown; one the list holds stays as
  // the format in force shows it.
  void AddLanguage(int code);
  // Refills the style list from the styles, sorted by name.
  void ReadStyles(const RichStyles& styles);
  // Chooses a style of the list (without applying it); false when the list lacks it.
  bool ChooseStyle(const Uuid& id);

  // What the user chose in the controls; Null where a control shows none.
  Value GetChosenFace() const;
  double GetChosenHeight() const; // points
  bool HeightHasFocus() const;
  Color GetChosenInk() const;
  Color GetChosenPaper() const;
  Value GetChosenLanguage() const;
  // The style chosen in the list; the default style when none is.
  Uuid GetChosenStyle() const;
  // Shows the hyperlink target just given.
  void ShowHyperlink(const String& link);

  // The go-to list: a label or an index entry and the range it marks.
  struct GoToTarget {
    String text;
    int start = 0, end = 0;
  };
  // Pops the list up under the go-to button of the labels or of the index entries, under
  // `elsewhere` when that button is not shown; nothing for no targets.
  void PopUpTargets(const Vector<GoToTarget>& targets, bool entries, Ctrl& elsewhere);
  // The target picked in the list, none when no row is.
  std::optional<GoToTarget> GetPickedTarget() const;

  // The default dialogs of the editor's OnHyperlink, OnLabel and OnIndexEntry.
  static bool DefaultHyperlinkDialog(String& link, WString& text);
  static bool DefaultLabelDialog(String& label);
  static bool DefaultIndexEntryDialog(String& entry);

  // The controls an owner's tool bar places. The bar holds each control itself (it adds
  // the control as its child, sizes it, and the user works it there), so the control is
  // handed out whole for the bar. The style list carries its two buttons, the label and
  // index-entry fields their go-to buttons (the hyperlink field is shown only through
  // ShowHyperlink and Refresh).
  DropList& FaceList() { return face; }
  FontHeight& HeightBox() { return height; }
  DropList& LanguageList() { return language; }
  DropList& StyleList() { return style; }
  ColorButton& InkButton() { return ink; }
  ColorButton& PaperButton() { return paper; }
  DataPusher& LabelField() { return label; }
  DataPusher& IndexEntryField() { return indexentry; }

 private:
  Vector<int> fontfaces;
  DropList face;
  FontHeight height;
  DropList language;
  // The style list and the two buttons of its button row, "Style manager" and "Store as
  // style": "Store as style" is inserted at the front first, then "Style manager" in front
  // of it (the list owns them).
  DropList style;
  ToolButton& storestyle = style.InsertButton(0);
  ToolButton& managestyles = style.InsertButton(0);
  DataPusher hyperlink, label, indexentry;
  ToolButton gotolabel, gotoentry; // right-hand frames of label and indexentry
  // Labels or index entries to go to; data 0 and 1 are the target's start and end.
  PopUpTable gototable;
  ColorButton ink, paper; // text and background colour

  const EditCore& core;
  ToolBarHost& host;
  std::optional<BarState> shownbar; // the state the bar was last built from
  bool barforced = false;
};

} // namespace quibo

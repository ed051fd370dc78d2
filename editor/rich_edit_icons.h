// RichEditImg: the editor's icon list, the images of its tool bar, ruler and menus. The
// images are drawn from small SVG sources kept in rich_edit_icons.cpp at the tool-bar size
// (kIconSize) on first use, and twice that for high-density screens. The list is
// registered with the platform's icon lists as "RichEditImg" ("RichEditImg:Bold", ...).
//
// The ruler markers (tabs, margins, indent) carry a hot spot on the pixel that marks the
// position: tabs and margins sit on the ruler's lower edge (the hot spot on their bottom
// row), the first-line indent on its upper edge (the hot spot on its top row).
#pragma once

#include "platform/core/text.h"
#include "platform/draw/image.h"

namespace quibo {

struct RichEditImg {
  enum Id {
    RIGHT_TAB,
    RIGHT_TAB_TRACK,
    LEFT_TAB,
    LEFT_TAB_TRACK,
    CENTER_TAB,
    CENTER_TAB_TRACK,
    MARGIN,
    MARGIN_MIXED,
    MARGIN_TRACK,
    INDENT,
    INDENT_MIXED,
    INDENT_TRACK,
    BOLD,
    BOLD_MIXED,
    ITALIC,
    ITALIC_MIXED,
    UNDERLINE,
    UNDERLINE_MIXED,
    LEFT,
    SUPERSCRIPT,
    SUPERSCRIPT_MIXED,
    SUBSCRIPT,
    SUBSCRIPT_MIXED,
    CAPITALS,
    CAPITALS_MIXED,
    RIGHT,
    STRIKEOUT,
    STRIKEOUT_MIXED,
    CENTER,
    JUSTIFY,
    BULLET_IMG,
    BOXBULLET_IMG,
    FIRSTNUMBERBULLET_IMG,
    NUMBERBULLET_IMG,
    PRINT,
    NEWPAGE,
    INK_COLOR,
    NULL_INK_COLOR,
    PAPER_COLOR,
    COLOR_A,
    NULL_PAPER_COLOR,
    MANAGE_STYLES,
    ADJUST_UNITS,
    PARA_FORMAT,
    TO_PARA,
    ROUND_BULLET,
    ROUND_WHITE_BULLET,
    BOX_BULLET,
    BOX_WHITE_BULLET,
    NONE_BULLET,
    SPELL_CHECK,
    TEXT_BULLET,
    FIND_REPLACE,
    GO_TO,
    INSERT_TABLE,
    TABLE_PROPERTIES,
    TABLE_INSERT_ROW,
    TABLE_REMOVE_ROW,
    TABLE_INSERT_COLUMN,
    TABLE_REMOVE_COLUMN,
    SPLIT_CELL,
    JOIN_CELL,
    CELL_PROPERTIES,
    LOAD_IMAGE_FILE,
    HEADER_FOOTER,
    PAGE_NUMBER,
    PAGE_COUNT,
    SSS,
    COUNT
  };

  // The tool-bar size of the icons in pixels; the ruler markers are smaller.
  static constexpr int kIconSize = 16;
  static constexpr const char* kListName = "RichEditImg";

  // An image by index, built once on first use (thread-safe); empty outside the list.
  static const Image& Get(int id);
  // The same image at twice the size (hot spot doubled), for high-density screens.
  static const Image& GetLarge(int id);
  // The name of an image ("RightTab", ..., "sss"); empty outside the list.
  static const char* GetName(int id);
  // Index of a name, -1 when unknown.
  static int Find(const String& name);
  static int GetCount() { return COUNT; }
  // Registers the list under kListName; registering again changes nothing. Runs at
  // static initialisation of the editor package.
  static void Register();

  static const Image& RightTab() { return Get(RIGHT_TAB); }
  static const Image& RightTabTrack() { return Get(RIGHT_TAB_TRACK); }
  static const Image& LeftTab() { return Get(LEFT_TAB); }
  static const Image& LeftTabTrack() { return Get(LEFT_TAB_TRACK); }
  static const Image& CenterTab() { return Get(CENTER_TAB); }
  static const Image& CenterTabTrack() { return Get(CENTER_TAB_TRACK); }
  static const Image& Margin() { return Get(MARGIN); }
  static const Image& MarginMixed() { return Get(MARGIN_MIXED); }
  static const Image& MarginTrack() { return Get(MARGIN_TRACK); }
  static const Image& Indent() { return Get(INDENT); }
  static const Image& IndentMixed() { return Get(INDENT_MIXED); }
  static const Image& IndentTrack() { return Get(INDENT_TRACK); }
  static const Image& Bold() { return Get(BOLD); }
  static const Image& BoldMixed() { return Get(BOLD_MIXED); }
  static const Image& Italic() { return Get(ITALIC); }
  static const Image& ItalicMixed() { return Get(ITALIC_MIXED); }
  static const Image& Underline() { return Get(UNDERLINE); }
  static const Image& UnderlineMixed() { return Get(UNDERLINE_MIXED); }
  static const Image& Left() { return Get(LEFT); }
  static const Image& SuperScript() { return Get(SUPERSCRIPT); }
  static const Image& SuperScriptMixed() { return Get(SUPERSCRIPT_MIXED); }
  static const Image& SubScript() { return Get(SUBSCRIPT); }
  static const Image& SubScriptMixed() { return Get(SUBSCRIPT_MIXED); }
  static const Image& Capitals() { return Get(CAPITALS); }
  static const Image& CapitalsMixed() { return Get(CAPITALS_MIXED); }
  static const Image& Right() { return Get(RIGHT); }
  static const Image& Strikeout() { return Get(STRIKEOUT); }
  static const Image& StrikeoutMixed() { return Get(STRIKEOUT_MIXED); }
  static const Image& Center() { return Get(CENTER); }
  static const Image& Justify() { return Get(JUSTIFY); }
  static const Image& bullet() { return Get(BULLET_IMG); }
  static const Image& boxbullet() { return Get(BOXBULLET_IMG); }
  static const Image& firstnumberbullet() { return Get(FIRSTNUMBERBULLET_IMG); }
  static const Image& numberbullet() { return Get(NUMBERBULLET_IMG); }
  static const Image& print() { return Get(PRINT); }
  static const Image& newpage() { return Get(NEWPAGE); }
  static const Image& InkColor() { return Get(INK_COLOR); }
  static const Image& NullInkColor() { return Get(NULL_INK_COLOR); }
  static const Image& PaperColor() { return Get(PAPER_COLOR); }
  static const Image& ColorA() { return Get(COLOR_A); }
  static const Image& NullPaperColor() { return Get(NULL_PAPER_COLOR); }
  static const Image& ManageStyles() { return Get(MANAGE_STYLES); }
  static const Image& AdjustUnits() { return Get(ADJUST_UNITS); }
  static const Image& ParaFormat() { return Get(PARA_FORMAT); }
  static const Image& ToPara() { return Get(TO_PARA); }
  static const Image& RoundBullet() { return Get(ROUND_BULLET); }
  static const Image& RoundWhiteBullet() { return Get(ROUND_WHITE_BULLET); }
  static const Image& BoxBullet() { return Get(BOX_BULLET); }
  static const Image& BoxWhiteBullet() { return Get(BOX_WHITE_BULLET); }
  static const Image& NoneBullet() { return Get(NONE_BULLET); }
  static const Image& SpellCheck() { return Get(SPELL_CHECK); }
  static const Image& TextBullet() { return Get(TEXT_BULLET); }
  static const Image& FindReplace() { return Get(FIND_REPLACE); }
  static const Image& GoTo() { return Get(GO_TO); }
  static const Image& InsertTable() { return Get(INSERT_TABLE); }
  static const Image& TableProperties() { return Get(TABLE_PROPERTIES); }
  static const Image& TableInsertRow() { return Get(TABLE_INSERT_ROW); }
  static const Image& TableRemoveRow() { return Get(TABLE_REMOVE_ROW); }
  static const Image& TableInsertColumn() { return Get(TABLE_INSERT_COLUMN); }
  static const Image& TableRemoveColumn() { return Get(TABLE_REMOVE_COLUMN); }
  static const Image& SplitCell() { return Get(SPLIT_CELL); }
  static const Image& JoinCell() { return Get(JOIN_CELL); }
  static const Image& CellProperties() { return Get(CELL_PROPERTIES); }
  static const Image& LoadImageFile() { return Get(LOAD_IMAGE_FILE); }
  static const Image& HeaderFooter() { return Get(HEADER_FOOTER); }
  static const Image& PageNumber() { return Get(PAGE_NUMBER); }
  static const Image& PageCount() { return Get(PAGE_COUNT); }
  static const Image& sss() { return Get(SSS); }
};

} // namespace quibo

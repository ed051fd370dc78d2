// Undo records: one small object per kind of change to a document. A record is made
// from the document before the change, Apply changes the document back, and GetRedo
// (called on the document as it is before Apply) makes the record that reverses Apply.
//
// Records work on a RichText only; they know nothing of the editor that keeps them
// (EditCore keeps them in its UndoHistory, undo_history.h).
// Every Apply checks what it touches: a table number that no longer exists or a
// fix-up paragraph that is not there changes nothing.
#pragma once

#include "platform/core/uuid.h"
#include "richtext/model/range_format.h"
#include "richtext/model/richpos.h"
#include "richtext/model/richtext.h"

#include <memory>
#include <vector>

namespace quibo {

class UndoRec {
 public:
  int serial = 0;  // the user action the record belongs to
  int cursor = 0;  // the cursor to restore after undoing the action
  int64 state = 0; // names the document state its action leads to; never given twice

  virtual void Apply(RichText& text) = 0;
  virtual std::unique_ptr<UndoRec> GetRedo(const RichText& text) = 0;
  virtual ~UndoRec() = default;
};

// Undoes an insertion: removes [position, position + length). The typing flag lets
// the inserter grow the newest record while the user types.
class UndoInsert : public UndoRec {
 public:
  UndoInsert(int position, int length, bool typing = false);
  void Apply(RichText& text) override;
  std::unique_ptr<UndoRec> GetRedo(const RichText& text) override;

  int position;
  int length;
  bool typing;
};

// Whether inserting `inserted` may add styles to the text's map: then an UndoStyles is
// recorded before the insertion record, so that undoing the insertion removes them.
bool InsertionBringsStyles(const RichText& text, const RichText& inserted);

// Undoes a removal: a copy of the range, with the document's styles, put back.
class UndoRemove : public UndoRec {
 public:
  UndoRemove(const RichText& text, int position, int count);
  void Apply(RichText& text) override;
  std::unique_ptr<UndoRec> GetRedo(const RichText& text) override;

  int position;
  RichText removed;
};

// Undoes a formatting change: the formats of the paragraphs the range touches; with
// range_only (a change that keeps the style and the formats outside the range), of a
// range inside one long paragraph only that paragraph's format and the range's.
class UndoFormat : public UndoRec {
 public:
  UndoFormat(const RichText& text, int position, int length, bool range_only = false);
  void Apply(RichText& text) override;
  std::unique_ptr<UndoRec> GetRedo(const RichText& text) override;

  int position;
  int length;
  bool range_only;
  RichText::Formatting formats;
};

// Undoes a change of the document's own header and footer and its first page's.
class UndoPageTexts : public UndoRec {
 public:
  explicit UndoPageTexts(const RichText& text) : texts(GetPageTexts(text)) {}
  void Apply(RichText& text) override { SetPageTexts(text, texts); }
  std::unique_ptr<UndoRec> GetRedo(const RichText& text) override {
    return std::make_unique<UndoPageTexts>(text);
  }

  PageTexts texts;
};

// Undoes a change of one style. A style the document did not have is removed again,
// so undoing the creation of a style leaves no trace of it. A paragraph keeps only the
// properties that differ from its style, so a style change followed by an edit can turn
// a property set on the paragraph into one that follows the style; the record therefore
// also keeps the format of every paragraph and puts back those that changed.
class UndoStyle : public UndoRec {
 public:
  UndoStyle(const RichText& text, const Uuid& id);
  void Apply(RichText& text) override;
  std::unique_ptr<UndoRec> GetRedo(const RichText& text) override;

  Uuid id;
  RichStyle style;
  bool existed;
  RichText::Formatting paraformats; // every paragraph, cells included, in document order
};

// Undoes any change of the style map: the whole map put back. Recorded before an
// insertion that brings styles, so that undoing it removes them again. Removing a style
// moves its paragraphs to the default style, so the record also keeps the style and
// format of every paragraph and gives each its own back.
class UndoStyles : public UndoRec {
 public:
  explicit UndoStyles(const RichText& text);
  void Apply(RichText& text) override;
  std::unique_ptr<UndoRec> GetRedo(const RichText& text) override;

  RichStyles styles;
  RichText::Formatting paraformats; // every paragraph, cells included, in document order
};

// The fix-up that lets a selection start before a table that opens the text: an empty
// paragraph put before the table for the length of an operation. UndoBegSelFix removes
// it, UndoBegSelUnFix puts it back.
class UndoBegSelFix : public UndoRec {
 public:
  void Apply(RichText& text) override;
  std::unique_ptr<UndoRec> GetRedo(const RichText& text) override;
};

class UndoBegSelUnFix : public UndoRec {
 public:
  void Apply(RichText& text) override;
  std::unique_ptr<UndoRec> GetRedo(const RichText& text) override;
};

// Whether the document's text opens with table 1.
bool OpensWithTable(const RichText& text);
// Puts an empty default paragraph before table 1 when the text opens with it.
void InsertBegSelPara(RichText& text);
// Removes the empty paragraph before table 1 when the text opens with the two.
void RemoveBegSelPara(RichText& text);

// Undoes a change of a table's own format.
class UndoTableFormat : public UndoRec {
 public:
  UndoTableFormat(const RichText& text, int table);
  void Apply(RichText& text) override;
  std::unique_ptr<UndoRec> GetRedo(const RichText& text) override;

  int table;
  RichTable::Format format;
};

// Undoes the creation of a table: the table becomes one empty paragraph.
class UndoCreateTable : public UndoRec {
 public:
  explicit UndoCreateTable(int table);
  void Apply(RichText& text) override;
  std::unique_ptr<UndoRec> GetRedo(const RichText& text) override;

  int table;
};

// Undoes the removal of a table: its copy put in place of the paragraph that replaced
// it, found at the position of the table's first cell.
class UndoDestroyTable : public UndoRec {
 public:
  UndoDestroyTable(const RichText& text, int table);
  void Apply(RichText& text) override;
  std::unique_ptr<UndoRec> GetRedo(const RichText& text) override;

  int position;
  RichTable table;
};

// Undoes the insertion of the empty paragraph before (after) a table.
class UndoInsertParaSpecial : public UndoRec {
 public:
  UndoInsertParaSpecial(int table, bool before);
  void Apply(RichText& text) override;
  std::unique_ptr<UndoRec> GetRedo(const RichText& text) override;

  int table;
  bool before;
};

// Undoes the removal of the empty paragraph before (after) a table: one with the same
// format put back.
class UndoRemoveParaSpecial : public UndoRec {
 public:
  UndoRemoveParaSpecial(const RichText& text, int table, bool before);
  void Apply(RichText& text) override;
  std::unique_ptr<UndoRec> GetRedo(const RichText& text) override;

  int table;
  bool before;
  RichPara::Format format;
};

// Undoes any change inside a table (cells, rows, columns, cell formats): a copy of the
// whole table put back.
class UndoTable : public UndoRec {
 public:
  UndoTable(const RichText& text, int table);
  void Apply(RichText& text) override;
  std::unique_ptr<UndoRec> GetRedo(const RichText& text) override;

  int table;
  RichTable copy;
};

// The number a table placed at pos gets: the tables that begin at or before pos (those
// before it and those that hold it), plus one.
int TableNumberAt(const RichText& text, int pos);

} // namespace quibo

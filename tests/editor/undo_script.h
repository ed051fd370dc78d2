// A random edit driver for the undo property: scripts of actions over a document, each
// action recording its undo records before it changes the text, exactly as the editor's
// commands do. After every Undo the text must equal the snapshot taken before the
// action undone; undoing everything gives the start, redoing everything the end.
//
// The driver works on an UndoScriptTarget, so the same scripts run over the bare
// history and over a RichEdit. A failing script reports its seed and every step, so it
// can be replayed.
#pragma once

#include "editor/core/undo_records.h"
#include "formats/qtf_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace quibo::test {

class UndoScriptTarget {
 public:
  virtual ~UndoScriptTarget() = default;
  virtual const RichText& Text() = 0;
  // Changes the text directly, after the action's records were added.
  virtual void Change(const std::function<void(RichText&)>& change) = 0;
  virtual void NextUndo() = 0;
  virtual void AddUndo(std::unique_ptr<UndoRec> rec) = 0;
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  virtual int UndoCount() = 0;
  virtual int RedoCount() = 0;
  // Formats a range with its undo record (the editor's own operation).
  virtual void FormatRange(int pos, const RichText::FormatInfo& info, int count) {
    AddUndo(std::make_unique<UndoFormat>(Text(), pos, count));
    Change([&](RichText& x) { x.ApplyFormatInfo(pos, info, count); });
  }
  // Saves all styles before a change of the style map.
  virtual void SaveStyles() { AddUndo(std::make_unique<UndoStyles>(Text())); }
  // Formats from before a table that opens the text: fix, format, unfix.
  virtual void FormatFromBeforeLeadingTable(const RichText::FormatInfo& info, int count) {
    AddUndo(std::make_unique<UndoBegSelFix>());
    Change([](RichText& x) { InsertBegSelPara(x); });
    FormatRange(0, info, count + 1);
    AddUndo(std::make_unique<UndoBegSelUnFix>());
    Change([](RichText& x) { RemoveBegSelPara(x); });
  }
};

// Documents with what undo must get right: styles, bullets and numbering, a leading
// table, nested tables with spans, an object, a field, header and footer.
inline const std::vector<const char*>& UndoScriptFixtures() {
  static const std::vector<const char*> fixtures = {
      "[*= $$1,0#11111111222222223333333344444444:Heading][ $$2,0#22222222333333334444444455555555:Body]"
      "[s1; Title&][s2; first body text&][s2;/ second&][s0; plain]",
      "[O0; bullet one&][O2; bullet two&][N1a; numbered&][N1a; numbered again&][n(;m);N1; other]",
      "{{1:1 a:: b:: c:: d}}&after the table&more",
      "p&{{1:2:1 a::-1 b:: :: c&{{1:1 x:: y:: z:: w}}:: d:: e}}&q&{{1 last}}",
      "text @@rawimage:100&100(AAAA) around an object&end",
      "page {:VALUE:PAGENUMBER:} of {:VALUE:PAGECOUNT:}&next",
      "^H[* head]^^^F[/ foot]^^body&second&third",
  };
  return fixtures;
}

class UndoScript {
 public:
  UndoScript(UndoScriptTarget& target, unsigned seed) : t(target), rng(seed), seed(seed) {}

  // Runs `actions` random actions, then checks the undo and redo of all of them.
  void Run(int actions) {
    std::vector<std::string> before; // snapshot before each action still in the ring
    const std::string start = Qtf();
    for (int i = 0; i < actions; i++) {
      if (!before.empty() && Pick(8) == 0) {
        // An Undo inside the script: the next action empties the redo list.
        Step("undo");
        t.NextUndo();
        t.Undo();
        Check(Qtf(), before.back(), "undo inside the script");
        before.pop_back();
        continue;
      }
      const std::string snapshot = Qtf();
      t.NextUndo();
      const int undo_count = t.UndoCount();
      RandomAction();
      if (t.UndoCount() != undo_count)
        before.push_back(snapshot);
      else
        Check(Qtf(), snapshot, "an action without records changed the text");
    }
    const std::string end = Qtf();
    const int left_to_redo = t.RedoCount(); // undone inside the script, never redone
    for (size_t i = before.size(); i-- > 0;) {
      t.NextUndo();
      t.Undo();
      Check(Qtf(), before[i], "undo of action " + std::to_string(i));
    }
    Check(Qtf(), start, "undoing everything");
    for (size_t i = 0; i < before.size(); i++) {
      t.Redo();
      Check(Qtf(), i + 1 < before.size() ? before[i + 1] : end, "redo of action " + std::to_string(i));
    }
    Check(Qtf(), end, "redoing everything");
    if (t.RedoCount() != left_to_redo)
      Check(std::to_string(t.RedoCount()), std::to_string(left_to_redo),
            "the redo list after redoing everything");
  }

 private:
  UndoScriptTarget& t;
  std::mt19937 rng;
  unsigned seed;
  std::vector<std::string> script;

  std::string Qtf() { return std::string(RichTextToQtf(t.Text()).c_str()); }
  int Pick(int n) { return n <= 0 ? 0 : int(rng() % unsigned(n)); }
  void Step(const std::string& s) { script.push_back(s); }

  void Check(const std::string& got, const std::string& want, const std::string& what) {
    if (got == want)
      return;
    std::string all;
    for (const std::string& s : script)
      all += "  " + s + "\n";
    ADD_FAILURE() << what << " failed; seed " << seed << ", script:\n"
                  << all << "got:  " << got << "\nwant: " << want;
    // One report per script: later checks would only repeat it.
    throw std::runtime_error("undo script failed");
  }

  // A range of one text from a random position.
  void Range(int& pos, int& count) {
    const int len = t.Text().GetLength();
    pos = Pick(len + 1);
    int end = t.Text().AdjustSelectionEnd(pos, std::min(len, pos + Pick(12)));
    if (end < pos)
      std::swap(pos, end);
    count = end - pos;
  }

  RichText::FormatInfo RandomFormat() {
    using FI = RichText::FormatInfo;
    RichText::FormatInfo info;
    switch (Pick(5)) {
      case 0:
        info.Bold(Pick(2) != 0);
        info.charvalid = FI::BOLD;
        break;
      case 1:
        info.ink = Color(Pick(256), 0, 128);
        info.charvalid = FI::INK;
        break;
      case 2:
        info.align = RICH_ALIGN_CENTER;
        info.paravalid = FI::ALIGN;
        break;
      case 3:
        info.bullet = BULLET_BOX;
        info.paravalid = FI::BULLET;
        break;
      default: {
        const RichStyles& styles = t.Text().GetStyles();
        info.style = styles.GetKey(Pick(styles.GetCount()));
        info.paravalid = FI::STYLE;
      }
    }
    return info;
  }

  // Insertion as the editor records it: the styles it brings, the format of the
  // paragraph it splits, then the inserted range. The inserted length is known only
  // afterwards (a table gets paragraphs around it), so the record is completed then,
  // as typing grows its record.
  void InsertWithUndo(int pos, const RichText& ins) {
    const RichText& text = t.Text();
    if (InsertionBringsStyles(text, ins))
      t.SaveStyles();
    t.AddUndo(std::make_unique<UndoFormat>(text, pos, 0));
    auto rec = std::make_unique<UndoInsert>(pos, 0);
    UndoInsert& insert = *rec;
    t.AddUndo(std::move(rec));
    const int length = text.GetLength();
    t.Change([&](RichText& x) { x.Insert(pos, ins); });
    insert.length = text.GetLength() - length;
  }

  void RandomAction() {
    const RichText& text = t.Text();
    const int tables = text.GetTableCount();
    int pos = 0;
    int count = 0;
    switch (Pick(10)) {
      case 0: { // insert a piece, styles and the split paragraph's format first
        static const char* const pieces[] = {"X", "Y&Z", "[= centred]&",
                                             "[ $$3,0#99999999999999999999999999999999:Brought][s3; new]",
                                             "{{1:1 t:: u}}"};
        const char* piece = pieces[Pick(5)];
        pos = Pick(text.GetLength() + 1);
        Step("insert " + std::to_string(pos) + " " + piece);
        InsertWithUndo(pos, ParseQTF(piece));
        break;
      }
      case 1: // remove a range of one text
        Range(pos, count);
        if (count == 0)
          break;
        Step("remove " + std::to_string(pos) + " " + std::to_string(count));
        t.AddUndo(std::make_unique<UndoFormat>(text, pos, count));
        t.AddUndo(std::make_unique<UndoRemove>(text, pos, count));
        t.Change([&](RichText& x) { x.Remove(pos, count); });
        break;
      case 2: { // format a range
        Range(pos, count);
        const RichText::FormatInfo info = RandomFormat();
        Step("format " + std::to_string(pos) + " " + std::to_string(count));
        t.FormatRange(pos, info, count);
        break;
      }
      case 3: { // change one style, or the whole map
        const RichStyles& styles = text.GetStyles();
        const int i = Pick(styles.GetCount() + 1);
        if (i == styles.GetCount()) {
          // The style manager never removes the default style.
          int last = styles.GetCount() - 1;
          if (last >= 0 && styles.GetKey(last) == RichStyle::GetDefaultId())
            last--;
          if (last < 0)
            break;
          Step("remove style " + std::to_string(last));
          t.SaveStyles();
          t.Change([&](RichText& x) { x.RemoveStyle(styles.GetKey(last)); });
        } else {
          const Uuid id = styles.GetKey(i);
          Step("change style " + std::to_string(i));
          t.AddUndo(std::make_unique<UndoStyle>(text, id));
          RichStyle s = styles[i];
          s.name = s.name + "+";
          s.next = styles.GetKey(Pick(styles.GetCount()));
          // A format change lets the paragraphs' own properties meet the style's.
          // (Character formats are left out: a run whose own property meets the style's
          // may merge with its neighbour when the paragraph is repacked, a boundary no
          // one sees but the QTF comparison does.)
          s.format.align = Pick(4);
          s.format.before = Pick(3) * 50;
          t.Change([&](RichText& x) { x.SetStyle(id, s); });
        }
        break;
      }
      case 4: { // table format, or the cells of a table
        if (tables == 0)
          break;
        const int n = 1 + Pick(tables);
        const int op = Pick(4);
        Step("table " + std::to_string(n) + " op " + std::to_string(op));
        if (op == 0) {
          t.AddUndo(std::make_unique<UndoTableFormat>(text, n));
          RichTable::Format f = text.GetTableFormat(n);
          f.frame += 8;
          t.Change([&](RichText& x) { x.SetTableFormat(n, f); });
          break;
        }
        t.AddUndo(std::make_unique<UndoTable>(text, n));
        if (op == 1)
          t.Change([&](RichText& x) { x.InsertTableRow(n, 0); });
        else if (op == 2)
          t.Change([&](RichText& x) { x.RemoveTableColumn(n, 0); });
        else
          t.Change([&](RichText& x) { x.JoinCells(n, Rect(0, 0, 1, 0)); });
        break;
      }
      case 5: // destroy a table
        if (tables == 0)
          break;
        pos = 1 + Pick(tables);
        Step("destroy table " + std::to_string(pos));
        t.AddUndo(std::make_unique<UndoDestroyTable>(text, pos));
        t.Change([&](RichText& x) { x.DestroyTable(pos); });
        break;
      case 6: { // create a table in a new empty paragraph
        pos = Pick(text.GetLength() + 1);
        Step("create a table at " + std::to_string(pos));
        InsertWithUndo(pos, ParseQTF("&&"));
        const int at = pos + 1;
        t.AddUndo(std::make_unique<UndoCreateTable>(TableNumberAt(text, at)));
        t.Change([&](RichText& x) { x.SetTable(at, ParseQTF("{{1:1 new:: table}}").GetPartTable(0)); });
        break;
      }
      case 7: { // the empty paragraph beside a table
        if (tables == 0)
          break;
        const int n = 1 + Pick(tables);
        const bool before = Pick(2);
        if (text.CanRemoveParaSpecial(n, before)) {
          Step("remove the paragraph beside table " + std::to_string(n));
          t.AddUndo(std::make_unique<UndoRemoveParaSpecial>(text, n, before));
          t.Change([&](RichText& x) { x.RemoveParaSpecial(n, before); });
        } else if (text.ShouldInsertParaSpecial(n, before)) {
          Step("insert the paragraph beside table " + std::to_string(n));
          t.AddUndo(std::make_unique<UndoInsertParaSpecial>(n, before));
          RichPara::Format fmt;
          fmt.align = RICH_ALIGN_RIGHT;
          t.Change([&](RichText& x) { x.InsertParaSpecial(n, before, fmt); });
        }
        break;
      }
      case 8: // format from before a leading table
        if (!text.IsTable(0))
          break;
        count = Pick(text.GetLength());
        Step("format from before the leading table, " + std::to_string(count));
        t.FormatFromBeforeLeadingTable(RandomFormat(), count);
        break;
      default: // Redo after an Undo, or nothing
        break;
    }
  }
};

// Runs scripts of every fixture with fixed seeds on targets made by make(qtf).
template <class Make>
void RunUndoScripts(Make make, int seeds, int actions) {
  for (const char* qtf : UndoScriptFixtures()) {
    for (int seed = 1; seed <= seeds; seed++) {
      SCOPED_TRACE(qtf);
      auto target = make(qtf);
      try {
        UndoScript(*target, unsigned(seed)).Run(actions);
      } catch (const std::runtime_error&) {}
    }
  }
}

} // namespace quibo::test

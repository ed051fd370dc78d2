// The one-step formatting commands over a table of selections: each result compared as
// QTF, then one undo gives the start back.
#include "platform/core/language.h"
#include "platform/gui/edit_text.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/top_window.h"
#include "tests/editor/formatting/format_test_util.h"

namespace quibo {
namespace {

using test::Body;
using test::CommandCase;
using test::MakeEditor;
using test::Qtf;
using test::RunCommandCases;

auto Once(void (RichEdit::*cmd)()) {
  return [cmd](RichEdit& e) { (e.*cmd)(); };
}

auto Height(const char* points) {
  return [points](RichEdit& e) {
    e.Tools().HeightBox().SetData(Value(String(points)));
    e.SetHeight();
  };
}

auto Bullet(int b) {
  return [b](RichEdit& e) { e.SetBullet(b); };
}

// Two styles with different indents and a third paragraph style, for the bullet cases.
constexpr const char* kStyles =
    "[i200 $$1,0#11111111222222223333333344444444:Listed]"
    "[i100 $$2,0#22222222333333334444444455555555:Other]";

std::string WithStyles(const char* body) { return std::string(kStyles) + body; }

TEST(FormatCommands, TableOfSelections) {
  const test::MemoryClipboard clip;
  const std::string round_same = WithStyles("[s1;O0i150; «ab&c»d]");
  // The model combines the paragraph formats of all but the range's last paragraph.
  const std::string round_mixed = WithStyles("[s1;O0i150; «ab&][s2;O0i150; cd&][s2;O0i150; e»f]");
  RunCommandCases({
      // A half-bold selection gets bold everywhere, a second press clears it.
      {"[ «[* a]bc»d]", Once(&RichEdit::Bold), "[s0; [* abc]d]"},
      {"[ «[* a]bc»d]", Once(&RichEdit::Bold), "[s0; abcd]", Once(&RichEdit::Bold)},
      {"[ «ab»]", Once(&RichEdit::Italic), "[s0; [/ ab]]"},
      {"[ «ab»]", Once(&RichEdit::Underline), "[s0; [_ ab]]"},
      {"[ «ab»]", Once(&RichEdit::Strikeout), "[s0; [- ab]]"},
      // Capitals: a mixed selection loses them, a second press sets them everywhere.
      {"[ «[c a]bc»d]", Once(&RichEdit::Capitals), "[s0; abcd]"},
      {"[ «[c a]bc»d]", Once(&RichEdit::Capitals), "[s0; [c abc]d]", Once(&RichEdit::Capitals)},
      {"[ «ab»]", [](RichEdit& e) { e.SetScript(1); }, "[s0; [` ab]]"},
      {"[ «ab»]", [](RichEdit& e) { e.SetScript(0); }, "[s0; ab]", [](RichEdit& e) { e.SetScript(1); }},
      {"[ «[, ab]»]", [](RichEdit& e) { e.SetScript(1); }, "[s0; [` ab]]"},
      {"[ «[+50 ab]»]", Height("12"), "[s0; ab]"},
      {"[ «ab»]", Height("10.5"), "[s0; [+88 ab]]"},
      {"[ «ab»]", Height("1"), "[s0; [+9 ab]]"},
      {"[ «ab»]", Height(""), "[s0; ab]"},
      {"[ «ab»]", Height("x"), "[s0; ab]"},
      {"[ «[@(255.0.0) ab]»]",
       [](RichEdit& e) {
         e.Tools().InkButton().SetData(Value());
         e.SetInk();
       },
       "[s0; [@N ab]]"},
      {"[ «ab»]",
       [](RichEdit& e) {
         e.Tools().PaperButton().SetData(Color(0, 255, 0));
         e.SetPaper();
       },
       "[s0; [$(0.255.0) ab]]"},
      {"[ «ab»]",
       [](RichEdit& e) {
         e.Tools().FaceList().SetData(Font::MONOSPACE);
         e.SetFace();
       },
       "[s0; [C ab]]"},
      {"[ «ab»]",
       [](RichEdit& e) {
         e.Tools().FaceList().SetData(Value());
         e.SetFace();
       },
       "[s0; ab]"},
      {"[ «ab&c»d]", Once(&RichEdit::AlignCenter), "[s0;= ab&][s0;= cd]"},
      {"[ a»b]", Once(&RichEdit::AlignRight), "[s0;> ab]"},
      {"[ a»b]", Once(&RichEdit::AlignJustify), "[s0;# ab]"},
      {"[= a»b]", Once(&RichEdit::AlignLeft), "[s0; ab]"},
      // The same bullet everywhere: off, with the style's indent back (0 for mixed styles).
      {round_same.c_str(), Bullet(BULLET_ROUND), "[s1; ab&][s1; cd]"},
      {round_mixed.c_str(), Bullet(BULLET_ROUND), "[s1;i0; ab&][s2;i0; cd&][s2;i0; ef]"},
      // Another bullet: switched over with the bullet indent.
      {"[O2; «ab&c»d]", Bullet(BULLET_ROUND), "[s0;i150;O0; ab&][s0;i150;O0; cd]"},
      {"[ a»b]", Bullet(BULLET_TEXT), "[s0;i150;O9; ab]"},
  });
}

TEST(FormatCommands, EachCommandIsItsOwnUndoStep) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[ «ab»]");
  e->Bold();
  e->Italic();
  e->Undo();
  EXPECT_TRUE(e->Get().GetRichPos(0).format.IsBold());
  EXPECT_FALSE(e->Get().GetRichPos(0).format.IsItalic());
}

TEST(FormatCommands, SetLanguageTakesTheListsCode) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[ «ab»]");
  Vector<int> codes = {0, LNG_('D', 'E', 'D', 'E')};
  e->SetupLanguages(codes);
  e->Tools().LanguageList().SetData(LNG_('D', 'E', 'D', 'E'));
  e->SetLanguage();
  EXPECT_EQ(e->Get().GetRichPos(0).format.language, LNG_('D', 'E', 'D', 'E'));
  const std::string after = Qtf(*e);
  e->Tools().LanguageList().SetData(Value());
  e->SetLanguage();
  EXPECT_EQ(Qtf(*e), after);
}

TEST(FormatCommands, EditLabelThroughTheTextDialog) {
  const test::MemoryClipboard clip;
  String typed;
  int runs = 0;
  SetModalHook([&](TopWindow& dlg) {
    runs++;
    if (auto* f = dynamic_cast<EditField*>(dlg.FindById("text")))
      f->UserInput(typed);
    return IDOK;
  });
  auto label = [](RichEdit& e) {
    e.OnLabel = [](String& s) { return EditText(s, "Paragraph label", "Label"); };
    e.EditLabel();
  };
  typed = "intro";
  RunCommandCases({
      {"[ a»b]", label, "[s0;:intro: ab]"},
      // With a selection no dialog opens.
      {"[ «a»b]", label, "[s0; ab]"},
  });
  EXPECT_EQ(runs, 1);
  // The same text again adds no undo step.
  auto e = MakeEditor("[:intro: a»b]");
  const int undo = e->GetUndoCount();
  label(*e);
  EXPECT_EQ(e->GetUndoCount(), undo);
  SetModalHook(nullptr);
}

} // namespace
} // namespace quibo

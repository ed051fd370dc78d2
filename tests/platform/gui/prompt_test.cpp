/*
 * Tests of message boxes. A hook set with SetPromptHook replaces the box, receives a PromptCall
 * (title, QTF text, button labels, focused button, image) and returns the answer. Real boxes are
 * answered by timer callbacks that fire once the box's modal run has started: AnswerByKey feeds a
 * key code to the active window, and PressEnterOnBox sends a real Return through GDK. From the
 * cases, PromptYesNoCancel answers Yes 1, No 0 and Cancel -1, while PromptYesNo answers No 0. The
 * file also checks QTF-to-plain-text conversion, and that widgets fire WhenAction only on user
 * input and refuse bad input with a message.
 */
#include "platform/gui/prompt.h"

#include "platform/gui/input.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/timer.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "tests/platform/gui/key_sender.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(Prompt, TheHookAnswersAndSeesTitleTextAndButtons) {
  std::vector<PromptCall> calls;
  // The hook's -1 is returned unchanged as the prompt's answer. Title and hook are reset
  // afterwards so later tests get real boxes.
  SetPromptHook([&](const PromptCall& c) {
    calls.push_back(c);
    return -1;
  });
  SetPromptTitle("quibo");
  EXPECT_EQ(PromptYesNoCancel("Save [* changes]?"), -1);
  SetPromptHook(nullptr);
  SetPromptTitle("");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].title, "quibo");
  EXPECT_EQ(calls[0].qtf, "Save [* changes]?");
  EXPECT_EQ(calls[0].buttons, (std::vector<String>{"Yes", "No", "Cancel"}));
}

// Answers the next box by a key, once it is open, and records its plain text.
void AnswerByKey(dword key, String* text) {
  // The 20 ms delay lets the prompt open its box before the callback looks it up. The plain text
  // is read from the control with id "text" when it is a Label.
  SetTimeCallback(20,
                  [key, text] {
                    TopWindow* box = TopWindow::GetActiveWindow();
                    ASSERT_NE(box, nullptr);
                    if (Label* l = dynamic_cast<Label*>(box->FindById("text")))
                      *text = l->GetText();
                    InputKey(*box, key);
                  },
                  {text, 0});
}

TEST(Prompt, RealBoxShowsTheTextPlainlyUntilARichViewIsInstalled) {
  String text;
  AnswerByKey(K_ENTER, &text);
  // Enter answers Yes (1). Bold markup is dropped, the backtick escapes keep the brackets, and '&'
  // becomes a line break.
  EXPECT_EQ(PromptYesNoCancel("Do you want to [* save] `[x`]?&Really?"), 1);
  EXPECT_EQ(text, "Do you want to save [x]?\nReally?");
  AnswerByKey(K_ESCAPE, &text);
  // Escape gives -1 for YesNoCancel but 0 for YesNo.
  EXPECT_EQ(PromptYesNoCancel("x"), -1);
  AnswerByKey(K_ESCAPE, &text);
  EXPECT_EQ(PromptYesNo("x"), 0);
}

// Presses Enter on the next box as the X server delivers it, once the box is open; first
// moves the focus to the button `move_to` when one is named. Records the button that had
// the focus when the box opened.
void PressEnterOnBox(const char* move_to, String* focused) {
  SetTimeCallback(20,
                  [move_to, focused] {
                    // The box is taken as the last open window. The key goes through GDK, so Enter
                    // reaches whichever button has the real focus.
                    ASSERT_FALSE(TopWindow::GetOpenWindows().empty());
                    TopWindow* box = TopWindow::GetOpenWindows().back();
                    if (auto* b = dynamic_cast<Button*>(Ctrl::GetFocusCtrl()))
                      *focused = b->GetLabel();
                    if (move_to)
                      box->FindById(move_to)->SetFocus();
                    ASSERT_TRUE(SendKey(*box, GDK_KEY_Return));
                  },
                  {focused, 0});
}

// A question of its own that focuses its second button.
int AskGoOnOrCancel(const String& qtf) {
  // The last argument 1 focuses the second button, so Enter on the untouched box answers Cancel
  // (0).
  return Prompt(String(), PromptIcon::Warning, qtf, "Go on", "Cancel", String(), 1);
}

TEST(Prompt, EnterAnswersWithTheFocusedButtonAndDestructiveQuestionsFocusNo) {
  // Row by row: a destructive question focuses No, so Enter gives 0, and moving to button1 (Yes)
  // gives 1. On YesNoCancel, button3 is Cancel and gives -1. On YesNo, button2 is No and gives 0.
  struct Case {
    int (*ask)(const String& qtf);
    const char* move_to; // a button to focus before Enter (null: the one focused first)
    const char* focused; // the button focused when the box opens
    int answer;
  } cases[] = {
      {PromptYesNoDestructive, nullptr, "No", 0}, {PromptYesNoDestructive, "button1", "No", 1},
      {PromptYesNoCancel, nullptr, "Yes", 1},     {PromptYesNoCancel, "button3", "Yes", -1},
      {PromptYesNo, "button2", "Yes", 0},         {AskGoOnOrCancel, nullptr, "Cancel", 0},
  };
  for (const Case& c : cases) {
    String focused;
    PressEnterOnBox(c.move_to, &focused);
    EXPECT_EQ(c.ask("File exists. Replace it?"), c.answer)
        << c.focused << " " << (c.move_to ? c.move_to : "");
    EXPECT_EQ(focused, c.focused);
  }
  // The hook sees the button focused first.
  int focus = -1;
  // The comma expression stores the focus index and returns 0. Index 1 for the destructive
  // question matches its focused "No".
  SetPromptHook([&](const PromptCall& c) { return focus = c.focus, 0; });
  PromptYesNoDestructive("x");
  EXPECT_EQ(focus, 1);
  PromptYesNoCancel("x");
  EXPECT_EQ(focus, 0);
  SetPromptHook(nullptr);
}

TEST(Prompt, OwnImageAndInformationBoxes) {
  std::vector<PromptCall> calls;
  SetPromptHook([&](const PromptCall& c) {
    calls.push_back(c);
    return 1;
  });
  Image logo = CreateImage(Size(128, 128), Color(20, 90, 200));
  // The image goes to the hook at its own size; PromptInformation passes an empty image and only
  // an OK button.
  EXPECT_EQ(Prompt("About quibo", logo, "[* quibo]", "OK"), 1);
  PromptInformation("Import type not possible");
  SetPromptHook(nullptr);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].image.GetSize(), Size(128, 128));
  EXPECT_EQ(calls[0].title, "About quibo");
  EXPECT_TRUE(calls[1].image.IsEmpty());
  EXPECT_EQ(calls[1].qtf, "Import type not possible");
  EXPECT_EQ(calls[1].buttons, (std::vector<String>{"OK"}));
  // A real box shows the image in the icon's place (a large one scaled down).
  String text;
  AnswerByKey(K_ENTER, &text);
  EXPECT_EQ(Prompt("About", CreateImage(Size(600, 300), Color(0, 0, 0)), "big", "OK"), 1);
  EXPECT_EQ(text, "big");
}

TEST(Prompt, ContentFactoryReplacesThePlainText) {
  int made = 0;
  // The factory gets the QTF and a positive width and sets the height. The text recorded from the
  // "text" control is the factory Label's text, so its control fills the place of the plain text.
  SetPromptContentFactory([&](const String& qtf, int width, int& height) {
    ++made;
    EXPECT_GT(width, 0);
    height = 40;
    auto l = std::make_unique<Label>("rich:" + qtf);
    return std::unique_ptr<Ctrl>(std::move(l));
  });
  String text;
  AnswerByKey(K_ENTER, &text);
  PromptOK("[@3 hello]");
  SetPromptContentFactory(nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(text, "rich:[@3 hello]");
}

TEST(QtfText, PlainAndEscaped) {
  // The leading "\1" and the "[= ]" block leave only the words. A backtick makes '&' literal, and
  // a bare '&' is a line break. EscapeQtfText backticks '[', ']' and '`', so QtfToPlainText of the
  // escaped string gives back the original.
  EXPECT_EQ(QtfToPlainText("\1[= centred]"), "centred");
  EXPECT_EQ(QtfToPlainText("a`&b&c"), "a&b\nc");
  EXPECT_EQ(EscapeQtfText("a[b]`c 1"), "a`[b`]``c 1");
  EXPECT_EQ(QtfToPlainText(EscapeQtfText("x*[y] & `z`")), "x*[y] & `z`");
}

// SetData never fires WhenAction, while each User* call fires it once, giving 4. A DropList value
// that is not in the list is kept with index -1. IsModified turns true only after UserInput.
TEST(Widgets, ProgramSetsNeverFireTheActionUserInputDoes) {
  EditField edit;
  EditInt num;
  DropList list;
  Option opt;
  int actions = 0;
  for (Ctrl* c : std::initializer_list<Ctrl*>{&edit, &num, &list, &opt})
    c->WhenAction = [&] { ++actions; };
  list.Add(10, "ten").Add(20, "twenty");
  edit.SetData("abc");
  num.SetData(42);
  list.SetData(20);
  opt.SetData(1);
  EXPECT_EQ(actions, 0);
  EXPECT_EQ(edit.GetData(), Value("abc"));
  EXPECT_EQ(num.GetData(), Value(42));
  EXPECT_EQ(list.GetData(), Value(20));
  EXPECT_EQ(opt.GetData(), Value(1));
  edit.SetData(Value());
  EXPECT_TRUE(IsNull(edit.GetData()));
  list.SetData(30); // not listed: shown blank, kept
  EXPECT_EQ(list.GetIndex(), -1);
  EXPECT_EQ(list.GetData(), Value(30));
  EXPECT_FALSE(edit.IsModified());
  edit.UserInput("typed");
  list.UserSelect(0);
  opt.UserToggle();
  num.UserInput("7");
  EXPECT_EQ(actions, 4);
  EXPECT_TRUE(edit.IsModified());
  EXPECT_EQ(list.GetData(), Value(10));
  EXPECT_EQ(opt.GetData(), Value(0));
}

TEST(Widgets, AcceptanceChecksRefuseBadInputWithAMessage) {
  std::vector<String> messages;
  SetPromptHook([&](const PromptCall& c) {
    messages.push_back(QtfToPlainText(c.qtf));
    return 1;
  });
  EditInt num;
  num.MinMax(1, 99);
  // A value set by the program passes Accept even out of range. Empty user input passes until
  // NotNull. The three refused numbers, the empty NotNull input and the validator failure give 5
  // messages, the first being the range message.
  num.SetData(500); // set by the program: shown and not refused
  EXPECT_TRUE(num.Accept());
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"5", true}, {"", true}, {"0", false}, {"100", false}, {"99999999999", false}};
  for (const Case& c : cases) {
    num.UserInput(c.text);
    EXPECT_EQ(num.Accept(), c.ok) << c.text;
  }
  num.NotNull();
  num.UserInput("");
  EXPECT_FALSE(num.Accept());
  EditField edit;
  // A non-empty string returned by the validator refuses the input and is shown as the message.
  edit.Validator = [](const String& s) {
    return s.find('x') != String::npos ? String("No x here.") : String();
  };
  edit.UserInput("axb");
  EXPECT_FALSE(edit.Accept());
  SetPromptHook(nullptr);
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages[0], "Number must be between 1 and 99.");
  EXPECT_EQ(messages.back(), "No x here.");
}

TEST(Widgets, OkAndCancelButtonsEndADialogByKey) {
  TopWindow dlg;
  Button ok("OK"), cancel("Cancel");
  // Acceptor and Rejector make actions that end Execute with the given code. Each zero-delay timer
  // fires inside the run and sends its key, so Enter ends it as the Ok button and Escape as the
  // Cancel button.
  ok.Ok().WhenAction = dlg.Acceptor(IDOK);
  cancel.Cancel().WhenAction = dlg.Rejector(IDCANCEL);
  dlg.Add(ok.LeftPos(10, 80).TopPos(10, 30));
  dlg.Add(cancel.LeftPos(100, 80).TopPos(10, 30));
  SetTimeCallback(0, [&] { InputKey(dlg, K_ENTER); }, {&dlg, 0});
  EXPECT_EQ(dlg.Execute(), IDOK);
  SetTimeCallback(0, [&] { InputKey(dlg, K_ESCAPE); }, {&dlg, 0});
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
}

} // namespace
} // namespace quibo

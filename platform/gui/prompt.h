// Message boxes. Their texts are QTF; the rich-text views install the control that shows
// QTF (SetPromptContentFactory); until one is installed the text is shown plainly.
//
// Answers: the first button gives 1, the second 0, the third -1. Closing the box gives the
// answer of its last button (Cancel, No, or OK when it is the only one). The first button
// has the focus when the box opens unless a question says otherwise; Enter answers with the
// focused button.
#pragma once

#include "platform/draw/image.h"
#include "platform/gui/ctrl.h"

#include <functional>
#include <memory>

namespace quibo {

enum class PromptIcon { Information, Question, Warning };

// The general box: buttons from the right in this order (an empty label leaves it out);
// `focus` is the index of the button that has the focus when it opens (0: the first).
int Prompt(const String& title, PromptIcon icon, const String& qtf, const String& button1,
           const String& button2 = String(), const String& button3 = String(), int focus = 0);

// The same with an own image in place of the icon (scaled down to 128 layout units).
int Prompt(const String& title, const Image& icon, const String& qtf, const String& button1,
           const String& button2 = String(), const String& button3 = String());

void PromptOK(const String& qtf);
// An information box with one OK button.
void PromptInformation(const String& qtf);
void Exclamation(const String& qtf);
int PromptOKCancel(const String& qtf);
// 1 Yes, 0 No (also when closed).
int PromptYesNo(const String& qtf);
// 1 Yes, 0 No, -1 Cancel (also when closed).
int PromptYesNoCancel(const String& qtf);
// A question whose Yes destroys something (replaces a file, throws work away): No has the
// focus when the box opens, so that Enter keeps things. 1 Yes, 0 No (also when closed).
int PromptYesNoDestructive(const String& qtf);

// The title of boxes that do not name one (the program's name); empty: the active window's.
void SetPromptTitle(const String& title);

// Makes the control that shows a QTF text in a box `width` pixels wide; sets `height` to
// what it needs.
using PromptContentFactory = std::function<std::unique_ptr<Ctrl>(const String& qtf, int width, int& height)>;
void SetPromptContentFactory(PromptContentFactory factory);

// Plain text of a QTF text, for showing it where no rich-text view is installed: codes in
// brackets are dropped, escapes resolved, paragraph ends become line feeds.
String QtfToPlainText(const String& qtf);
// Plain text made safe to stand in QTF: every ASCII character that is not a letter, a digit
// or a blank gets the escape character.
String EscapeQtfText(const String& text);

} // namespace quibo

// The clipboard (CLIPBOARD) and the X11 primary selection, through GtkClipboard, with named
// formats. "text" is plain text as UTF-8 (offered under GTK's text targets, so that every
// program can paste it); any other name is a target of that name carrying raw bytes.
//
// Data on the clipboard may be rendered lazily: a render function runs when a program asks
// for the format. The primary selection is served by the control that offered it
// (Ctrl::SetSelectionSource), from its live selection (Ctrl::GetSelectionData).
#pragma once

#include "platform/core/text.h"

#include <functional>
#include <vector>

namespace quibo {

class Ctrl;

// The name of plain text among the formats.
inline constexpr const char* ClipboardTextFormat = "text";

// The names of a format list "a;b;c" in order, empty entries left out.
std::vector<String> SplitFormatList(const String& formats);

void ClearClipboard();
void AppendClipboard(const String& format, const String& data);
// Renders the data when a program asks for it (each time it asks).
void AppendClipboard(const String& format, std::function<String()> render);
void AppendClipboardText(const String& utf8);
void AppendClipboardText(const WString& text);
// Clears the clipboard and puts plain text on it.
void WriteClipboardText(const String& utf8);

// Reads a format of the clipboard (waits for the owner, at most a few seconds); empty when
// the format is not there.
String ReadClipboard(const String& format);
String ReadClipboardText();
bool IsClipboardAvailable(const String& format);
// The formats the clipboard offers now (target names; "text" when any text target is there).
std::vector<String> GetClipboardFormats();

// The same for the X11 primary selection.
String ReadSelection(const String& format);
String ReadSelectionText();
bool IsSelectionAvailable(const String& format);

// Drops a control's claim on the primary selection (it goes away).
void ForgetSelectionSource(Ctrl* c);

} // namespace quibo

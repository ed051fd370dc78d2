// The clipboard (CLIPBOARD) and the X11 primary selection, through GtkClipboard, with named
// formats. "text" is plain text as UTF-8 (offered under GTK's text targets, so that every
// program can paste it); "image" is a PNG picture (offered under GTK's image targets, read
// from any image target); any other name is a target of that name carrying raw bytes.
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

// Plain text as the data of a format: UTF-8 under ClipboardTextFormat, empty under any
// other name.
String ClipTextForFormat(const WString& text, const String& format);

// The names of a format list "a;b;c" in order, empty entries left out.
std::vector<String> SplitFormatList(const String& formats);

void ClearClipboard();
// `formats` is one name or a ';' list of names that all carry the same data.
void AppendClipboard(const String& formats, const String& data);
// Renders the data when a program asks for it (each time it asks).
void AppendClipboard(const String& formats, std::function<String()> render);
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

std::vector<String> GetSelectionFormats();

// Drops a control's claim on the primary selection (it goes away).
void ForgetSelectionSource(Ctrl* c);

// Tests: the clipboard and the primary selection kept in this process, without X. The same
// calls work on them (append, read, offers, SetSelectionSource); switching clears both.
void UseMemoryClipboard(bool on = true);
bool IsMemoryClipboard();
// How often the primary selection was claimed so far (tests).
int GetSelectionClaimCount();

} // namespace quibo

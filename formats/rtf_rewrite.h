// Rewrites of raw RTF bytes, made in place before the reader sees them, asked for through
// DecodeOptions (document_io.h): the application opens RTF without its page breaks when
// the user said so, and with every tab in the one form the reader takes as a tab.
#pragma once

#include "platform/core/text.h"

#include <string_view>

namespace quibo {

// RTF without its page breaks: the control words \page and \pagebb (not followed by a
// letter) with their numeric parameter and one delimiting blank; "\\" escapes are kept.
void RemoveRtfPageBreaks(String& rtf);
// Raw TABs and "\tab " both become "\tab ", so the reader sees one form.
void NormalizeRtfTabs(String& rtf);

} // namespace quibo

// Opening a link with the desktop's launcher (xdg-open), through an argument vector.
#pragma once

#include "platform/core/text.h"

namespace quibo {

// True for the links a document may open: http, https, mailto and ftp (case-insensitive
// scheme, something after the colon, no control characters). Other schemes (file:,
// desktop entries, ...) can start programs on some desktops and are refused.
bool IsLaunchableLink(const String& url);
// Opens an allowed link with the desktop's launcher; false when refused or not started.
bool LaunchWebBrowser(const String& url);

} // namespace quibo

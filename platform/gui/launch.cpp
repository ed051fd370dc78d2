#include "platform/gui/launch.h"

#include "platform/core/process.h"

namespace quibo {

bool IsLaunchableLink(const String& url) {
  for (unsigned char c : url)
    if (c < 32 || c == 127)
      return false;
  size_t colon = url.find(':');
  if (colon == String::npos || colon + 1 >= url.size())
    return false;
  String scheme = ToLowerAscii(url.substr(0, colon));
  if (scheme == "http" || scheme == "https" || scheme == "ftp")
    return url.compare(colon, 3, "://") == 0 && url.size() > colon + 3;
  return scheme == "mailto";
}

bool LaunchWebBrowser(const String& url) {
  if (!IsLaunchableLink(url))
    return false;
  // The link is one argument of its own; it starts with a scheme, so it cannot be taken
  // for an option.
  return StartProcess({"xdg-open", url});
}

} // namespace quibo

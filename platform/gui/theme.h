// The system colours and the dark-theme flag of platform/draw, taken from the GTK theme.
#pragma once

namespace quibo {

// Reads the theme's colours into the drawing floor's system colours (called at start-up).
void ReadThemeColors();

} // namespace quibo

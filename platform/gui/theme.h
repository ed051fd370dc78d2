// The system colours and the dark-theme flag of platform/draw, taken from the GTK theme, and
// the compact widget style of our dialogs.
#pragma once

namespace quibo {

// Reads the theme's colours into the drawing floor's system colours (called at start-up).
void ReadThemeColors();
// Installs the compact sizes of buttons, fields and check boxes that the dialog layouts
// are made for (called at start-up).
void InstallCompactStyle();

} // namespace quibo

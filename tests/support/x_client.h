// A small client of an X server for the tests that look at what a player sees there: whether the
// server's core fonts let SDL show a message box, and the Return key pressed in a window found by
// its title.
#pragma once

#include <string>

// Whether the server on DISPLAY has a core font of the kind SDL's message boxes draw their text
// in; without one a box cannot be shown and its words go to stderr.
bool x_has_box_fonts(const std::string& display);

// Presses and lets go Return in each top-level window on DISPLAY that is shown and titled TITLE,
// as a player answers a message box by its default button; false when there is none.
bool x_press_return_in(const std::string& display, const std::string& title);

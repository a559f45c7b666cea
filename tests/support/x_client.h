// A small client of an X server for the tests that look at what a player sees there: whether the
// server's core fonts let SDL show a message box, what a window found by its title shows, and the
// Return key pressed in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whether the server on DISPLAY has a core font of the kind SDL's message boxes draw their text
// in; without one a box cannot be shown and its words go to stderr.
bool x_has_box_fonts(const std::string& display);

// What a window shows, as 0x00RRGGBB pixels a row after another: the colours its pixel values
// stand for in its colormap (the top 8 bits of each channel), so that two values a palette holds
// alike read alike.
struct XPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[(size_t)y * (size_t)width + (size_t)x]; }
};

// The picture of a top-level window on DISPLAY that is shown and titled TITLE; empty when there
// is none.
XPicture x_window_picture(const std::string& display, const std::string& title);

// Presses and lets go Return in each top-level window on DISPLAY that is shown and titled TITLE,
// as a player answers a message box by its default button; false when there is none.
bool x_press_return_in(const std::string& display, const std::string& title);

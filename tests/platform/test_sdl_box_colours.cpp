// The colours SDL's message boxes take on each kind of X desktop: SDL's own where its packing of a
// colour's bytes into a pixel value is right, those colours made into the desktop's own pixels where
// they fit its packing, and black and white on a palette or where they do not.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

using platform::sdl::box_colours;
using platform::sdl::BoxVisual;

// The pixel value SDL's X driver makes of a colour: its bytes, red highest.
unsigned long packed(const SDL_MessageBoxColor& c) { return (unsigned long)c.r << 16 | (unsigned long)c.g << 8 | c.b; }

BoxVisual true_colour(unsigned long r, unsigned long g, unsigned long b) {
  BoxVisual v;
  v.known = true;
  v.red_mask = r, v.green_mask = g, v.blue_mask = b;
  v.black = 0, v.white = r | g | b;
  return v;
}

TEST(BoxColours, EachDesktopGetsPixelsItShowsAsMeant) {
  BoxVisual palette;
  palette.known = palette.palette = true;
  palette.black = 0, palette.white = 1;  // as Xvfb's colormap holds them
  struct Case {
    const char* what;
    BoxVisual visual;
    bool scheme;                    // else SDL's own colours
    unsigned long background, text;  // the pixel values the server is given
    unsigned long selected;          // the word of the button under the pointer
    int grey_within;  // of true colour: how far apart SDL's greys' channels may stand as shown (0 unchecked)
  };
  const Case cases[] = {
      {"24 bits: SDL's own", true_colour(0xFF0000, 0xFF00, 0xFF), false, 0, 0, 0, 0},
      {"no X server asked", BoxVisual{}, false, 0, 0, 0, 0},
      // (56, 54, 53), (209, 207, 205) and the selected word's (205, 202, 53) in 5, 6 and 5 bits:
      // 7, 13, 6, then 25, 51, 25 and 25, 50, 6.
      {"16 bits: SDL's colours in its pixels", true_colour(0xF800, 0x7E0, 0x1F), true, 7u << 11 | 13u << 5 | 6,
       25u << 11 | 51u << 5 | 25, 25u << 11 | 50u << 5 | 6, 9},
      {"15 bits", true_colour(0x7C00, 0x3E0, 0x1F), true, 7u << 10 | 7u << 5 | 6, 25u << 10 | 25u << 5 | 25,
       25u << 10 | 25u << 5 | 6, 9},
      // Steps of 36 and 85: SDL's greys rounded channel by channel came out purple and olive.
      {"8 bits of true colour (3, 3, 2): black and white", true_colour(0xE0, 0x1C, 0x3), true, 0, 0xFF, 0xFF, 36},
      {"a palette: its black and white", palette, true, 0, 1, 1, 0},
      // 10 bits a colour reach past SDL's 24: black, and of white what 24 bits reach.
      {"30 bits: black and what of white 24 bits reach", true_colour(0x3FF00000, 0xFFC00, 0x3FF), true, 0, 0xFFFFFF,
       0xFFFFFF, 0},
  };
  // A channel of a pixel as the desktop shows it, from 0 to 255.
  const auto shown = [](unsigned long pixel, unsigned long mask) {
    const unsigned long top = mask >> __builtin_ctzl(mask);
    return int(((pixel & mask) >> __builtin_ctzl(mask)) * 255 / top);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_MessageBoxColorScheme scheme{};
    ASSERT_EQ(box_colours(c.visual, scheme), c.scheme);
    if (!c.scheme) continue;
    EXPECT_EQ(packed(scheme.colors[SDL_MESSAGEBOX_COLOR_BACKGROUND]), c.background);
    EXPECT_EQ(packed(scheme.colors[SDL_MESSAGEBOX_COLOR_TEXT]), c.text);
    // A button's word stands out from its fill, and its fill from the box, as SDL's colours do.
    EXPECT_NE(packed(scheme.colors[SDL_MESSAGEBOX_COLOR_BUTTON_BACKGROUND]), c.text);
    EXPECT_NE(packed(scheme.colors[SDL_MESSAGEBOX_COLOR_BUTTON_BORDER]), packed(scheme.colors[SDL_MESSAGEBOX_COLOR_BUTTON_BACKGROUND]));
    // The word of the button under the pointer stands out from the button's fill and from the box.
    const unsigned long selected = packed(scheme.colors[SDL_MESSAGEBOX_COLOR_BUTTON_SELECTED]);
    EXPECT_EQ(selected, c.selected);
    EXPECT_NE(selected, packed(scheme.colors[SDL_MESSAGEBOX_COLOR_BUTTON_BACKGROUND]));
    EXPECT_NE(selected, c.background);
    if (!c.grey_within) continue;
    // SDL's greys stay greys: the box, its words, a button's border and its fill.
    for (const int grey : {SDL_MESSAGEBOX_COLOR_BACKGROUND, SDL_MESSAGEBOX_COLOR_TEXT, SDL_MESSAGEBOX_COLOR_BUTTON_BORDER,
                           SDL_MESSAGEBOX_COLOR_BUTTON_BACKGROUND}) {
      const unsigned long pixel = packed(scheme.colors[grey]);
      const int r = shown(pixel, c.visual.red_mask), g = shown(pixel, c.visual.green_mask),
                b = shown(pixel, c.visual.blue_mask);
      EXPECT_LE(std::max({r, g, b}) - std::min({r, g, b}), c.grey_within)
          << "colour " << grey << " shows as " << r << ", " << g << ", " << b;
    }
  }
}

}  // namespace

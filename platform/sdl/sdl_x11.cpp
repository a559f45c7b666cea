// The X server's visuals, asked of Xlib where SDL does not tell: a visual of 8 bits of red, green and
// blue beside a default one of true colour whose pixels SDL cannot name (30 bits, or 8), and how the
// default visual makes pixels, for the colours of a message box.
#include "platform/sdl/sdl_backend.h"

#if BRELLIES_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace platform::sdl {

unsigned long byte_channel_visual() {
#if BRELLIES_HAVE_X11
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 0;
  unsigned long id = 0;
  const int screen = DefaultScreen(display);
  const int kind = DefaultVisual(display, screen)->c_class;
  // A palette desktop keeps its palette: only a desktop of true colour takes another visual.
  if (kind == TrueColor || kind == DirectColor) {
    XVisualInfo want{};
    want.screen = screen;
    want.c_class = TrueColor;
    int n = 0;
    XVisualInfo* found = XGetVisualInfo(display, VisualScreenMask | VisualClassMask, &want, &n);
    auto bytes = [](unsigned long mask) { return __builtin_popcountl(mask) == 8; };
    // 24 bits first: pixels as the picture's, with no alpha to fill.
    for (const int depth : {24, 32})
      for (int i = 0; i < n && id == 0; ++i)
        if (found[i].depth == depth && bytes(found[i].red_mask) && bytes(found[i].green_mask) &&
            bytes(found[i].blue_mask))
          id = found[i].visualid;
    if (found) XFree(found);
  }
  XCloseDisplay(display);
  return id;
#else
  return 0;
#endif
}

BoxVisual box_visual() {
  BoxVisual v;
#if BRELLIES_HAVE_X11
  Display* display = XOpenDisplay(nullptr);
  if (!display) return v;
  const int screen = DefaultScreen(display);
  const Visual* visual = DefaultVisual(display, screen);
  v.known = true;
  // The classes below TrueColor (StaticGray to PseudoColor) take a pixel value as an index.
  v.palette = visual->c_class < TrueColor;
  v.black = BlackPixel(display, screen);
  v.white = WhitePixel(display, screen);
  v.red_mask = visual->red_mask;
  v.green_mask = visual->green_mask;
  v.blue_mask = visual->blue_mask;
  XCloseDisplay(display);
#endif
  return v;
}

}  // namespace platform::sdl

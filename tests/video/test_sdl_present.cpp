// The real backend under SDL's dummy driver: a frame drawn into the screen image reaches the window.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/child_process.h"
#include "tests/video/video_fixture.h"

namespace {

SDL_Window* find_window() {
  for (Uint32 id = 1; id < 64; id++)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// The place of picture point (X, Y) in an output of OW x OH: the picture fitted, aspect kept, centred.
SDL_Point fitted(int x, int y, int ow, int oh) {
  const double s = std::min(ow / 640.0, oh / 480.0);
  const int left = int((ow - 640 * s) / 2), top = int((oh - 480 * s) / 2);
  return {left + int(x * s), top + int(y * s)};
}

// Reads one pixel of what the window shows, as 0xRRGGBB: from the renderer where the
// window has one, else from the window surface the software path draws into;
// 0xFFFFFFFF when it cannot.
uint32_t rendered_pixel(int x, int y) {
  SDL_Window* w = find_window();
  if (!w) return 0xFFFFFFFFu;
  if (SDL_Renderer* r = SDL_GetRenderer(w)) {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(r, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return 0xFFFFFFFFu;
    const SDL_Point p = fitted(x, y, ow, oh);
    SDL_Rect at{p.x, p.y, 1, 1};
    uint32_t px = 0;
    if (SDL_RenderReadPixels(r, &at, SDL_PIXELFORMAT_XRGB8888, &px, 4) != 0) return 0xFFFFFFFFu;
    return px & 0xFFFFFF;
  }
  SDL_Surface* s = SDL_GetWindowSurface(w);
  if (!s || s->format->BytesPerPixel != 4 || s->w <= 0 || s->h <= 0) return 0xFFFFFFFFu;
  const SDL_Point p = fitted(x, y, s->w, s->h);
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return 0xFFFFFFFFu;
  const uint32_t raw = static_cast<const uint32_t*>(s->pixels)[p.y * (s->pitch / 4) + p.x];
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(raw, s->format, &r, &g, &b);
  return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

TEST(SdlPresent, ScreenPixelsReachTheRenderer) {
  // The footprint window's second frame updates only its changed rows: the
  // rest must still show the first frame.
  for (MZINTEGER flags : {kGameWindowed, kGameFullScreen, kGameWindowed | VIDEO_BUFFER | VIDEO_BUFFER_SMART}) {
    const ChildResult r = run_in_child([flags] {
      platform::shutdown();
      ::setenv("BRELLIES_PLATFORM", "sdl", 1);
      ::setenv("SDL_VIDEODRIVER", "dummy", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (!platform::init() || platform::backend() != platform::Backend::Sdl) std::_Exit(2);
      mz8suite_reset();
      RESX = 640;
      RESY = 480;
      WINSHELL("Brellies");
      if (OPENGRAPHICS(640, 480, 32, flags) != MZ_OK) std::_Exit(3);
      TVIDEO* v = VIDEO();
      if (v->MYWIDTH != 640 || v->MYHEIGHT != 480 || v->MYDEPTH != 32 || DEFAULTIMAGE != v) std::_Exit(4);
      VIDEOLOCK();
      v->CLS(v->RGB(0, 0, 255));
      VIDEOUNLOCK();
      VIDEOUPDATE();
      VIDEOLOCK();
      v->BAR(0, 0, 319, 239, v->RGB(255, 0, 0));
      VIDEOUNLOCK();
      VIDEOUPDATE();
      const uint32_t red = rendered_pixel(100, 100), blue = rendered_pixel(500, 400);
      if (red == 0xFFFFFFFFu) std::_Exit(5);  // no readback from this renderer
      if (red != 0xFF0000u || blue != 0x0000FFu) {
        std::fprintf(stderr, "read %06X %06X\n", red, blue);
        std::_Exit(6);
      }
      CLOSEGRAPHICS();
      if (DEFAULTIMAGE != nullptr || VIDEOACTIVE()) std::_Exit(7);
      std::_Exit(0);
    });
    ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
    EXPECT_EQ(r.code, 0) << std::hex << flags << " " << r.err;
  }
}

}  // namespace

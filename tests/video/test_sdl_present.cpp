// The real backend under SDL's dummy driver: a frame drawn into the screen image reaches SDL's renderer.
#include <SDL.h>

#include <cstdlib>

#include "tests/support/child_process.h"
#include "tests/video/video_fixture.h"

namespace {

SDL_Window* find_window() {
  for (Uint32 id = 1; id < 64; id++)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// Reads one pixel of what the renderer shows, as 0xRRGGBB; 0xFFFFFFFF when it cannot.
uint32_t rendered_pixel(int x, int y) {
  SDL_Window* w = find_window();
  SDL_Renderer* r = w ? SDL_GetRenderer(w) : nullptr;
  if (!r) return 0xFFFFFFFFu;
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(r, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return 0xFFFFFFFFu;
  // The picture may be scaled to the output: read at the matching place.
  SDL_Rect at{x * ow / 640, y * oh / 480, 1, 1};
  uint32_t px = 0;
  if (SDL_RenderReadPixels(r, &at, SDL_PIXELFORMAT_XRGB8888, &px, 4) != 0) return 0xFFFFFFFFu;
  return px & 0xFFFFFF;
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
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.code, 0) << std::hex << flags << " " << r.err;
  }
}

}  // namespace

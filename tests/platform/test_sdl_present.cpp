// How the sdl backend presents: under a virtual X server with no graphics card, into the
// window surface with no SDL renderer and without loading any OpenGL, unless
// SDL_RENDER_DRIVER names a renderer, whether the surface's pixels are of 32 or 16 bits, or the
// desktop's of 30 bits that SDL has no name for; the window and full screen present on each path.
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/support/child_process.h"
#include "tests/support/virtual_display.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace platform;

namespace {

// The renderer of the program's one window, as SDL names it ("" where it has none).
std::string renderer_name() {
  for (Uint32 id = 1; id < 1000; ++id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    SDL_Renderer* r = w ? SDL_GetRenderer(w) : nullptr;
    SDL_RendererInfo info;
    if (r && SDL_GetRendererInfo(r, &info) == 0) return info.name;
  }
  return "";
}

bool opengl_loaded() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("libGL") != std::string::npos || line.find("_dri.so") != std::string::npos ||
        line.find("libgallium") != std::string::npos)
      return true;
  return false;
}

// Opens a window, presents in it, in full screen and back; exits 0 when the renderer is
// the one wanted, non-zero with a message otherwise.
void present_on_each_screen(const char* want, bool gl_wanted) {
  setenv("BRELLIES_PLATFORM", "sdl", 1);
  shutdown();
  if (!init() || !window_open("Present", 640, 480, false, 10, 10)) {
    std::fprintf(stderr, "no window\n");
    _exit(2);
  }
  std::vector<uint32_t> px(640 * 480, 0x336699);
  bool ok = present(px.data(), 640, 480, 640 * 4);
  window_set_fullscreen(true);
  ok = ok && window_fullscreen() && present(px.data(), 640, 480, 640 * 4, 0, 479);
  window_set_fullscreen(false);
  ok = ok && !window_fullscreen() && present(px.data(), 640, 480, 640 * 4, 100, 200);
  const std::string name = renderer_name();
  const bool gl = opengl_loaded();
  shutdown();
  if (!ok) std::fprintf(stderr, "a present failed\n");
  if (name != want) std::fprintf(stderr, "renderer %s, not %s\n", name.c_str(), want);
  if (gl != gl_wanted) std::fprintf(stderr, "OpenGL %s\n", gl ? "loaded" : "not loaded");
  _exit(ok && name == want && gl == gl_wanted ? 0 : 1);
}

TEST(SdlPresent, EachPathPresentsInTheWindowAndFullScreen) {
  VirtualDisplay x24, x16(1024, 768, "", 16), x30(1024, 768, "", 30);
  struct Case {
    const char* video;
    int depth;  // the X server's
    const char* render_driver;  // nullptr: none given
    const char* want;  // the renderer; "": none, the picture goes into the window surface
    bool gl;
  };
  const Case cases[] = {
      {"dummy", 24, nullptr, "", false},
      {"x11", 24, nullptr, "", false},  // no graphics card: no OpenGL at all
      {"x11", 16, nullptr, "", false},  // the surface's pixels of another format, converted
      {"x11", 30, nullptr, "", false},  // a window of the server's visual of 8 bits a colour
      {"x11", 24, "opengl", "opengl", true},    // a renderer given is the one used
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.video) + " " + std::to_string(c.depth) + " " + (c.render_driver ? c.render_driver : "(none)"));
    const VirtualDisplay& x = c.depth == 16 ? x16 : c.depth == 30 ? x30 : x24;
    if (std::string(c.video) == "x11" && x.display().empty()) {
      std::printf("no Xvfb: the x11 case is left out\n");
      continue;
    }
    const ChildResult r = run_in_child([&] {
      setenv("SDL_VIDEODRIVER", c.video, 1);
      setenv("DISPLAY", x.display().c_str(), 1);
      if (c.render_driver)
        setenv("SDL_RENDER_DRIVER", c.render_driver, 1);
      else
        unsetenv("SDL_RENDER_DRIVER");
      unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
      present_on_each_screen(c.want, c.gl);
    });
    EXPECT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
  }
}

// The way a present takes into a window surface of each pixel format: the picture's own pixels
// straight in; red, green and blue of at most 8 bits each in 2 to 4 bytes converted row by row;
// a palette, one byte a pixel, channels of 10 bits or a packed video format by SDL's renderer.
TEST(SdlPresent, EachSurfaceFormatTakesItsWay) {
  using sdl::SurfaceWay;
  struct Case {
    Uint32 format;
    SurfaceWay way;
  };
  const Case cases[] = {
      {SDL_PIXELFORMAT_RGB888, SurfaceWay::Direct},        {SDL_PIXELFORMAT_BGR888, SurfaceWay::Converted},
      {SDL_PIXELFORMAT_ARGB8888, SurfaceWay::Converted},   {SDL_PIXELFORMAT_RGBA8888, SurfaceWay::Converted},
      {SDL_PIXELFORMAT_RGB24, SurfaceWay::Converted},      {SDL_PIXELFORMAT_RGB565, SurfaceWay::Converted},
      {SDL_PIXELFORMAT_RGB555, SurfaceWay::Converted},     {SDL_PIXELFORMAT_INDEX8, SurfaceWay::Sdl},
      {SDL_PIXELFORMAT_RGB332, SurfaceWay::Sdl},           {SDL_PIXELFORMAT_ARGB2101010, SurfaceWay::Sdl},
      {SDL_PIXELFORMAT_YUY2, SurfaceWay::Sdl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetPixelFormatName(c.format));
    // SDL describes no packed video format: one is its name and its size a pixel, no channels.
    SDL_PixelFormat fourcc{};
    fourcc.format = c.format;
    fourcc.BytesPerPixel = SDL_BYTESPERPIXEL(c.format);
    SDL_PixelFormat* f = SDL_ISPIXELFORMAT_FOURCC(c.format) ? nullptr : SDL_AllocFormat(c.format);
    ASSERT_TRUE(f || SDL_ISPIXELFORMAT_FOURCC(c.format)) << SDL_GetError();
    EXPECT_EQ(int(sdl::surface_way(f ? *f : fourcc)), int(c.way));
    if (f) SDL_FreeFormat(f);
  }
}

// The bits a pixel of a desktop whose pixels SDL cannot name (an X server of 30 bits, or of 8), as
// the surface SDL gives a window there shows them: its own where our row loops draw into it, else 8,
// which the game refuses as a palette desktop (fewer than 15 bits). A surface of 10 bits a colour
// holds 32 bits a pixel, but our row loops cannot draw it: judged by its bits, the game would open a
// window it leaves without a picture.
TEST(SdlPresent, ADesktopWithoutANameIsJudgedByTheWindowSurfaceItOffers) {
  struct Case {
    const char* what;
    Uint32 format;  // SDL_PIXELFORMAT_UNKNOWN: no surface offered
    int bits;
  };
  const Case cases[] = {
      {"no window surface", SDL_PIXELFORMAT_UNKNOWN, 8},
      {"a palette's", SDL_PIXELFORMAT_INDEX8, 8},
      {"10 bits a colour", SDL_PIXELFORMAT_ARGB2101010, 8},
      {"the picture's pixels", SDL_PIXELFORMAT_RGB888, 24},
      {"8 bits a colour and alpha", SDL_PIXELFORMAT_ARGB8888, 32},
      {"16 bits", SDL_PIXELFORMAT_RGB565, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Surface* surface =
        c.format == SDL_PIXELFORMAT_UNKNOWN ? nullptr : SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, c.format);
    ASSERT_TRUE(surface || c.format == SDL_PIXELFORMAT_UNKNOWN) << SDL_GetError();
    const int bits = sdl::unnamed_desktop_bits(surface);
    EXPECT_EQ(bits, c.bits);
    if (surface) SDL_FreeSurface(surface);
  }
}

}  // namespace

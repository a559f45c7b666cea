// The sdl backend's video and window: the window and its full screen, the display's modes,
// the choice of renderer and the present.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace platform::sdl {

namespace {

bool unnamed_desktop() {
  SDL_DisplayMode m;
  return SDL_GetDesktopDisplayMode(0, &m) == 0 && m.format == SDL_PIXELFORMAT_UNKNOWN;
}

}  // namespace

namespace {
bool software_first();
}  // namespace

bool ensure_video() {
  if (s.video) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  s.video = true;
  // A desktop whose pixels SDL cannot name (an X server of 30 bits, or of 8 in true colour) gives a
  // window of its own visual no image, only one SDL keeps in a texture drawn through OpenGL. Where
  // the picture is drawn by the processor anyway and the server offers a visual of 8 bits a colour
  // beside its own, windows take that one: their image is the system's, which our row loops draw
  // into. Else SDL's texture it is, and SDL_FRAMEBUFFER_ACCELERATION turning that off would leave
  // every window without a picture (and the desktop's depth unknown), so it is not taken there.
  if (unnamed_desktop()) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    const unsigned long visual = driver && std::strcmp(driver, "x11") == 0 && !(chosen && *chosen) && software_first()
                                     ? byte_channel_visual()
                                     : 0;
    if (visual != 0) {
      char id[32];
      std::snprintf(id, sizeof id, "0x%lx", visual);
      SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, id);
    }
    s.byte_channel_visual = visual != 0;
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, visual != 0 ? "0" : "1", SDL_HINT_OVERRIDE);
  }
  // Windows-like input: our own double-click rule comes from SDL's click count.
  SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
  return true;
}

void destroy_window() {
  if (s.texture) SDL_DestroyTexture(s.texture);
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  s.texture = nullptr;
  s.renderer = nullptr;
  s.window = nullptr;
  s.tex_w = s.tex_h = 0;
  s.own_surface = false;
  s.repaint = true;
  s.resize_deadline = 0;
  s.confined = false;
}

namespace {

// The maps for the window as it is now: the picture fitted into it.
const Scaler& fitted() {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(s.window, &ww, &wh);
  s.scaler.set(s.width, s.height, ww, wh);
  return s.scaler;
}

}  // namespace

// Maps a rectangle of the logical picture to window pixels (full screen scales
// and letterboxes the picture): through our maps where we draw, else as the renderer scales.
SDL_Rect to_window(SDL_Rect r) {
  if (s.own_surface && s.window) {
    const FitRect o = fitted().to_output(r.x, r.y, r.w, r.h);
    return SDL_Rect{o.x, o.y, o.w, o.h};
  }
  if (!s.fullscreen || s.width <= 0 || s.height <= 0) return r;
  int ww, wh;
  SDL_GetWindowSize(s.window, &ww, &wh);
  double scale = std::min((double)ww / s.width, (double)wh / s.height);
  double ox = (ww - s.width * scale) / 2, oy = (wh - s.height * scale) / 2;
  return SDL_Rect{(int)(ox + r.x * scale), (int)(oy + r.y * scale),
                  std::max(1, (int)(r.w * scale)), std::max(1, (int)(r.h * scale))};
}

// A window point as a picture point where we draw the picture (a renderer maps its own).
void window_to_picture(int& x, int& y) {
  if (s.own_surface && s.window) fitted().to_picture(x, y);
}

// While the window is active the pointer is held in the confine rectangle, and
// in full screen always inside the picture.
void apply_confine() {
  if (!s.window) return;
  bool active = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
  SDL_Rect picture{0, 0, s.width, s.height};
  if (!active || (!s.confined && !s.fullscreen)) {
    SDL_SetWindowMouseRect(s.window, nullptr);
    return;
  }
  SDL_Rect r = picture;
  if (s.confined && !SDL_IntersectRect(&s.confine, &picture, &r)) r = picture;
  r = to_window(r);
  SDL_SetWindowMouseRect(s.window, &r);
}

namespace {

bool make_texture(int w, int h) {
  if (s.texture && s.tex_w == w && s.tex_h == h) return true;
  if (s.texture) SDL_DestroyTexture(s.texture);
  s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
  s.tex_w = s.texture ? w : 0;
  s.tex_h = s.texture ? h : 0;
  return s.texture != nullptr;
}

// The window all black: until the first picture, and while it moves and changes its size between
// the window and full screen.
void show_black() {
  if (s.renderer) {
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_RenderPresent(s.renderer);
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(s.window);
  if (!surface) return;
  SDL_FillRect(surface, nullptr, 0);
  SDL_UpdateWindowSurface(s.window);
}

// SDL places the client area; the system gives the outer top-left corner.
void place_window(int x, int y) {
  int top = 0, left = 0;
  SDL_GetWindowBordersSize(s.window, &top, &left, nullptr, nullptr);
  SDL_SetWindowPosition(s.window, x + left, y + top);
}

// Full screen covers the desktop: the window is also moved and sized to it, so
// that it does so where no window manager takes the full-screen request.
void cover_desktop() {
  SDL_Rect r;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(s.window), &r) != 0) return;
  SDL_SetWindowPosition(s.window, r.x, r.y);
  SDL_SetWindowSize(s.window, r.w, r.h);
}

// The size the window was asked to take at the latest switch: the desktop's in full screen, the
// picture's in a window.
void asked_size(int& w, int& h) {
  SDL_Rect r;
  if (s.fullscreen && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(s.window), &r) == 0) {
    w = r.w;
    h = r.h;
    return;
  }
  w = s.width;
  h = s.height;
}

void restyle(bool fullscreen) {
  if (!s.window) return;
  if (fullscreen) {
    // The window keeps what it shows as it moves and grows, and the first picture fitted into it
    // waits for its size: black stands there meanwhile, not the picture one to one in a corner.
    show_black();
    cover_desktop();
    SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // So too on the way back: the window shrinking would keep a corner of the fitted picture, and
    // take it to the window's place, until the picture one to one came with its size.
    show_black();
    SDL_SetWindowFullscreen(s.window, 0);
    SDL_SetWindowSize(s.window, s.width, s.height);
    place_window(s.win_x, s.win_y);
  }
  s.fullscreen = fullscreen;
  s.repaint = true;
  s.resize_deadline = counter() + s.resize_wait;
  if (s.renderer) SDL_RenderSetLogicalSize(s.renderer, s.width, s.height);
  apply_confine();
}

// How the picture reaches the window. With a renderer named by SDL_RENDER_DRIVER, SDL's
// own choice; else the window surface wherever drawing through a graphics card would be
// drawn by the processor anyway: no render device, no accelerated renderer, or an OpenGL
// that is a software rasteriser. There our own row loops write the changed rows straight
// into the surface, scaled by nearest neighbour in full screen, at a fraction of the
// rasteriser's work, its libraries and its threads; a surface of another pixel format (a
// desktop of 16 bits) takes each drawn row converted, and only one with a palette is drawn by
// SDL's software renderer. A real graphics card takes the picture as a texture and scales it
// in full screen.
enum class Path { Unknown, Sdl, Software, Accelerated };
Path g_path = Path::Unknown;

bool has_render_device() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

bool has_accelerated_driver() {
  for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) &&
        std::strcmp(info.name, "software") != 0)
      return true;
  }
  return false;
}

// Whether the renderer draws through an OpenGL whose GL_RENDERER names a software rasteriser.
bool software_gl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get_string ? get_string(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!name) return false;
  std::string lower(reinterpret_cast<const char*>(name));
  for (char& c : lower) c = (char)std::tolower((unsigned char)c);
  for (const char* soft : {"llvmpipe", "softpipe", "software", "swrast"})
    if (lower.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace

// Our row loops take a surface of the picture's pixels (32-bit, 0x00RRGGBB) as they are, and one
// of red, green and blue of at most 8 bits each in 2 to 4 bytes a pixel with each row converted;
// a palette or a packed video format is left to SDL's software renderer.
SurfaceWay surface_way(const SDL_PixelFormat& f) {
  if (f.format == SDL_PIXELFORMAT_RGB888) return SurfaceWay::Direct;
  const bool converted = !SDL_ISPIXELFORMAT_INDEXED(f.format) && !SDL_ISPIXELFORMAT_FOURCC(f.format) &&
                         f.BytesPerPixel >= 2 && f.BytesPerPixel <= 4 && f.Rmask && f.Gmask && f.Bmask &&
                         f.Rloss <= 8 && f.Gloss <= 8 && f.Bloss <= 8;
  return converted ? SurfaceWay::Converted : SurfaceWay::Sdl;
}

namespace {

// Whether our row loops can draw into a window surface.
bool drawable(const SDL_Surface* surface) { return surface && surface_way(*surface->format) != SurfaceWay::Sdl; }

}  // namespace

int unnamed_desktop_bits(const SDL_Surface* surface) {
  return drawable(surface) ? SDL_BITSPERPIXEL(surface->format->format) : 8;
}

namespace {

// The bits a pixel of a desktop whose pixels SDL cannot name (an X server of 30 bits, or of 8
// with a palette), judged once by the surface SDL gives a hidden window made to ask.
int judged_desktop_bits() {
  if (s.unnamed_desktop_bits > 0) return s.unnamed_desktop_bits;
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  s.unnamed_desktop_bits = unnamed_desktop_bits(probe ? SDL_GetWindowSurface(probe) : nullptr);
  if (probe) SDL_DestroyWindow(probe);
  return s.unnamed_desktop_bits;
}

Path first_path() {
  const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (hint && *hint) return Path::Sdl;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool virtual_display = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
  if (virtual_display || !has_accelerated_driver() || !has_render_device()) return Path::Software;
  return Path::Accelerated;
}

bool software_first() { return (g_path == Path::Unknown ? first_path() : g_path) == Path::Software; }

bool make_window_and_renderer(const char* title, bool fs, int x, int y, int w, int h) {
  if (g_path == Path::Unknown) g_path = first_path();
  for (;;) {
    // The window surface of the software path is the system's own image, not a texture; on a
    // desktop whose pixels SDL cannot name (30 bits) SDL has no such image but in a visual of 8 bits
    // a colour, else only its texture's.
    if (g_path == Path::Software && (!unnamed_desktop() || s.byte_channel_visual))
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    s.window = SDL_CreateWindow(title, fs ? SDL_WINDOWPOS_UNDEFINED : x, fs ? SDL_WINDOWPOS_UNDEFINED : y, w, h,
                                SDL_WINDOW_SHOWN);
    if (!s.window) {
      std::fprintf(stderr, "cannot make the window: %s\n", SDL_GetError());
      return false;
    }
    if (g_path == Path::Software && drawable(SDL_GetWindowSurface(s.window))) {
      s.own_surface = true;
      return true;
    }
    const Uint32 flags = g_path == Path::Software      ? SDL_RENDERER_SOFTWARE
                         : g_path == Path::Accelerated ? SDL_RENDERER_ACCELERATED
                                                       : 0;
    s.renderer = SDL_CreateRenderer(s.window, -1, flags);
    if (s.renderer && g_path == Path::Accelerated && software_gl(s.renderer)) {
      destroy_window();  // a window made for OpenGL: the software path starts afresh
      g_path = Path::Software;
      continue;
    }
    if (!s.renderer && g_path != Path::Software) {
      SDL_DestroyWindow(s.window);
      s.window = nullptr;
      g_path = Path::Software;
      continue;
    }
    if (!s.renderer) {
      std::fprintf(stderr, "cannot draw into the window: %s\n", SDL_GetError());
      destroy_window();
      return false;
    }
    return true;
  }
}

}  // namespace

bool window_open(std::string_view title, int w, int h, bool fs, int x, int y) {
  if (!ensure_video()) {
    std::fprintf(stderr, "no display: %s\n", SDL_GetError());
    return false;
  }
  s.width = w;
  s.height = h;
  if (!fs) {
    s.win_x = x;
    s.win_y = y;
  }
  std::string utf8 = detail::cp1252_to_utf8(title);
  if (s.window) {
    SDL_SetWindowTitle(s.window, utf8.c_str());
    restyle(fs);
    SDL_ShowWindow(s.window);
    SDL_RaiseWindow(s.window);
    return true;
  }
  if (!make_window_and_renderer(utf8.c_str(), fs, x, y, w, h)) return false;
  if (!fs) place_window(x, y);
  if (s.renderer) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(s.renderer, w, h);
  }
  s.fullscreen = false;
  s.minimized = false;
  if (fs) restyle(true);
  set_cursor_shape(s.cursor);  // a shape chosen before the window existed
  show_black();
  return true;
}

void window_close() { destroy_window(); }
bool window_exists() { return s.window != nullptr; }
void window_set_fullscreen(bool fs) {
  if (s.window && fs != s.fullscreen) restyle(fs);
}
void set_resize_wait(int64_t ns) { s.resize_wait = ns; }
bool window_fullscreen() { return s.window && s.fullscreen; }
void window_set_title(std::string_view t) {
  if (s.window) SDL_SetWindowTitle(s.window, detail::cp1252_to_utf8(t).c_str());
}
void window_set_position(int x, int y) {
  s.win_x = x;
  s.win_y = y;
  if (s.window && !s.fullscreen) place_window(x, y);
}
void window_position(int& x, int& y) {
  x = y = 0;
  if (!s.window || s.fullscreen) return;
  SDL_GetWindowPosition(s.window, &x, &y);
  int top = 0, left = 0;
  if (SDL_GetWindowBordersSize(s.window, &top, &left, nullptr, nullptr) == 0) {
    x -= left;
    y -= top;
  }
}
void window_client_size(int& w, int& h) {
  w = s.window ? s.width : 0;
  h = s.window ? s.height : 0;
}
void window_minimize() {
  if (s.window) SDL_MinimizeWindow(s.window);
}
void window_restore() {
  if (s.window) SDL_RestoreWindow(s.window);
}
bool window_minimized() {
  return s.window && (SDL_GetWindowFlags(s.window) & SDL_WINDOW_MINIMIZED) != 0;
}
bool window_active() {
  return s.window && (SDL_GetWindowFlags(s.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}
FrameMetrics frame_metrics() {
  FrameMetrics m{0, 0, 0};
  int top = 0, left = 0, bottom = 0, right = 0;
  if (s.window && SDL_GetWindowBordersSize(s.window, &top, &left, &bottom, &right) == 0) {
    m.frame_w = left;
    m.frame_h = bottom;
    m.caption_h = top > bottom ? top - bottom : top;
  }
  return m;
}

// ---------------------------------------------------------------- display

DisplayMode desktop_mode() {
  SDL_DisplayMode m;
  if (!ensure_video() || SDL_GetDesktopDisplayMode(0, &m) != 0) return detail::default_desktop_mode();
  const int bpp = m.format == SDL_PIXELFORMAT_UNKNOWN ? judged_desktop_bits() : SDL_BITSPERPIXEL(m.format);
  return DisplayMode{m.w, m.h, bpp == 24 ? 32 : bpp, m.refresh_rate > 0 ? m.refresh_rate : 60};
}

UsableArea desktop_usable_area() {
  SDL_Rect r;
  if (ensure_video() && SDL_GetDisplayUsableBounds(0, &r) == 0 && r.w > 0 && r.h > 0)
    return UsableArea{r.x, r.y, r.x + r.w, r.y + r.h};
  const DisplayMode m = desktop_mode();
  return UsableArea{0, 0, m.width, m.height};
}

std::vector<DisplayMode> display_modes() {
  std::vector<DisplayMode> out;
  out.push_back(desktop_mode());
  if (!s.video) return out;
  int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    DisplayMode d{m.w, m.h, 32, m.refresh_rate > 0 ? m.refresh_rate : 60};
    bool seen = false;
    for (const auto& o : out)
      if (o.width == d.width && o.height == d.height && o.refresh == d.refresh) seen = true;
    if (!seen) out.push_back(d);
  }
  return out;
}

namespace {

// The parts of rows first..last that differ from the picture shown, into the window surface
// through the maps (converted where its pixels are not the picture's), and only those parts
// shown; a window whose size or mode changed or that was exposed is shown whole, its borders
// cleared once.
bool present_to_surface(const uint32_t* px, int w, int h, int pitch, int first, int last) {
  SDL_Surface* surface = SDL_GetWindowSurface(s.window);
  if (!drawable(surface)) return false;
  // Just after a switch the system may not have given the window its new size yet: the picture
  // waits for it (the window keeps what it shows) rather than stand one to one in a corner of the
  // screen, or cut, until the size comes or the wait is over.
  if (s.resize_deadline != 0) {
    int want_w = 0, want_h = 0;
    asked_size(want_w, want_h);
    if (surface->w != want_w || surface->h != want_h) {
      SDL_PumpEvents();
      surface = SDL_GetWindowSurface(s.window);
      if (!drawable(surface)) return false;
    }
    if ((surface->w != want_w || surface->h != want_h) && counter() < s.resize_deadline) {
      s.repaint = true;
      return true;
    }
    s.resize_deadline = 0;
  }
  const bool whole = s.repaint || !s.scaler.holds(w, h, surface->w, surface->h);
  s.scaler.set(w, h, surface->w, surface->h);
  if (whole) s.changed.reset();
  const std::vector<FitRect>& parts = s.changed.take(px, w, h, pitch, first, last);
  if (parts.empty()) return true;  // the window shows this picture already
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  const SDL_PixelFormat& f = *surface->format;
  const PixelLayout layout{f.BytesPerPixel, {f.Rshift, f.Gshift, f.Bshift}, {f.Rloss, f.Gloss, f.Bloss}, f.Amask};
  const bool direct = surface_way(f) == SurfaceWay::Direct;
  if (whole) s.scaler.clear_borders(surface->pixels, surface->pitch, layout);
  s.rects.clear();
  for (const FitRect& part : parts) {
    const FitRect o = direct ? s.scaler.draw(px, pitch, part, static_cast<uint32_t*>(surface->pixels), surface->pitch)
                             : s.scaler.draw_converted(px, pitch, part, surface->pixels, surface->pitch, layout);
    if (o.w > 0 && o.h > 0) s.rects.push_back(SDL_Rect{o.x, o.y, o.w, o.h});
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  s.repaint = false;
  if (whole) return SDL_UpdateWindowSurface(s.window) == 0;
  return s.rects.empty() || SDL_UpdateWindowSurfaceRects(s.window, s.rects.data(), (int)s.rects.size()) == 0;
}

}  // namespace

bool present(const uint32_t* px, int w, int h, int pitch, int first, int last) {
  if (s.window && s.own_surface) return present_to_surface(px, w, h, pitch, first, last);
  if (!s.window || !s.renderer) return false;
  // A new texture holds nothing yet: it takes the whole picture.
  if (!(s.texture && s.tex_w == w && s.tex_h == h)) {
    first = 0;
    last = h - 1;
  }
  if (!make_texture(w, h)) return false;
  SDL_Rect rows{0, first, w, last - first + 1};
  const uint8_t* src = reinterpret_cast<const uint8_t*>(px) + (size_t)first * (size_t)pitch;
  if (SDL_UpdateTexture(s.texture, &rows, src, pitch) != 0) return false;
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
  SDL_RenderPresent(s.renderer);
  return true;
}

// A new start chooses the way to the window afresh (a test's child after its parent's run).
void forget_video_path() { g_path = Path::Unknown; }

}  // namespace platform::sdl

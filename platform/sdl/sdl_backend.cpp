// The real backend over SDL2: window, display, input, pointer, clock, audio and
// desktop services.
#include "platform/internal.h"
#include "platform/sdl/sdl_keys.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <cerrno>
#include <ctime>

namespace platform {

namespace {

struct SdlState {
  bool video = false;  // the video subsystem is up
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int tex_w = 0, tex_h = 0;
  int width = 0, height = 0;  // the logical picture
  bool fullscreen = false;
  bool minimized = false;
  int win_x = 0, win_y = 0;
  Cursor cursor = Cursor::Arrow;
  SDL_Cursor* cursors[9] = {};
  bool cursor_shown = true;
  bool confined = false;
  SDL_Rect confine{0, 0, 0, 0};
  SDL_AudioDeviceID audio = 0;
  SDL_Joystick* joystick = nullptr;
  bool joystick_tried = false;
  double next_vblank = 0;
  int buttons = 0;  // held mouse buttons, as the button events left them
  bool last_key_system = false;  // the latest key press was a system key
  int beep_voice = 0;
};

SdlState s;

// A replayed input script (BRELLIES_INPUT): its events join the window's own at
// their frames, its answers come before any box is shown.
struct Replay {
  InputScript script;
  size_t next_event = 0, next_answer = 0;
  long long first_frame = 0;  // frames presented before the start: the script counts from here
};

Replay g_replay;

bool start() {
  g_replay = Replay{};
  g_replay.first_frame = detail::frames_presented();
  const char* input = std::getenv("BRELLIES_INPUT");
  if (input && *input) {
    std::string error;
    if (!parse_script_file(input, g_replay.script, &error)) {
      std::fprintf(stderr, "input script %s: %s\n", input, error.c_str());
      return false;
    }
  }
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

bool ensure_video() {
  if (s.video) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  s.video = true;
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
  s.confined = false;
}

void audio_close();
void set_cursor_shape(Cursor c);

void stop() {
  audio_close();
  destroy_window();
  for (auto& c : s.cursors) {
    if (c) SDL_FreeCursor(c);
    c = nullptr;
  }
  if (s.joystick) SDL_JoystickClose(s.joystick);
  s = SdlState{};
  g_replay = Replay{};
  SDL_Quit();
}

// ---------------------------------------------------------------- window

// Maps a rectangle of the logical picture to window pixels (full screen scales
// and letterboxes the picture).
SDL_Rect to_window(SDL_Rect r) {
  if (!s.fullscreen || s.width <= 0 || s.height <= 0) return r;
  int ww, wh;
  SDL_GetWindowSize(s.window, &ww, &wh);
  double scale = std::min((double)ww / s.width, (double)wh / s.height);
  double ox = (ww - s.width * scale) / 2, oy = (wh - s.height * scale) / 2;
  return SDL_Rect{(int)(ox + r.x * scale), (int)(oy + r.y * scale),
                  std::max(1, (int)(r.w * scale)), std::max(1, (int)(r.h * scale))};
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

bool make_texture(int w, int h) {
  if (s.texture && s.tex_w == w && s.tex_h == h) return true;
  if (s.texture) SDL_DestroyTexture(s.texture);
  s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
  s.tex_w = s.texture ? w : 0;
  s.tex_h = s.texture ? h : 0;
  return s.texture != nullptr;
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

void restyle(bool fullscreen) {
  if (!s.window) return;
  if (fullscreen) {
    cover_desktop();
    SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(s.window, 0);
    SDL_SetWindowSize(s.window, s.width, s.height);
    place_window(s.win_x, s.win_y);
  }
  s.fullscreen = fullscreen;
  if (s.renderer) SDL_RenderSetLogicalSize(s.renderer, s.width, s.height);
  apply_confine();
}

// How the picture reaches the window. With a renderer named by SDL_RENDER_DRIVER, SDL's
// own choice; else the software renderer over the window surface wherever drawing
// through a graphics card would be drawn by the processor anyway: no render device, no
// accelerated renderer, or an OpenGL that is a software rasteriser. There the software
// renderer's two copies cost a fraction of the rasteriser's work, its libraries and its
// threads. A real graphics card takes the picture as a texture and scales it in full screen.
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

Path first_path() {
  const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (hint && *hint) return Path::Sdl;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool virtual_display = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
  if (virtual_display || !has_accelerated_driver() || !has_render_device()) return Path::Software;
  return Path::Accelerated;
}

bool make_window_and_renderer(const char* title, bool fs, int x, int y, int w, int h) {
  if (g_path == Path::Unknown) g_path = first_path();
  for (;;) {
    // The window surface of the software path is the system's own image, not a texture.
    if (g_path == Path::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    s.window = SDL_CreateWindow(title, fs ? SDL_WINDOWPOS_UNDEFINED : x, fs ? SDL_WINDOWPOS_UNDEFINED : y, w, h,
                                SDL_WINDOW_SHOWN);
    if (!s.window) {
      std::fprintf(stderr, "cannot make the window: %s\n", SDL_GetError());
      return false;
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
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_RenderSetLogicalSize(s.renderer, w, h);
  s.fullscreen = false;
  s.minimized = false;
  if (fs) restyle(true);
  set_cursor_shape(s.cursor);  // a shape chosen before the window existed
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_RenderPresent(s.renderer);
  return true;
}

void window_close() { destroy_window(); }
bool window_exists() { return s.window != nullptr; }
void window_set_fullscreen(bool fs) {
  if (s.window && fs != s.fullscreen) restyle(fs);
}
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
  int bpp = SDL_BITSPERPIXEL(m.format);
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

bool present(const uint32_t* px, int w, int h, int pitch, int first, int last) {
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

// ---------------------------------------------------------------- events

int buttons_of(Uint32 state) {
  int b = 0;
  if (state & SDL_BUTTON_LMASK) b |= 1;
  if (state & SDL_BUTTON_RMASK) b |= 2;
  if (state & SDL_BUTTON_MMASK) b |= 4;
  return b;
}

int button_of(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
  }
  return 0;
}

void push(Event e) { detail::queue_push(e); }

// Pointer positions are in the picture; in full screen the letterbox bars lie
// outside it.
void clamp_to_picture(int& x, int& y) {
  if (!s.fullscreen) return;
  x = std::clamp(x, 0, std::max(0, s.width - 1));
  y = std::clamp(y, 0, std::max(0, s.height - 1));
}

void translate(const SDL_Event& ev) {
  Event e;
  switch (ev.type) {
    case SDL_QUIT:
      e.type = EventType::Close;
      push(e);
      break;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE: e.type = EventType::Close; push(e); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          e.type = EventType::Activate;
          push(e);
          apply_confine();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          s.buttons = 0;
          e.type = EventType::Deactivate;
          push(e);
          apply_confine();
          break;
        case SDL_WINDOWEVENT_MOVED:
          if (!s.fullscreen) {
            e.type = EventType::Move;
            window_position(e.x, e.y);
            s.win_x = e.x;
            s.win_y = e.y;
            push(e);
          }
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          e.type = EventType::Resize;
          e.width = s.width;
          e.height = s.height;
          push(e);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          s.minimized = true;
          e.type = EventType::Minimize;
          push(e);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          if (s.minimized) {
            s.minimized = false;
            e.type = EventType::Restore;
            push(e);
          }
          break;
        case SDL_WINDOWEVENT_EXPOSED: e.type = EventType::Expose; push(e); break;
        case SDL_WINDOWEVENT_LEAVE: e.type = EventType::MouseLeave; push(e); break;
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The texture is lost with the device; the next present makes a new one.
      if (s.texture) SDL_DestroyTexture(s.texture);
      s.texture = nullptr;
      s.tex_w = s.tex_h = 0;
      e.type = EventType::Expose;
      push(e);
      break;
    case SDL_DISPLAYEVENT: {
      DisplayMode m = desktop_mode();
      e.type = EventType::DisplayChange;
      e.width = m.width;
      e.height = m.height;
      e.bpp = m.bpp;
      push(e);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keysym& ks = ev.key.keysym;
      sdl::KeyCode k = sdl::translate_key(ks.scancode, ks.sym, ks.mod);
      if (k.vk == 0) break;
      e.type = ev.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
      e.vk = k.vk;
      e.scancode = k.scancode;
      e.extended = k.extended;
      e.system = k.system;
      if (ev.type == SDL_KEYDOWN) {
        s.last_key_system = k.system;
        e.repeat = ev.key.repeat != 0;
        // The character this press types: SDL sends it as the text event
        // right behind; the keys SDL types nothing for get the control
        // characters the system's translation gives them.
        int ctl = k.system ? 0 : sdl::control_char(k.vk, ks.mod);
        SDL_Event next;
        if (ctl) {
          e.ch = (uint8_t)ctl;
        } else if (!k.system &&
                   SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                   next.type == SDL_TEXTINPUT) {
          std::string bytes = detail::utf8_to_cp1252(next.text.text);
          if (!bytes.empty()) e.ch = (uint8_t)bytes[0];
        }
        push(e);
        if (ctl) {
          Event c;
          c.type = EventType::Char;
          c.ch = (uint8_t)ctl;
          push(c);
        }
      } else {
        s.last_key_system = false;
        push(e);
      }
      break;
    }
    case SDL_TEXTINPUT: {
      // Text of a system key (one pressed with Alt) is not typed.
      if (s.last_key_system) break;
      std::string bytes = detail::utf8_to_cp1252(ev.text.text);
      for (char c : bytes) {
        e.type = EventType::Char;
        e.ch = (uint8_t)c;
        push(e);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      e.type = EventType::MouseMove;
      e.x = ev.motion.x;
      e.y = ev.motion.y;
      clamp_to_picture(e.x, e.y);
      e.buttons = buttons_of(ev.motion.state);
      push(e);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = button_of(ev.button.button);
      if (b == 0) break;
      e.x = ev.button.x;
      e.y = ev.button.y;
      clamp_to_picture(e.x, e.y);
      e.button = b;
      if (ev.type == SDL_MOUSEBUTTONDOWN) s.buttons |= b;
      else s.buttons &= ~b;
      e.buttons = s.buttons;
      if (ev.type == SDL_MOUSEBUTTONDOWN) {
        // The second press of a double click is reported only as the double click.
        e.type = ev.button.clicks == 2 ? EventType::MouseDouble : EventType::MouseDown;
      } else {
        e.type = EventType::MouseUp;
      }
      push(e);
      break;
    }
    case SDL_MOUSEWHEEL:
      e.type = EventType::MouseWheel;
      e.wheel = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
      push(e);
      break;
  }
}

// Whether the next scripted event's frame has come.
bool replay_due() {
  const auto& events = g_replay.script.events;
  return g_replay.next_event < events.size() &&
         events[g_replay.next_event].frame <= detail::frames_presented() - g_replay.first_frame;
}

// The scripted events whose frame has come, behind what the window sent.
void pump_replay() {
  while (replay_due()) push(g_replay.script.events[g_replay.next_event++].event);
}

void pump() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) translate(ev);
  pump_replay();
}

void wait_input(int timeout_ms) {
  SDL_Event ev;
  if (replay_due()) return;  // a scripted event waits already
  int got = timeout_ms < 0 ? SDL_WaitEvent(&ev) : SDL_WaitEventTimeout(&ev, timeout_ms);
  if (got) translate(ev);
}

bool key_toggled(int vk) {
  SDL_Keymod m = SDL_GetModState();
  if (vk == 0x14) return (m & KMOD_CAPS) != 0;
  if (vk == 0x90) return (m & KMOD_NUM) != 0;
  if (vk == 0x91) return (m & KMOD_SCROLL) != 0;
  return detail::shared_key_toggled(vk);
}

// ---------------------------------------------------------------- pointer

void set_cursor_shape(Cursor c) {
  s.cursor = c;
  if (!s.video) return;
  if (c == Cursor::None) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  static const SDL_SystemCursor kShapes[9] = {
      SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_WAIT,   SDL_SYSTEM_CURSOR_SIZEALL,
      SDL_SYSTEM_CURSOR_SIZEWE,   SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZENS,
      SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_IBEAM};
  int i = (int)c;
  if (!s.cursors[i]) s.cursors[i] = SDL_CreateSystemCursor(kShapes[i]);
  if (s.cursors[i]) SDL_SetCursor(s.cursors[i]);
  SDL_ShowCursor(s.cursor_shown ? SDL_ENABLE : SDL_DISABLE);
}

void show_cursor(bool show) {
  s.cursor_shown = show;
  if (s.video) SDL_ShowCursor(show && s.cursor != Cursor::None ? SDL_ENABLE : SDL_DISABLE);
}

void confine_pointer(int x0, int y0, int x1, int y1) {
  s.confined = true;
  s.confine = SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  apply_confine();
}

void release_pointer() {
  s.confined = false;
  apply_confine();
}

bool pointer_confined() { return s.confined; }

void warp_pointer(int x, int y) {
  if (!s.window) return;
  SDL_Rect r = to_window(SDL_Rect{x, y, 1, 1});
  SDL_WarpMouseInWindow(s.window, r.x, r.y);
}

void pointer_position(int& x, int& y, int& buttons) { detail::shared_pointer_position(x, y, buttons); }

// ---------------------------------------------------------------- clock

// The monotonic clock in nanoseconds: the clock the absolute sleep below waits on.
int64_t counter() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}
int64_t counter_frequency() { return 1000000000; }
double now() { return (double)counter() * 1e-9; }
void sleep_ms(int ms) { SDL_Delay((Uint32)ms); }

// How far before the time the system's sleep is asked to wake: it wakes within tens of
// microseconds, and the spin covers the rest.
constexpr int64_t kWakeMargin = 200000;

// Sleeps to an absolute deadline short of the time, then spins the rest, so a wake that
// comes late by a little costs no drift.
void sleep_until(double t) {
  const int64_t target = (int64_t)(t * 1e9);
  const int64_t wake = target - kWakeMargin;
  if (wake > counter()) {
    timespec ts{(time_t)(wake / 1000000000), (long)(wake % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
  }
  while (counter() < target) {
  }
}

void wait_vblank() {
  const double interval = 1.0 / 60.0;
  double t = now();
  if (s.next_vblank <= t - interval || s.next_vblank == 0) s.next_vblank = t;
  while (s.next_vblank <= t) s.next_vblank += interval;
  sleep_until(s.next_vblank);
}

// ---------------------------------------------------------------- audio

void lock_audio() {
  if (s.audio) SDL_LockAudioDevice(s.audio);
}
void unlock_audio() {
  if (s.audio) SDL_UnlockAudioDevice(s.audio);
}

void audio_callback(void*, Uint8* stream, int len) {
  // The device lock is held while SDL calls us.
  detail::mixer_render(reinterpret_cast<int16_t*>(stream), (size_t)len / 4);
}

bool audio_open() {
  if (s.audio) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = detail::kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = audio_callback;
  s.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!s.audio) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  detail::mixer_set_lock(lock_audio, unlock_audio);
  SDL_PauseAudioDevice(s.audio, 0);
  return true;
}

void audio_close() {
  if (!s.audio) return;
  detail::mixer_reset();
  SDL_CloseAudioDevice(s.audio);
  s.audio = 0;
  s.beep_voice = 0;
  detail::mixer_set_lock(nullptr, nullptr);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool audio_is_open() { return s.audio != 0; }

// ---------------------------------------------------------------- desktop

bool clipboard_set_text(std::string_view utf8) {
  if (!ensure_video()) return false;
  return SDL_SetClipboardText(std::string(utf8).c_str()) == 0;
}

std::string clipboard_text() {
  if (!ensure_video() || !SDL_HasClipboardText()) return "";
  char* t = SDL_GetClipboardText();
  std::string out = t ? t : "";
  SDL_free(t);
  return out;
}

int message_box(std::string_view caption, std::string_view text, MessageButtons b, MessageIcon icon) {
  if (g_replay.next_answer < g_replay.script.answers.size()) return g_replay.script.answers[g_replay.next_answer++];
  struct Btn { int id; const char* label; };
  std::vector<Btn> btns;
  switch (b) {
    case MessageButtons::Ok: btns = {{ANSWER_OK, "OK"}}; break;
    case MessageButtons::OkCancel: btns = {{ANSWER_OK, "OK"}, {ANSWER_CANCEL, "Cancel"}}; break;
    case MessageButtons::YesNo: btns = {{ANSWER_YES, "Yes"}, {ANSWER_NO, "No"}}; break;
    case MessageButtons::YesNoCancel:
      btns = {{ANSWER_YES, "Yes"}, {ANSWER_NO, "No"}, {ANSWER_CANCEL, "Cancel"}};
      break;
    case MessageButtons::RetryCancel: btns = {{ANSWER_RETRY, "Retry"}, {ANSWER_CANCEL, "Cancel"}}; break;
    case MessageButtons::AbortRetryIgnore:
      btns = {{ANSWER_ABORT, "Abort"}, {ANSWER_RETRY, "Retry"}, {ANSWER_IGNORE, "Ignore"}};
      break;
  }
  std::vector<SDL_MessageBoxButtonData> data;
  for (size_t i = 0; i < btns.size(); ++i) {
    Uint32 flags = 0;
    if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (btns[i].id == ANSWER_CANCEL || btns.size() == 1) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data.push_back({flags, btns[i].id, btns[i].label});
  }
  std::string cap = detail::cp1252_to_utf8(caption), msg = detail::cp1252_to_utf8(text);
  SDL_MessageBoxData box{};
  box.flags = icon == MessageIcon::Error     ? SDL_MESSAGEBOX_ERROR
              : icon == MessageIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                             : SDL_MESSAGEBOX_INFORMATION;
  box.window = s.window;
  box.title = cap.c_str();
  box.message = msg.c_str();
  box.numbuttons = (int)data.size();
  box.buttons = data.data();
  int answer = 0;
  bool shown = false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (ensure_video() && !(driver && std::strcmp(driver, "dummy") == 0) &&
      !(driver && std::strcmp(driver, "offscreen") == 0))
    shown = SDL_ShowMessageBox(&box, &answer) == 0;
  if (!shown) {
    detail::message_to_stderr(caption, text);
    return ANSWER_NONE;  // a box nobody saw is nobody's choice
  }
  if (answer <= 0) {
    // Closed without a button: Cancel where the box has one, as the system does.
    bool cancel = b == MessageButtons::OkCancel || b == MessageButtons::YesNoCancel ||
                  b == MessageButtons::RetryCancel;
    answer = cancel ? ANSWER_CANCEL : detail::default_answer(b);
  }
  return answer;
}

void beep() {
  if (!s.audio) return;
  if (!s.beep_voice) {
    // A short 880 Hz tone with a soft start and end.
    std::vector<int16_t> pcm(detail::kMixRate / 8);
    for (size_t i = 0; i < pcm.size(); ++i) {
      double env = std::min(1.0, std::min((double)i, (double)(pcm.size() - i)) / 400.0);
      pcm[i] = (int16_t)(8000.0 * env * SDL_sin(2.0 * M_PI * 880.0 * (double)i / detail::kMixRate));
    }
    s.beep_voice = voice_create(pcm.data(), pcm.size() * 2, 16, 1, detail::kMixRate);
  }
  if (s.beep_voice) voice_play(s.beep_voice);
}

bool open_with_desktop(std::string_view, bool&) { return false; }

JoystickState joystick_state() {
  JoystickState j;
  if (!s.joystick_tried) {
    s.joystick_tried = true;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0 && SDL_NumJoysticks() > 0)
      s.joystick = SDL_JoystickOpen(0);
  }
  if (!s.joystick) return j;
  SDL_JoystickUpdate();
  if (!SDL_JoystickGetAttached(s.joystick)) return j;
  j.present = true;
  j.x = (int)SDL_JoystickGetAxis(s.joystick, 0) + 32768;
  j.y = (int)SDL_JoystickGetAxis(s.joystick, 1) + 32768;
  int n = std::min(32, SDL_JoystickNumButtons(s.joystick));
  for (int i = 0; i < n; ++i)
    if (SDL_JoystickGetButton(s.joystick, i)) j.buttons |= 1u << i;
  return j;
}

const detail::Ops kOps = {
    .start = start,
    .stop = stop,
    .window_open = window_open,
    .window_close = window_close,
    .window_exists = window_exists,
    .window_set_fullscreen = window_set_fullscreen,
    .window_fullscreen = window_fullscreen,
    .window_set_title = window_set_title,
    .window_set_position = window_set_position,
    .window_position = window_position,
    .window_client_size = window_client_size,
    .window_minimize = window_minimize,
    .window_restore = window_restore,
    .window_minimized = window_minimized,
    .window_active = window_active,
    .frame_metrics = frame_metrics,
    .desktop_mode = desktop_mode,
    .desktop_usable_area = desktop_usable_area,
    .display_modes = display_modes,
    .present = present,
    .pump = pump,
    .wait_input = wait_input,
    .key_held = detail::shared_key_held,
    .key_toggled = key_toggled,
    .set_cursor = set_cursor_shape,
    .show_cursor = show_cursor,
    .confine_pointer = confine_pointer,
    .release_pointer = release_pointer,
    .pointer_confined = pointer_confined,
    .warp_pointer = warp_pointer,
    .pointer_position = pointer_position,
    .counter = counter,
    .counter_frequency = counter_frequency,
    .sleep_ms = sleep_ms,
    .sleep_until = sleep_until,
    .wait_vblank = wait_vblank,
    .audio_open = audio_open,
    .audio_close = audio_close,
    .audio_is_open = audio_is_open,
    .clipboard_set_text = clipboard_set_text,
    .clipboard_text = clipboard_text,
    .message_box = message_box,
    .beep = beep,
    .open_with_desktop = open_with_desktop,
    .joystick_state = joystick_state,
    .played = nullptr,  // the sdl backend records no sounds
};

}  // namespace

namespace detail {
const Ops& sdl_ops() { return kOps; }
}  // namespace detail

}  // namespace platform

// The sdl backend's shared state and the routines its units (video, events, audio, desktop) call across.
#pragma once

#include "platform/internal.h"
#include "platform/sdl/sdl_scale.h"

#include <SDL.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdl {

// How long after a switch between window and full screen a window surface of another size than
// the one asked for is taken for the system still resizing the window (ns): what the game waits.
constexpr int64_t kResizeWait = 2000000000;

struct SdlState {
  bool video = false;  // the video subsystem is up
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int tex_w = 0, tex_h = 0;
  // Without a renderer the picture goes into the window surface through our own maps; the
  // window shows a whole new picture when its size or mode changed or it was exposed.
  bool own_surface = false;
  bool repaint = true;
  // Until this time of counter() (0: none) a window surface of another size than the latest switch
  // asked for is taken for the window still being resized.
  int64_t resize_deadline = 0;
  // How long after a switch that lasts (ns).
  int64_t resize_wait = kResizeWait;
  // The bits a pixel of a desktop whose pixels SDL cannot name, judged once (0: not yet).
  int unnamed_desktop_bits = 0;
  // Windows on such a desktop take a visual of 8 bits a colour beside the desktop's own.
  bool byte_channel_visual = false;
  Scaler scaler;
  ChangedParts changed;
  std::vector<SDL_Rect> rects;  // the window parts a present shows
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

extern SdlState s;

// A replayed input script (BRELLIES_INPUT): its events join the window's own at
// their frames, its answers come before any box is shown.
struct Replay {
  InputScript script;
  size_t next_event = 0, next_answer = 0;
  long long first_frame = 0;  // frames presented before the start: the script counts from here
};

extern Replay g_replay;

// Video and window (sdl_video.cpp).
bool ensure_video();
void destroy_window();
// The way the picture reaches the window chosen again at the next window.
void forget_video_path();
SDL_Rect to_window(SDL_Rect r);
void window_to_picture(int& x, int& y);
void apply_confine();
bool window_open(std::string_view title, int w, int h, bool fs, int x, int y);
void window_close();
bool window_exists();
void window_set_fullscreen(bool fs);
// For tests: the wait for the window's size after a switch, for this start (the next start waits
// kResizeWait again), set long enough that a loaded machine still comes to its present within it.
void set_resize_wait(int64_t ns);
bool window_fullscreen();
void window_set_title(std::string_view t);
void window_set_position(int x, int y);
void window_position(int& x, int& y);
void window_client_size(int& w, int& h);
void window_minimize();
void window_restore();
bool window_minimized();
bool window_active();
FrameMetrics frame_metrics();
DisplayMode desktop_mode();
UsableArea desktop_usable_area();
std::vector<DisplayMode> display_modes();
bool present(const uint32_t* px, int w, int h, int pitch, int first, int last);
// How a present reaches a window surface of a pixel format without a renderer of our choosing:
// our row loops straight into it, our row loops converting each row, or SDL's software renderer.
enum class SurfaceWay { Direct, Converted, Sdl };
SurfaceWay surface_way(const SDL_PixelFormat& format);
// The bits a pixel of a desktop whose pixels SDL cannot name, judged by the surface SDL gives a
// window there (none: nullptr): its own where our row loops draw into it, else 8 (a palette's).
int unnamed_desktop_bits(const SDL_Surface* window_surface);

// The X server's visual of 8 bits of red, green and blue beside a default visual of true colour
// (sdl_x11.cpp); 0 where there is none, the default visual has a palette or Xlib was not built in.
unsigned long byte_channel_visual();
// How an X desktop's default visual makes pixels (sdl_x11.cpp), which SDL's message boxes draw in.
struct BoxVisual {
  bool known = false;    // asked of an X server (not where Xlib was not built in or none answered)
  bool palette = false;  // a pixel value is an index into a colormap
  unsigned long black = 0, white = 0;                     // the server's own black and white pixels
  unsigned long red_mask = 0, green_mask = 0, blue_mask = 0;  // of a visual of true colour
};
BoxVisual box_visual();
// The colours a message box takes on a desktop of visual V (sdl_desktop.cpp). SDL's X driver gives
// the server each colour's red, green and blue bytes, high to low, as the pixel value itself, which
// only a visual of 8 bits a colour in those places takes for that colour. Elsewhere the box takes
// SDL's own colours made into the pixels V makes of them, where V's pixels fit those 24 bits (16
// bits, 15); on a palette, on 8 bits of true colour (too coarse for SDL's greys), or where they do
// not fit (30 bits), the server's black and its white, as much of it as 24 bits reach. False:
// SDL's own colours as they stand.
bool box_colours(const BoxVisual& v, SDL_MessageBoxColorScheme& scheme);

// Events and the joystick (sdl_events.cpp).
void pump();
void wait_input(int timeout_ms);
bool key_toggled(int vk);
JoystickState joystick_state();

// Audio (sdl_audio.cpp).
bool audio_open();
void audio_close();
bool audio_is_open();
void beep();

// Pointer, clock and desktop services (sdl_desktop.cpp).
void set_cursor_shape(Cursor c);
void show_cursor(bool show);
void confine_pointer(int x0, int y0, int x1, int y1);
void release_pointer();
bool pointer_confined();
void warp_pointer(int x, int y);
void pointer_position(int& x, int& y, int& buttons);
int64_t counter();
int64_t counter_frequency();
void sleep_ms(int ms);
void sleep_until(double t);
void wait_vblank();
bool clipboard_set_text(std::string_view utf8);
std::string clipboard_text();
int message_box(std::string_view caption, std::string_view text, MessageButtons b, MessageIcon icon);
bool open_with_desktop(std::string_view, bool&);

}  // namespace platform::sdl

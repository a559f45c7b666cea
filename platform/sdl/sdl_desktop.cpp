// The sdl backend's pointer, clock and desktop services: cursor shapes and confinement, the
// monotonic clock and its sleeps, the clipboard, message boxes and the desktop opener.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace platform::sdl {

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
void sleep_ms(int ms) { SDL_Delay((Uint32)ms); }

namespace {

double now() { return (double)counter() * 1e-9; }

// How far before the time the system's sleep is asked to wake: it wakes within tens of
// microseconds, and the spin covers the rest.
constexpr int64_t kWakeMargin = 200000;

}  // namespace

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

namespace {

// SDL's own colours of a box (the dark scheme it draws without one given), in its order of
// SDL_MessageBoxColorType.
constexpr SDL_MessageBoxColor kSdlBoxColours[SDL_MESSAGEBOX_COLOR_MAX] = {
    {56, 54, 53}, {209, 207, 205}, {140, 135, 129}, {105, 102, 99}, {205, 202, 53}};

// The bits of MASK that stand for an 8-bit channel value C, rounded to the nearest.
unsigned long channel_pixel(uint8_t c, unsigned long mask) {
  if (!mask) return 0;
  const int shift = __builtin_ctzl(mask);
  const unsigned long top = mask >> shift;
  return ((c * top + 127) / 255) << shift;
}

// The colour whose bytes SDL packs into PIXEL, as far as 24 bits reach.
SDL_MessageBoxColor packing_to(unsigned long pixel) {
  return SDL_MessageBoxColor{Uint8(pixel >> 16), Uint8(pixel >> 8), Uint8(pixel)};
}

}  // namespace

bool box_colours(const BoxVisual& v, SDL_MessageBoxColorScheme& scheme) {
  constexpr unsigned long kPacked = 0xFFFFFF;  // the bits SDL's packing reaches
  if (!v.known || (!v.palette && v.red_mask == 0xFF0000 && v.green_mask == 0xFF00 && v.blue_mask == 0xFF))
    return false;
  // True colour of more than 8 bits a pixel within those 24: SDL's colours in the desktop's pixels.
  // With 8 or fewer (3, 3 and 2 bits) the channels' steps (36 and 85) are too coarse for SDL's
  // greys, each channel rounded by itself tints them (a purple box, an olive button): black and
  // white there, as on a palette.
  const unsigned long masks = v.red_mask | v.green_mask | v.blue_mask;
  if (!v.palette && (masks & ~kPacked) == 0 && __builtin_popcountl(masks) > 8) {
    for (int i = 0; i < SDL_MESSAGEBOX_COLOR_MAX; ++i) {
      const SDL_MessageBoxColor c = kSdlBoxColours[i];
      scheme.colors[i] =
          packing_to(channel_pixel(c.r, v.red_mask) | channel_pixel(c.g, v.green_mask) | channel_pixel(c.b, v.blue_mask));
    }
    return true;
  }
  const SDL_MessageBoxColor dark = packing_to(v.black & kPacked), light = packing_to(v.white & kPacked);
  scheme.colors[SDL_MESSAGEBOX_COLOR_BACKGROUND] = dark;
  scheme.colors[SDL_MESSAGEBOX_COLOR_TEXT] = light;
  scheme.colors[SDL_MESSAGEBOX_COLOR_BUTTON_BORDER] = light;
  scheme.colors[SDL_MESSAGEBOX_COLOR_BUTTON_BACKGROUND] = dark;
  scheme.colors[SDL_MESSAGEBOX_COLOR_BUTTON_SELECTED] = light;
  return true;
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
  // The driver is known once video is up: a box shown before any window (a refused start) starts it.
  const bool video = ensure_video();
  const char* driver = SDL_GetCurrentVideoDriver();
  SDL_MessageBoxColorScheme scheme;
  if (video && !(driver && std::strcmp(driver, "dummy") == 0) && !(driver && std::strcmp(driver, "offscreen") == 0)) {
    if (driver && std::strcmp(driver, "x11") == 0 && box_colours(box_visual(), scheme)) box.colorScheme = &scheme;
    shown = SDL_ShowMessageBox(&box, &answer) == 0;
  }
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

bool open_with_desktop(std::string_view, bool&) { return false; }

}  // namespace platform::sdl

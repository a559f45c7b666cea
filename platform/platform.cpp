// Platform dispatch: backend choice, the shared event queue and the calls that
// both backends share once their backend-specific part is done.
#include "platform/internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <limits>

namespace platform {

namespace {

// Routes the platform calls to the operation table of one backend, picked from an environment
// variable by init or by the first call that needs a backend. What both backends share is kept
// here: the event queue, the held and toggled keys, the pointer and the frame count. Pumping the
// backend fills the queue; take removes the events one by one, updating the input state and
// recording each. Argument checks and text conversion come before the backend's part, and shutdown
// closes the recording before it stops the backend.
const detail::Ops* g_ops = nullptr;
Backend g_backend = Backend::Null;
bool g_started = false;
std::deque<Event> g_queue;
long long g_frames = 0;
bool g_held[256] = {};
// Kept for each virtual key, not just the lock keys; shared_key_toggled reads it.
bool g_toggled[256] = {};
int g_mouse_x = 0, g_mouse_y = 0, g_mouse_buttons = 0;
std::function<void(int)> g_exit_hook;

// Keeps the held-key and pointer state in step with the events the program takes.
void note_taken(const Event& e) {
  switch (e.type) {
    case EventType::KeyDown:
      // The bounds keep vk inside the 256-entry arrays; 0 counts as no key.
      if (e.vk > 0 && e.vk < 256) {
        // Flips on a fresh press only. CapsLock (0x14) down, two repeats, then up flips it once,
        // because g_held is already set when the repeats come.
        if (!e.repeat && !g_held[e.vk]) g_toggled[e.vk] = !g_toggled[e.vk];
        g_held[e.vk] = true;
      }
      break;
    case EventType::KeyUp:
      if (e.vk > 0 && e.vk < 256) g_held[e.vk] = false;
      break;
    case EventType::MouseMove:
    case EventType::MouseDown:
    case EventType::MouseUp:
    case EventType::MouseDouble:
      g_mouse_x = e.x;
      g_mouse_y = e.y;
      g_mouse_buttons = e.buttons;
      break;
    case EventType::Deactivate:
      // The release of a key let go while another window has the focus may not arrive here, so
      // nothing stays held. Toggles and the last pointer position are kept.
      std::memset(g_held, 0, sizeof g_held);
      g_mouse_buttons = 0;
      break;
    default:
      break;
  }
}

// The input state changes here and not when an event is queued, so it matches what the program has
// seen: a KeyUp still waiting leaves its key held.
bool take(Event& e) {
  if (g_queue.empty()) return false;
  e = g_queue.front();
  g_queue.pop_front();
  note_taken(e);
  detail::record_event(e);
  return true;
}

}  // namespace

namespace detail {

const Ops& ops() {
  // Lets a caller use the platform without calling init first; g_ops, once set, is not cleared
  // again.
  if (!g_ops) init();
  return *g_ops;
}

void queue_push(const Event& e) { g_queue.push_back(e); }
void queue_clear() { g_queue.clear(); }
long long frames_presented() { return g_frames; }
// Advances the count without a present and returns the new total.
long long pass_frame() { return ++g_frames; }
void reset_frames() { g_frames = 0; }

void reset_input_state() {
  // Unlike a Deactivate event, this clears the toggles and the pointer position too.
  std::memset(g_held, 0, sizeof g_held);
  std::memset(g_toggled, 0, sizeof g_toggled);
  g_mouse_x = g_mouse_y = g_mouse_buttons = 0;
}

bool shared_key_held(int vk) { return vk > 0 && vk < 256 && g_held[vk]; }
bool shared_key_toggled(int vk) { return vk > 0 && vk < 256 && g_toggled[vk]; }
void shared_pointer_position(int& x, int& y, int& buttons) {
  x = g_mouse_x;
  y = g_mouse_y;
  buttons = g_mouse_buttons;
}

// Gives the first button of each set, so YesNoCancel answers ANSWER_YES.
int default_answer(MessageButtons b) {
  switch (b) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel: return ANSWER_OK;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return ANSWER_YES;
    case MessageButtons::RetryCancel: return ANSWER_RETRY;
    case MessageButtons::AbortRetryIgnore: return ANSWER_ABORT;
  }
  return ANSWER_OK;
}

void message_to_stderr(std::string_view caption, std::string_view text) {
  std::string c = cp1252_to_utf8(caption), t = cp1252_to_utf8(text);
  std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
  std::fflush(stderr);
}

DisplayMode default_desktop_mode() { return DisplayMode{1024, 768, 32, 60}; }

}  // namespace detail

// ---------------------------------------------------------------- backend

bool fixed_seed(uint32_t& seed) {
  const char* text = std::getenv("BRELLIES_SEED");
  long long v = 0;
  // Parsed in a wider type so that a value past 32 bits is refused rather than wrapped: 4294967295
  // passes, 4294967296 does not. On false, seed is left untouched; an unset or empty variable also
  // gives false.
  if (!text || !*text || !detail::parse_int(text, v) || v < 0 || v > std::numeric_limits<uint32_t>::max()) return false;
  seed = uint32_t(v);
  return true;
}

bool init() {
  if (g_started) return true;
  // A seed that is no number, or one out of the generator's range, is said rather than cut to
  // some other seed.
  uint32_t seed;
  // Checked before a backend is chosen, so a bad seed starts nothing. An empty variable counts as
  // unset.
  if (const char* text = std::getenv("BRELLIES_SEED"); text && *text && !fixed_seed(seed)) {
    std::fprintf(stderr, "BRELLIES_SEED=%s: not a seed from 0 to 4294967295\n", text);
    return false;
  }
  const char* env = std::getenv("BRELLIES_PLATFORM");
  std::string name = env ? env : "sdl";
  if (name == "null") {
    g_backend = Backend::Null;
    g_ops = &detail::null_ops();
  } else {
    // Unset and empty both mean sdl without a message; an unknown name is reported and falls back
    // to sdl.
    if (name != "sdl" && !name.empty())
      std::fprintf(stderr, "BRELLIES_PLATFORM=%s is not known; using sdl\n", name.c_str());
    g_backend = Backend::Sdl;
    g_ops = &detail::sdl_ops();
  }
  // g_ops is set before start, so a call through ops() while starting does not enter init again.
  // If start fails, g_started stays false and a later init tries again.
  g_started = g_ops->start();
  if (g_started) detail::record_open();
  return g_started;
}

Backend backend() {
  // Forces the choice first; until then g_backend holds only its initial value.
  detail::ops();
  return g_backend;
}

void shutdown() {
  if (!g_ops) return;
  detail::record_close();
  // The backend is stopped only if its start succeeded, so a second shutdown does not stop it
  // twice.
  if (g_started) g_ops->stop();
  g_started = false;
  g_queue.clear();
}

// ---------------------------------------------------------------- window

bool window_open(std::string_view title, int width, int height, bool fullscreen, int x, int y) {
  // An empty or negative size is refused before any backend is started.
  if (width <= 0 || height <= 0) return false;
  return detail::ops().window_open(title, width, height, fullscreen, x, y);
}
void window_close() { detail::ops().window_close(); }
bool window_exists() { return detail::ops().window_exists(); }
void window_set_fullscreen(bool fs) { detail::ops().window_set_fullscreen(fs); }
bool window_fullscreen() { return detail::ops().window_fullscreen(); }
void window_set_title(std::string_view title) { detail::ops().window_set_title(title); }
void window_set_position(int x, int y) { detail::ops().window_set_position(x, y); }
void window_position(int& x, int& y) { detail::ops().window_position(x, y); }
void window_client_size(int& w, int& h) { detail::ops().window_client_size(w, h); }
void window_minimize() { detail::ops().window_minimize(); }
void window_restore() { detail::ops().window_restore(); }
bool window_minimized() { return detail::ops().window_minimized(); }
bool window_active() { return detail::ops().window_active(); }
FrameMetrics frame_metrics() { return detail::ops().frame_metrics(); }

// ---------------------------------------------------------------- display

DisplayMode desktop_mode() { return detail::ops().desktop_mode(); }
UsableArea desktop_usable_area() { return detail::ops().desktop_usable_area(); }
std::vector<DisplayMode> display_modes() { return detail::ops().display_modes(); }

bool present(const uint32_t* pixels, int width, int height, int pitch_bytes, int first_row,
             int last_row) {
  // The 64-bit product keeps a huge width from overflowing int; a negative pitch fails here too. A
  // 640-pixel row needs at least 2560 bytes.
  if (!pixels || width <= 0 || height <= 0 || pitch_bytes < (int64_t)width * 4) return false;
  // A range that does not fit becomes the whole image, which also serves the default -1, -1. With
  // height 480, rows 470..480 turn into 0..479.
  if (first_row < 0 || last_row < 0 || first_row > last_row || last_row >= height) {
    first_row = 0;
    last_row = height - 1;
  }
  bool ok = detail::ops().present(pixels, width, height, pitch_bytes, first_row, last_row);
  // Counts successful presents only.
  if (ok) ++g_frames;
  return ok;
}

void wait_vblank() { detail::ops().wait_vblank(); }

// ---------------------------------------------------------------- events

bool poll_event(Event& e) {
  const auto& o = detail::ops();
  // Events already waiting go out before the backend is asked for more, which keeps their order.
  if (g_queue.empty()) o.pump();
  return take(e);
}

bool wait_event(Event& e, int timeout_ms) {
  const auto& o = detail::ops();
  if (g_queue.empty()) o.pump();
  if (g_queue.empty()) {
    // Waits once, not in a loop: if the wait ends without an event being queued, the result is
    // false, even before timeout_ms has passed.
    o.wait_input(timeout_ms);
    o.pump();
  }
  return take(e);
}

void push_event(const Event& e) { g_queue.push_back(e); }
bool key_held(int vk) { return detail::ops().key_held(vk); }
bool key_toggled(int vk) { return detail::ops().key_toggled(vk); }

// ---------------------------------------------------------------- pointer

void set_cursor(Cursor c) { detail::ops().set_cursor(c); }
void show_cursor(bool show) { detail::ops().show_cursor(show); }
void confine_pointer(int x0, int y0, int x1, int y1) {
  // Each axis is ordered by itself: (300, 10)-(100, 50) becomes (100, 10)-(300, 50).
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  detail::ops().confine_pointer(x0, y0, x1, y1);
}
void release_pointer() { detail::ops().release_pointer(); }
bool pointer_confined() { return detail::ops().pointer_confined(); }
void warp_pointer(int x, int y) { detail::ops().warp_pointer(x, y); }
void pointer_position(int& x, int& y, int& buttons) { detail::ops().pointer_position(x, y, buttons); }

// ---------------------------------------------------------------- clock

int64_t counter() { return detail::ops().counter(); }
int64_t counter_frequency() { return detail::ops().counter_frequency(); }
double seconds() {
  const auto& o = detail::ops();
  // Both are cast before dividing, so the fraction is kept: 1500 counts at 1000 a second give 1.5.
  return (double)o.counter() / (double)o.counter_frequency();
}
void sleep_ms(int ms) { detail::ops().sleep_ms(ms < 0 ? 0 : ms); }
void sleep_until(double s) { detail::ops().sleep_until(s); }

// ---------------------------------------------------------------- audio

bool audio_open() { return detail::ops().audio_open(); }
void audio_close() { detail::ops().audio_close(); }
bool audio_is_open() { return detail::ops().audio_is_open(); }

// ---------------------------------------------------------------- desktop

bool clipboard_set_text(std::string_view text) {
  size_t zero = text.find('\0');
  // The text ends at its first NUL, as a C string does.
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  return detail::ops().clipboard_set_text(detail::cp1252_to_utf8(text));
}

std::string clipboard_text() {
  // Converted first, so the limit of 255 counts Windows-1252 bytes and cannot split a UTF-8
  // sequence.
  std::string s = detail::utf8_to_cp1252(detail::ops().clipboard_text());
  size_t zero = s.find('\0');
  if (zero != std::string::npos) s.resize(zero);
  if (s.size() > 255) s.resize(255);
  return s;
}

int message_box(std::string_view caption, std::string_view text, MessageButtons buttons,
                MessageIcon icon) {
  int answer = detail::ops().message_box(caption, text, buttons, icon);
  // Recorded after the box returns, whichever backend gave the answer.
  detail::record_answer(answer);
  return answer;
}

void beep() { detail::ops().beep(); }

JoystickState joystick_state() { return detail::ops().joystick_state(); }

void set_exit_hook(std::function<void(int)> hook) { g_exit_hook = std::move(hook); }

void exit_process(int code) {
  // Runs while the backend is still up. A hook that throws leaves from here, so neither shutdown
  // nor exit happens; one that returns lets the process end.
  if (g_exit_hook) g_exit_hook(code);
  std::fflush(stdout);
  std::fflush(stderr);
  shutdown();
  std::exit(code);
}

}  // namespace platform

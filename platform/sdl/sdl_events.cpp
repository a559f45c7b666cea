// The sdl backend's events: SDL events translated to the system's, the replayed input
// script, the keyboard's toggles and the joystick.
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_keys.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace platform::sdl {

namespace {

void push(Event e) { detail::queue_push(e); }

void push_type(EventType type) {
  Event e;
  e.type = type;
  push(e);
}

// SDL's mouse buttons, their bits in SDL's button state and the system's button bits.
struct MouseButton {
  Uint8 sdl;
  Uint32 mask;
  int bit;
};
constexpr MouseButton kMouseButtons[] = {
    {SDL_BUTTON_LEFT, SDL_BUTTON_LMASK, 1},
    {SDL_BUTTON_RIGHT, SDL_BUTTON_RMASK, 2},
    {SDL_BUTTON_MIDDLE, SDL_BUTTON_MMASK, 4},
};

int buttons_of(Uint32 state) {
  int b = 0;
  for (const MouseButton& m : kMouseButtons)
    if (state & m.mask) b |= m.bit;
  return b;
}

int button_of(Uint8 sdl_button) {
  for (const MouseButton& m : kMouseButtons)
    if (m.sdl == sdl_button) return m.bit;
  return 0;
}

// Pointer positions are in the picture (window points mapped as the picture is drawn); in
// full screen the letterbox bars lie outside it.
void to_picture_point(int& x, int& y) {
  window_to_picture(x, y);
  if (!s.fullscreen) return;
  x = std::clamp(x, 0, std::max(0, s.width - 1));
  y = std::clamp(y, 0, std::max(0, s.height - 1));
}

// ---------------------------------------------------------------- window events

void on_focus_gained() {
  push_type(EventType::Activate);
  apply_confine();
}

void on_focus_lost() {
  s.buttons = 0;
  push_type(EventType::Deactivate);
  apply_confine();
}

void on_moved() {
  if (s.fullscreen) return;
  Event e;
  e.type = EventType::Move;
  window_position(e.x, e.y);
  s.win_x = e.x;
  s.win_y = e.y;
  push(e);
}

void on_size_changed() {
  s.repaint = true;
  Event e;
  e.type = EventType::Resize;
  e.width = s.width;
  e.height = s.height;
  push(e);
}

void on_minimized() {
  s.minimized = true;
  push_type(EventType::Minimize);
}

void on_restored() {
  if (!s.minimized) return;
  s.minimized = false;
  push_type(EventType::Restore);
}

void on_close() { push_type(EventType::Close); }
void on_exposed() {
  s.repaint = true;
  push_type(EventType::Expose);
}
void on_leave() { push_type(EventType::MouseLeave); }

// The window events the system reports; the others are not passed on.
struct WindowRoute {
  Uint8 event;
  void (*handle)();
};
constexpr WindowRoute kWindowRoutes[] = {
    {SDL_WINDOWEVENT_CLOSE, on_close},
    {SDL_WINDOWEVENT_FOCUS_GAINED, on_focus_gained},
    {SDL_WINDOWEVENT_FOCUS_LOST, on_focus_lost},
    {SDL_WINDOWEVENT_MOVED, on_moved},
    {SDL_WINDOWEVENT_SIZE_CHANGED, on_size_changed},
    {SDL_WINDOWEVENT_MINIMIZED, on_minimized},
    {SDL_WINDOWEVENT_RESTORED, on_restored},
    {SDL_WINDOWEVENT_EXPOSED, on_exposed},
    {SDL_WINDOWEVENT_LEAVE, on_leave},
};

void on_window(const SDL_Event& ev) {
  for (const WindowRoute& r : kWindowRoutes)
    if (r.event == ev.window.event) return r.handle();
}

// ---------------------------------------------------------------- other events

void on_quit(const SDL_Event&) { push_type(EventType::Close); }

void on_device_reset(const SDL_Event&) {
  // The texture is lost with the device; the next present makes a new one.
  if (s.texture) SDL_DestroyTexture(s.texture);
  s.texture = nullptr;
  s.tex_w = s.tex_h = 0;
  push_type(EventType::Expose);
}

void on_display(const SDL_Event&) {
  DisplayMode m = desktop_mode();
  Event e;
  e.type = EventType::DisplayChange;
  e.width = m.width;
  e.height = m.height;
  e.bpp = m.bpp;
  push(e);
}

// The character a key press types: SDL sends it as the text event right behind; the
// keys SDL types nothing for get the control characters the system's translation gives
// them, which also follow as a character event of their own.
void on_key_down(const SDL_Event& ev, Event& e, const sdl::KeyCode& k) {
  s.last_key_system = k.system;
  e.repeat = ev.key.repeat != 0;
  int ctl = k.system ? 0 : sdl::control_char(k.vk, ev.key.keysym.mod);
  SDL_Event next;
  if (ctl) {
    e.ch = (uint8_t)ctl;
  } else if (!k.system && SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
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
}

void on_key(const SDL_Event& ev) {
  const SDL_Keysym& ks = ev.key.keysym;
  sdl::KeyCode k = sdl::translate_key(ks.scancode, ks.sym, ks.mod);
  if (k.vk == 0) return;
  Event e;
  e.type = ev.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
  e.vk = k.vk;
  e.scancode = k.scancode;
  e.extended = k.extended;
  e.system = k.system;
  if (ev.type == SDL_KEYDOWN) return on_key_down(ev, e, k);
  s.last_key_system = false;
  push(e);
}

void on_text(const SDL_Event& ev) {
  // Text of a system key (one pressed with Alt) is not typed.
  if (s.last_key_system) return;
  Event e;
  e.type = EventType::Char;
  for (char c : detail::utf8_to_cp1252(ev.text.text)) {
    e.ch = (uint8_t)c;
    push(e);
  }
}

void on_motion(const SDL_Event& ev) {
  Event e;
  e.type = EventType::MouseMove;
  e.x = ev.motion.x;
  e.y = ev.motion.y;
  to_picture_point(e.x, e.y);
  e.buttons = buttons_of(ev.motion.state);
  push(e);
}

void on_button(const SDL_Event& ev) {
  int b = button_of(ev.button.button);
  if (b == 0) return;
  const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
  Event e;
  e.x = ev.button.x;
  e.y = ev.button.y;
  to_picture_point(e.x, e.y);
  e.button = b;
  if (down) s.buttons |= b;
  else s.buttons &= ~b;
  e.buttons = s.buttons;
  // The second press of a double click is reported only as the double click.
  e.type = !down ? EventType::MouseUp : ev.button.clicks == 2 ? EventType::MouseDouble : EventType::MouseDown;
  push(e);
}

void on_wheel(const SDL_Event& ev) {
  Event e;
  e.type = EventType::MouseWheel;
  e.wheel = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
  push(e);
}

// The SDL events the system takes, each with its translation; the others are dropped.
struct Route {
  Uint32 type;
  void (*handle)(const SDL_Event&);
};
constexpr Route kRoutes[] = {
    {SDL_QUIT, on_quit},
    {SDL_WINDOWEVENT, on_window},
    {SDL_RENDER_DEVICE_RESET, on_device_reset},
    {SDL_DISPLAYEVENT, on_display},
    {SDL_KEYDOWN, on_key},
    {SDL_KEYUP, on_key},
    {SDL_TEXTINPUT, on_text},
    {SDL_MOUSEMOTION, on_motion},
    {SDL_MOUSEBUTTONDOWN, on_button},
    {SDL_MOUSEBUTTONUP, on_button},
    {SDL_MOUSEWHEEL, on_wheel},
};

void translate(const SDL_Event& ev) {
  for (const Route& r : kRoutes)
    if (r.type == ev.type) return r.handle(ev);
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

}  // namespace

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

}  // namespace platform::sdl

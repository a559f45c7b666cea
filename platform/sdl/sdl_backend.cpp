// The real backend over SDL2: its start and stop and its table of operations; the units beside it
// hold video and window, events, audio, and pointer, clock and desktop services.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::sdl {

// Holds the state the SDL units share and fills the operation table through which the rest of the
// platform layer reaches them. Starting resets the replay, loads an input script if the
// environment names one, and only then brings up SDL's timer and events. Stopping releases what
// the shared state still holds, empties both globals and shuts SDL down last.
SdlState s;
Replay g_replay;

namespace {

bool start() {
  g_replay = Replay{};
  g_replay.first_frame = detail::frames_presented();
  const char* input = std::getenv("BRELLIES_INPUT");
  // An unset or empty variable means no replay. A script that fails to parse refuses the start
  // before SDL is initialised, so that path leaves nothing of SDL to undo.
  if (input && *input) {
    std::string error;
    if (!parse_script_file(input, g_replay.script, &error)) {
      std::fprintf(stderr, "input script %s: %s\n", input, error.c_str());
      return false;
    }
  }
  // Must come before SDL_Init, which would otherwise install handlers turning SIGINT and SIGTERM
  // into quit events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Audio is left out here; audio_open brings that subsystem up itself when called.
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

void stop() {
  // Does nothing if no device is open. It needs the handle in s, so it has to run before s is
  // reset below.
  audio_close();
  destroy_window();
  for (auto& c : s.cursors) {
    if (c) SDL_FreeCursor(c);
    c = nullptr;
  }
  if (s.joystick) SDL_JoystickClose(s.joystick);
  // Only after the handles above are released, since this overwrites the last record of them.
  s = SdlState{};
  g_replay = Replay{};
  forget_video_path();
  SDL_Quit();
}

// C++ requires designated initialisers in the order the fields are declared in Ops, so a new entry
// goes at its field's place.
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
    .free_space = detail::host_free_space,
    .played = nullptr,  // the sdl backend records no sounds
};

}  // namespace

namespace detail {

}  // namespace

}  // namespace platform::sdl

namespace platform::detail {
const Ops& sdl_ops() { return sdl::kOps; }
}  // namespace platform::detail

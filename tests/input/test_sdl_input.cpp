// The real backend under SDL's dummy driver: synthetic SDL input reaches the latched state.
#include <SDL.h>

#include <cstdlib>

#include "tests/input/input_fixture.h"
#include "tests/support/child_process.h"

namespace {

// Starts the sdl backend in this (child) process with a windowed shell.
bool start_sdl_shell() {
  // The backend has to be running before the shell opens its window on it; false tells the child
  // to give up.
  if (!start_sdl_dummy_backend()) return false;
  reset_shell_units();
  WINSHELL("Brellies");
  DONT_CLOSE = true;
  WINSHELL_ACCESS_WINDOW(640, 480);
  return WINSHELLHANDLE != 0;
}

void push_focus() {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&ev);
}

// Asks for a latch as the fixture's frame() does, but presents nothing, since no script frame has
// to arrive.
void pump_frame() {
  KEYSPROCESSED = true;
  WINSHELL_PROCESS();
}

TEST(SdlInput, SyntheticKeyAndMouseReachTheLatch) {
  // GoogleTest checks made in the child would not count in the parent, so the child writes its
  // findings to stderr and the parent compares the text. Exit code 2 marks a failed start.
  const ChildResult r = run_in_child([] {
    if (!start_sdl_shell()) {
      std::fprintf(stderr, "no sdl shell\n");
      std::_Exit(2);
    }
    push_focus();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    key.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "a");
    SDL_PushEvent(&text);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.clicks = 1;
    press.button.x = 100;
    press.button.y = 200;
    SDL_PushEvent(&press);
    pump_frame();
    std::fprintf(stderr, "active=%d key=%d mb=%d mx=%d my=%d", WINSHELLACTIVE ? 1 : 0,
                 QKEYS[65] ? 1 : 0, QMB, QMX, QMY);
    TKEYBD_BUFFERED* kb = KEYBOARD();
    // With the pump off, the loop reads only the codes the one pumped frame left: the single 97
    // from the text event.
    kb->KEYREADIDLE = nullptr;
    while (kb->KEYWAITING()) std::fprintf(stderr, " code=%u", kb->KEYREAD());
    std::fprintf(stderr, "\n");
    platform::shutdown();
  });
  ASSERT_TRUE(r.exited) << r.err;
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("active=1 key=1 mb=1 mx=100 my=200 code=97\n"), std::string::npos) << r.err;
}

}  // namespace

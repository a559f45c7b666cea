// Translation of SDL key events to Windows virtual keys and PC set-1 scan codes.
#pragma once

#include <SDL.h>

namespace platform::sdl {

struct KeyCode {
  int vk = 0;          // 0: no Windows key for it
  int scancode = 0;    // set 1, without the E0 prefix
  bool extended = false;
  bool system = false;
};

// Letters follow the keyboard layout (the key's symbol), as virtual keys do;
// every other key goes by its position.
KeyCode translate_key(SDL_Scancode sc, SDL_Keycode sym, Uint16 mod);

// The control character the system's translation gives a key SDL types no text
// for: Backspace 8, Tab 9, Enter 13, Esc 27, Ctrl with a letter 1..26; 0 otherwise.
int control_char(int vk, Uint16 mod);

}  // namespace platform::sdl

// SDL keys to Windows virtual keys, set-1 scan codes and the extended and
// system flags.
#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

using platform::sdl::control_char;
using platform::sdl::translate_key;

namespace {

TEST(SdlKeys, PositionsGiveVirtualKeysAndScanCodes) {
  struct Case { SDL_Scancode sc; SDL_Keycode sym; Uint16 mod; int vk, scan; bool ext, sys; };
  const Case cases[] = {
      {SDL_SCANCODE_A, SDLK_a, 0, 'A', 0x1E, false, false},
      {SDL_SCANCODE_1, SDLK_1, 0, '1', 0x02, false, false},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 0x1B, 0x01, false, false},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 0x0D, 0x1C, false, false},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, 0x0D, 0x1C, true, false},
      {SDL_SCANCODE_UP, SDLK_UP, 0, 0x26, 0x48, true, false},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, 0x22, 0x51, true, false},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, 0, 0x2E, 0x53, true, false},
      {SDL_SCANCODE_F1, SDLK_F1, 0, 0x70, 0x3B, false, false},
      {SDL_SCANCODE_F12, SDLK_F12, 0, 0x7B, 0x58, false, false},
      {SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, 0x13, 0x45, false, false},
      {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, 0, 0x90, 0x45, true, false},
      {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0, 0x11, 0x1D, true, false},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0, 0x10, 0x2A, false, false},
      {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 0, 0x10, 0x36, false, false},
      {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0, 0xBA, 0x27, false, false},
      {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 0, 0x6F, 0x35, true, false},
      // The keypad: digits with NumLock, navigation without (and no E0 prefix).
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, 0x68, 0x48, false, false},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, 0, 0x26, 0x48, false, false},
      {SDL_SCANCODE_KP_5, SDLK_KP_5, 0, 0x0C, 0x4C, false, false},
      // Letters follow the layout: the key left of S types Q on a French keyboard.
      {SDL_SCANCODE_A, SDLK_q, 0, 'Q', 0x1E, false, false},
      {SDL_SCANCODE_Y, SDLK_z, 0, 'Z', 0x15, false, false},
      // System keys: F10, Alt itself, and keys with Alt, but not with Ctrl+Alt.
      {SDL_SCANCODE_F10, SDLK_F10, 0, 0x79, 0x44, false, true},
      {SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, 0x12, 0x38, false, true},
      {SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, 0x12, 0x38, true, true},
      {SDL_SCANCODE_X, SDLK_x, KMOD_LALT, 'X', 0x2D, false, true},
      {SDL_SCANCODE_X, SDLK_x, KMOD_LALT | KMOD_LCTRL, 'X', 0x2D, false, false},
      // AltGr is not a system key, nor what is typed with it.
      {SDL_SCANCODE_RALT, SDLK_MODE, KMOD_MODE, 0x12, 0x38, true, false},
      {SDL_SCANCODE_MODE, SDLK_MODE, KMOD_MODE, 0x12, 0x38, true, false},
      {SDL_SCANCODE_Q, SDLK_q, KMOD_MODE, 'Q', 0x10, false, false},
  };
  for (const Case& c : cases) {
    auto k = translate_key(c.sc, c.sym, c.mod);
    SCOPED_TRACE(SDL_GetScancodeName(c.sc));
    EXPECT_EQ(k.vk, c.vk);
    EXPECT_EQ(k.scancode, c.scan);
    EXPECT_EQ(k.extended, c.ext);
    EXPECT_EQ(k.system, c.sys);
  }
  EXPECT_EQ(translate_key(SDL_SCANCODE_AUDIOMUTE, SDLK_AUDIOMUTE, 0).vk, 0);
}

TEST(SdlKeys, ControlCharactersForKeysThatTypeNoText) {
  EXPECT_EQ(control_char(0x0D, 0), 13);
  EXPECT_EQ(control_char(0x08, 0), 8);
  EXPECT_EQ(control_char(0x09, KMOD_SHIFT), 9);
  EXPECT_EQ(control_char(0x1B, 0), 27);
  EXPECT_EQ(control_char('C', KMOD_LCTRL), 3);
  EXPECT_EQ(control_char('Z', KMOD_RCTRL), 26);
  EXPECT_EQ(control_char('C', 0), 0);
  EXPECT_EQ(control_char('C', KMOD_LCTRL | KMOD_MODE), 0);  // AltGr types its own character
  EXPECT_EQ(control_char('5', KMOD_LCTRL), 0);
}

}  // namespace

// SDL scancodes and keycodes to Windows virtual keys, set-1 scan codes and flags.
#include "platform/sdl/sdl_keys.h"

namespace platform::sdl {

namespace {

// Turns an SDL key into the Windows virtual key, set-1 scan code and flags that the event code
// puts into its key events. translate_key looks the scancode up in two constant tables, one for
// keys with a fixed meaning and one for the keypad keys that depend on NumLock, then adjusts
// letters to the layout and decides whether the press is a system key. control_char takes the
// resulting virtual key and gives the control character it types. Neither keeps state between
// calls: the modifiers come in with each event.
struct Row { SDL_Scancode sc; int vk; int scan; bool ext; };

// Keys by position. Letters are listed for their scan codes.
const Row kRows[] = {
    {SDL_SCANCODE_A, 'A', 0x1E, false}, {SDL_SCANCODE_B, 'B', 0x30, false},
    {SDL_SCANCODE_C, 'C', 0x2E, false}, {SDL_SCANCODE_D, 'D', 0x20, false},
    {SDL_SCANCODE_E, 'E', 0x12, false}, {SDL_SCANCODE_F, 'F', 0x21, false},
    {SDL_SCANCODE_G, 'G', 0x22, false}, {SDL_SCANCODE_H, 'H', 0x23, false},
    {SDL_SCANCODE_I, 'I', 0x17, false}, {SDL_SCANCODE_J, 'J', 0x24, false},
    {SDL_SCANCODE_K, 'K', 0x25, false}, {SDL_SCANCODE_L, 'L', 0x26, false},
    {SDL_SCANCODE_M, 'M', 0x32, false}, {SDL_SCANCODE_N, 'N', 0x31, false},
    {SDL_SCANCODE_O, 'O', 0x18, false}, {SDL_SCANCODE_P, 'P', 0x19, false},
    {SDL_SCANCODE_Q, 'Q', 0x10, false}, {SDL_SCANCODE_R, 'R', 0x13, false},
    {SDL_SCANCODE_S, 'S', 0x1F, false}, {SDL_SCANCODE_T, 'T', 0x14, false},
    {SDL_SCANCODE_U, 'U', 0x16, false}, {SDL_SCANCODE_V, 'V', 0x2F, false},
    {SDL_SCANCODE_W, 'W', 0x11, false}, {SDL_SCANCODE_X, 'X', 0x2D, false},
    {SDL_SCANCODE_Y, 'Y', 0x15, false}, {SDL_SCANCODE_Z, 'Z', 0x2C, false},
    {SDL_SCANCODE_1, '1', 0x02, false}, {SDL_SCANCODE_2, '2', 0x03, false},
    {SDL_SCANCODE_3, '3', 0x04, false}, {SDL_SCANCODE_4, '4', 0x05, false},
    {SDL_SCANCODE_5, '5', 0x06, false}, {SDL_SCANCODE_6, '6', 0x07, false},
    {SDL_SCANCODE_7, '7', 0x08, false}, {SDL_SCANCODE_8, '8', 0x09, false},
    {SDL_SCANCODE_9, '9', 0x0A, false}, {SDL_SCANCODE_0, '0', 0x0B, false},
    {SDL_SCANCODE_RETURN, 0x0D, 0x1C, false}, {SDL_SCANCODE_ESCAPE, 0x1B, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, 0x08, 0x0E, false}, {SDL_SCANCODE_TAB, 0x09, 0x0F, false},
    {SDL_SCANCODE_SPACE, 0x20, 0x39, false}, {SDL_SCANCODE_MINUS, 0xBD, 0x0C, false},
    {SDL_SCANCODE_EQUALS, 0xBB, 0x0D, false}, {SDL_SCANCODE_LEFTBRACKET, 0xDB, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0x1B, false}, {SDL_SCANCODE_BACKSLASH, 0xDC, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, 0xDC, 0x2B, false}, {SDL_SCANCODE_SEMICOLON, 0xBA, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, 0xDE, 0x28, false}, {SDL_SCANCODE_GRAVE, 0xC0, 0x29, false},
    {SDL_SCANCODE_COMMA, 0xBC, 0x33, false}, {SDL_SCANCODE_PERIOD, 0xBE, 0x34, false},
    {SDL_SCANCODE_SLASH, 0xBF, 0x35, false}, {SDL_SCANCODE_CAPSLOCK, 0x14, 0x3A, false},
    {SDL_SCANCODE_F1, 0x70, 0x3B, false}, {SDL_SCANCODE_F2, 0x71, 0x3C, false},
    {SDL_SCANCODE_F3, 0x72, 0x3D, false}, {SDL_SCANCODE_F4, 0x73, 0x3E, false},
    {SDL_SCANCODE_F5, 0x74, 0x3F, false}, {SDL_SCANCODE_F6, 0x75, 0x40, false},
    {SDL_SCANCODE_F7, 0x76, 0x41, false}, {SDL_SCANCODE_F8, 0x77, 0x42, false},
    {SDL_SCANCODE_F9, 0x78, 0x43, false}, {SDL_SCANCODE_F10, 0x79, 0x44, false},
    {SDL_SCANCODE_F11, 0x7A, 0x57, false}, {SDL_SCANCODE_F12, 0x7B, 0x58, false},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C, 0x37, true}, {SDL_SCANCODE_SCROLLLOCK, 0x91, 0x46, false},
    {SDL_SCANCODE_PAUSE, 0x13, 0x45, false}, {SDL_SCANCODE_INSERT, 0x2D, 0x52, true},
    {SDL_SCANCODE_HOME, 0x24, 0x47, true}, {SDL_SCANCODE_PAGEUP, 0x21, 0x49, true},
    {SDL_SCANCODE_DELETE, 0x2E, 0x53, true}, {SDL_SCANCODE_END, 0x23, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, 0x22, 0x51, true}, {SDL_SCANCODE_RIGHT, 0x27, 0x4D, true},
    {SDL_SCANCODE_LEFT, 0x25, 0x4B, true}, {SDL_SCANCODE_DOWN, 0x28, 0x50, true},
    {SDL_SCANCODE_UP, 0x26, 0x48, true}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x90, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0x35, true}, {SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, 0x6D, 0x4A, false}, {SDL_SCANCODE_KP_PLUS, 0x6B, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, 0x0D, 0x1C, true}, {SDL_SCANCODE_NONUSBACKSLASH, 0xE2, 0x56, false},
    {SDL_SCANCODE_APPLICATION, 0x5D, 0x5D, true}, {SDL_SCANCODE_LCTRL, 0x11, 0x1D, false},
    {SDL_SCANCODE_RCTRL, 0x11, 0x1D, true}, {SDL_SCANCODE_LSHIFT, 0x10, 0x2A, false},
    {SDL_SCANCODE_RSHIFT, 0x10, 0x36, false}, {SDL_SCANCODE_LALT, 0x12, 0x38, false},
    {SDL_SCANCODE_RALT, 0x12, 0x38, true}, {SDL_SCANCODE_MODE, 0x12, 0x38, true},
    {SDL_SCANCODE_LGUI, 0x5B, 0x5B, true}, {SDL_SCANCODE_RGUI, 0x5C, 0x5C, true},
};

// The keypad: with NumLock on its digit keys, otherwise its navigation keys
// (reported without the E0 prefix, which tells them apart from the arrow block).
struct Pad { SDL_Scancode sc; int scan; int vk_num; int vk_nav; };
// A scancode listed here must stay out of kRows, since translate_key searches both tables and a
// match here overwrites vk and scancode.
const Pad kPad[] = {
    {SDL_SCANCODE_KP_0, 0x52, 0x60, 0x2D}, {SDL_SCANCODE_KP_1, 0x4F, 0x61, 0x23},
    {SDL_SCANCODE_KP_2, 0x50, 0x62, 0x28}, {SDL_SCANCODE_KP_3, 0x51, 0x63, 0x22},
    {SDL_SCANCODE_KP_4, 0x4B, 0x64, 0x25}, {SDL_SCANCODE_KP_5, 0x4C, 0x65, 0x0C},
    {SDL_SCANCODE_KP_6, 0x4D, 0x66, 0x27}, {SDL_SCANCODE_KP_7, 0x47, 0x67, 0x24},
    {SDL_SCANCODE_KP_8, 0x48, 0x68, 0x26}, {SDL_SCANCODE_KP_9, 0x49, 0x69, 0x21},
    {SDL_SCANCODE_KP_PERIOD, 0x53, 0x6E, 0x2E},
};

}  // namespace

// A result with vk 0 means the key is unknown, and on_key drops its event. MOD is the modifier
// state sent with the event, not the state at the time of the call.
KeyCode translate_key(SDL_Scancode sc, SDL_Keycode sym, Uint16 mod) {
  KeyCode k;
  // The search does not stop at a match, so of two rows with one scancode the later would win.
  for (const Row& r : kRows)
    if (r.sc == sc) {
      // The key's vk by position, which a letter sym replaces below: where the key at
      // SDL_SCANCODE_Y types z, vk goes from 'Y' to 'Z' and the scan code stays 0x15.
      k.vk = r.vk;
      k.scancode = r.scan;
      k.extended = r.ext;
    }
  for (const Pad& p : kPad)
    if (p.sc == sc) {
      // Keypad 7 gives 0x67 with NumLock on and 0x24, the vk of Home, with it off. Shift plays no
      // part.
      k.vk = (mod & KMOD_NUM) ? p.vk_num : p.vk_nav;
      k.scancode = p.scan;
    }
  // Leaves before the letter step, which would otherwise give an unlisted key a vk without a scan
  // code.
  if (k.vk == 0) return k;
  // Letters follow the layout: a key that types a letter is that letter's key.
  if (sym >= 'a' && sym <= 'z') k.vk = 'A' + (int)(sym - 'a');

  // AltGr (Right Alt on layouts that have it) is Ctrl+Alt to Windows: not a
  // system key, and neither are the keys pressed with it.
  bool is_altgr = sc == SDL_SCANCODE_MODE || (sc == SDL_SCANCODE_RALT && sym == SDLK_MODE);
  bool altgr_held = (mod & KMOD_MODE) != 0;
  bool ctrl = (mod & KMOD_CTRL) != 0;
  bool is_alt = sc == SDL_SCANCODE_LALT || (sc == SDL_SCANCODE_RALT && !is_altgr);
  // The right Alt bit does not count while KMOD_MODE is set, as it may then stand for AltGr.
  bool alt_held = (mod & KMOD_LALT) || ((mod & KMOD_RALT) && !altgr_held);
  // The order matters: F10 is a system key whatever is held. Alt itself is judged by its scancode,
  // not by alt_held, so its release counts even when MOD has lost its bit. For other keys, Alt+A
  // is a system key and Ctrl+Alt+A is not.
  if (k.vk == 0x79) k.system = true;  // F10
  else if (is_altgr) k.system = false;
  else if (is_alt) k.system = !ctrl;
  else k.system = alt_held && !ctrl && !altgr_held;
  return k;
}

// on_key_down asks this for keys that are not system keys. A result other than 0 goes into the key
// event and follows as a Char event.
int control_char(int vk, Uint16 mod) {
  // These four virtual keys equal their control characters, whatever modifiers are held.
  if (vk == 0x08 || vk == 0x09 || vk == 0x0D || vk == 0x1B) return vk;
  // Ctrl reported together with AltGr does not count, or the control character would take the
  // place of the one AltGr types.
  bool ctrl = (mod & KMOD_CTRL) != 0 && (mod & KMOD_MODE) == 0;
  // Ctrl+C gives 0x43 - 0x41 + 1 = 3. The range is 1 to 26, so it cannot be mistaken for the 0
  // below.
  if (ctrl && vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
  return 0;
}

}  // namespace platform::sdl

// Keyboard unit: the ring buffer of typed key codes and the key translation of key-down events.
#pragma once

#include "mz8suite/mz8suite.h"
#include "mz8suite/mz8types.h"

// A code of the keyboard buffer: 1 to 255 a character, 0 announces an extended
// key whose scan code follows, above 255 a value made by TRANSLATE.
using TKEY = uint32_t;

constexpr TKEY KEY_NONE = 0;
constexpr TKEY KEY_BACKSPACE = 8;
constexpr TKEY KEY_TAB = 9;
constexpr TKEY KEY_ENTER = 13;
constexpr TKEY KEY_ESCAPE = 27;
constexpr TKEY KEY_SPACE = 32;
constexpr TKEY KEY_F1 = 513;
constexpr TKEY KEY_F2 = 514;
constexpr TKEY KEY_F3 = 515;
constexpr TKEY KEY_F4 = 516;
constexpr TKEY KEY_F5 = 517;
constexpr TKEY KEY_F6 = 518;
constexpr TKEY KEY_F7 = 519;
constexpr TKEY KEY_F8 = 520;
constexpr TKEY KEY_F9 = 521;
constexpr TKEY KEY_F10 = 522;
constexpr TKEY KEY_F11 = 523;
constexpr TKEY KEY_F12 = 524;
constexpr TKEY KEY_PAD7 = 769, KEY_HOME = 769;
constexpr TKEY KEY_PAD8 = 770, KEY_UP = 770;
constexpr TKEY KEY_PAD9 = 771, KEY_PAGEUP = 771;
constexpr TKEY KEY_PAD4 = 773, KEY_LEFT = 773;
constexpr TKEY KEY_PAD5 = 774;
constexpr TKEY KEY_PAD6 = 775, KEY_RIGHT = 775;
constexpr TKEY KEY_PAD1 = 777, KEY_END = 777;
constexpr TKEY KEY_PAD2 = 778, KEY_DOWN = 778;
constexpr TKEY KEY_PAD3 = 779, KEY_PAGEDOWN = 779;
constexpr TKEY KEY_INSERT = 780;
constexpr TKEY KEY_DELETE = 781;

// The keyboard object: an idle hook that readers call while they wait.
class TKEYBD : public TMZCLASS {
 public:
  // Called while a reader waits for a key; the message pump once the window exists.
  void (*KEYREADIDLE)() = nullptr;

  virtual void KEYFLUSH();
  virtual TKEY KEYREAD() = 0;
  virtual void KEYPLACE(TKEY key) = 0;
  virtual MZBOOLEAN KEYWAITING() = 0;
  virtual TKEY TRANSLATE(TKEY key);
};

// The ring of 32 slots; at most 31 keys wait.
class TKEYBD_BUFFERED : public TKEYBD {
 public:
  TKEY BUFFER[33] = {};
  MZINTEGER BUFFERSTART = 0;  // where the next key is written
  MZINTEGER BUFFEREND = 0;    // the next key to read

  // The unit forgets its keyboard when the program-end cleanup frees it.
  ~TKEYBD_BUFFERED() override;
  TKEY KEYREAD() override;
  void KEYPLACE(TKEY key) override;
  MZBOOLEAN KEYWAITING() override;
  MZSTRING MZDESCRIPTION() override;
};

extern TKEYBD_BUFFERED* LOCALKEYBD;

// The single keyboard object, made on first use.
TKEYBD_BUFFERED* KEYBOARD();
void KEYFLUSH();
TKEY KEYREAD();
MZBOOLEAN KEYWAITING();

// The codes one key-down places in the buffer by the fixed key table. Returns
// false for the keys the table leaves to the character translation (letters,
// keypad digits and symbols, the remaining punctuation keys); those place
// TRANSLATE of the typed character, or of 256 plus the scan code when the key
// types none.
struct KeyCodes {
  int count = 0;
  TKEY code[2] = {0, 0};
};
bool key_table_codes(int vk, bool shift, bool ctrl, KeyCodes& out);
// Places the codes of a key that the table leaves to the character translation.
void place_typed_char(uint8_t ch);
void place_untyped_key(int scancode);

// Frees the keyboard object (tests).
void mz8keybd_reset();

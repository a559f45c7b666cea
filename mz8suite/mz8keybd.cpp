// Keyboard unit: the ring buffer of typed key codes and the key translation of key-down events.
#include "mz8suite/mz8keybd.h"

#include "mz8suite/mz8state.h"
#include "mz8suite/mz8win32.h"

// Keeps typed key codes in a ring between the code that places them and the code that reads them.
// A key-down has two routes: key_table_codes fills a KeyCodes without touching the ring, while
// place_typed_char and place_untyped_key pass their code through TRANSLATE into KEYPLACE. KEYREAD
// and KEYWAITING call the KEYREADIDLE hook when the ring is empty, so that new keys can arrive
// during the call. The free functions share one keyboard object, LOCALKEYBD, which KEYBOARD
// creates on first use and mz8keybd_reset frees.
TKEYBD_BUFFERED* LOCALKEYBD = nullptr;

namespace {

constexpr int kSlots = 32;

struct KeybdUnit {
  KeybdUnit() { MZ8REGISTER("mz8keybd", MZ8VERSION(0, 72, 0)); }
};
KeybdUnit keybd_unit_;

const UnitReset keybd_teardown(mz8suite_units(), mz8keybd_reset);

}  // namespace

TKEYBD_BUFFERED::~TKEYBD_BUFFERED() {
  // The test keeps the shared pointer intact when some other instance is destroyed; clearing it
  // lets KEYBOARD build a new object later.
  if (LOCALKEYBD == this) LOCALKEYBD = nullptr;
}

// KEYWAITING runs the idle hook on an empty ring, so keys the hook delivers are discarded too; its
// true result also means KEYREAD returns without waiting.
void TKEYBD::KEYFLUSH() {
  while (KEYWAITING()) KEYREAD();
}

// The high 16 bits pass through untouched and the low word is mapped: place_untyped_key(59) gives
// 0x13B, which becomes 513, KEY_F1.
TKEY TKEYBD::TRANSLATE(TKEY key) {
  const TKEY low = key & 0xFFFF;
  const TKEY high = key & 0xFFFF0000u;
  if (low >= 0x13B && low <= 0x144) return high | (low - 0x13B + KEY_F1);  // F1..F10
  if (low == 0x185 || low == 0x186) return high | (low - 0x185 + KEY_F11);
  if (low >= 0x147 && low <= 0x152) return high | (low - 0x147 + KEY_PAD7);  // keypad
  return key;
}

TKEY TKEYBD_BUFFERED::KEYREAD() {
  while (BUFFERSTART == BUFFEREND) {
    // Without a pump nothing can arrive; give no key rather than wait for ever.
    if (!KEYREADIDLE) return KEY_NONE;
    KEYREADIDLE();
  }
  const TKEY key = BUFFER[BUFFEREND];
  BUFFEREND = (BUFFEREND + 1) % kSlots;
  return key;
}

void TKEYBD_BUFFERED::KEYPLACE(TKEY key) {
  // One slot stays unused, since equal indices must mean empty: with BUFFERSTART 31 and BUFFEREND
  // 0, next wraps to 0 and the key is dropped.
  const MZINTEGER next = (BUFFERSTART + 1) % kSlots;
  if (next == BUFFEREND) return;  // full: the newest key is lost
  BUFFER[BUFFERSTART] = key;
  BUFFERSTART = next;
}

MZBOOLEAN TKEYBD_BUFFERED::KEYWAITING() {
  if (BUFFERSTART == BUFFEREND && KEYREADIDLE) KEYREADIDLE();
  return BUFFERSTART != BUFFEREND;
}

MZSTRING TKEYBD_BUFFERED::MZDESCRIPTION() { return "Buffered keyboard handler"; }

TKEYBD_BUFFERED* KEYBOARD() {
  if (!LOCALKEYBD) {
    LOCALKEYBD = new TKEYBD_BUFFERED();
    MZ8AUTOTERMINATE(LOCALKEYBD);
  }
  return LOCALKEYBD;
}

void KEYFLUSH() { KEYBOARD()->KEYFLUSH(); }
TKEY KEYREAD() { return KEYBOARD()->KEYREAD(); }
MZBOOLEAN KEYWAITING() { return KEYBOARD()->KEYWAITING(); }

bool key_table_codes(int vk, bool shift, bool ctrl, KeyCodes& out) {
  out = KeyCodes{};
  auto one = [&](TKEY c) { out.count = 1; out.code[0] = c; return true; };
  auto pair = [&](TKEY n) { out.count = 2; out.code[0] = 0; out.code[1] = n; return true; };
  switch (vk) {
    case 3: return pair(254);
    case 8: return one(8);
    case 9: return one(9);
    case 12: return pair(253);
    case 13: return one(13);
    // True with count 0 marks the key as dealt with, whereas false would leave it to the character
    // translation.
    case 16: case 17: case 18: case 20: case 144: case 145: return true;  // nothing
    case 19: return pair(255);
    case 27: return one(27);
    case 32: return one(32);
    case 33: return pair(SC_PGUP);
    case 34: return pair(SC_PGDN);
    case 35: return pair(SC_END);
    case 36: return pair(SC_HOME);
    case 37: return pair(SC_LEFT);
    case 38: return pair(SC_UP);
    case 39: return pair(SC_RIGHT);
    case 40: return pair(SC_DOWN);
    case 41: return pair(204);
    case 43: return pair(206);
    case 44: return pair(253);
    case 45: return pair(SC_INSERT);
    case 46: return pair(SC_DELETE);
    case 47: return pair(207);
    case 91: return pair(191);
    case 92: return pair(192);
    case 93: return pair(193);
    case 94: return pair(194);
    case 95: return pair(195);
    case 107: return one('+');
    case 109: return one('-');
    case 122: return pair(133);
    case 123: return pair(134);
    case 186: return one(shift ? ':' : ';');
    case 187: return one(shift ? '+' : '=');
    case 189: return one(shift ? '_' : '-');
    case 219: return one(shift ? '{' : '[');
    case 221: return one(shift ? '}' : ']');
    case 222: return one(shift ? '"' : '\'');
    default: break;
  }
  if (vk >= 48 && vk <= 57) {
    const int digit = vk - 48;
    // Ctrl is tested before shift, so Ctrl+Shift+2 also gives 0 and then 3.
    if (ctrl) return pair(digit == 0 ? 11 : digit + 1);  // the digit key's scan code
    if (shift) return one(static_cast<uint8_t>(")!@#$%^&*("[digit]));
    return one(static_cast<TKEY>(vk));
  }
  if (vk >= 112 && vk <= 121) return pair(static_cast<TKEY>(59 + vk - 112));
  return false;
}

void place_typed_char(uint8_t ch) {
  TKEYBD_BUFFERED* k = KEYBOARD();
  k->KEYPLACE(k->TRANSLATE(ch));
}

void place_untyped_key(int scancode) {
  TKEYBD_BUFFERED* k = KEYBOARD();
  k->KEYPLACE(k->TRANSLATE(256 + static_cast<TKEY>(scancode & 0xFF)));
}

void mz8keybd_reset() { MZFREECLASS(LOCALKEYBD); }

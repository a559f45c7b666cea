// Button caption markup: shortcut keys, underline, tooltip and icons read out of a caption,
// escaping and stripping, and text with one underlined character.
#include "quelso2/qcaption.h"

#include "mz8suite/convert.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qfonts.h"
#include "quelso2/qsprites.h"
#include "quelso2/qvideo_globals.h"

namespace {

constexpr uint8_t ICON_SP2P = 253, ICON_SPP = 254, ICON_QIMAGE = 255;
constexpr uint8_t MENU_KEY = 1, KIND_MENU = 5;

bool is_icon_byte(uint8_t c) { return c >= ICON_SP2P; }

// The image an icon byte and its number name; nil when that table holds none there. No table of
// this system fills the 253 table, and a number outside a table or never loaded pastes nothing.
TIMAGE* icon_image(uint8_t table, uint8_t n) {
  if (table == ICON_SPP) return n <= MAXSPN ? SPP[n] : nullptr;
  if (table == ICON_QIMAGE) return n <= MAXQIMAGEN ? QIMAGE[n] : nullptr;
  return nullptr;
}

// Centred on the button, clipped to it.
void paste_icon(const TBUTTON& b, TIMAGE* icon) {
  if (!icon || !VIDEO123) return;
  const ClipScope button(VIDEO123, b.X, b.Y, b.X + b.W - 1, b.Y + b.H - 1);
  icon->PASTE(VIDEO123, b.X + (b.W - icon->MYWIDTH) / 2, b.Y + (b.H - icon->MYHEIGHT) / 2);
}

// The key a marked character gives: digits and capitals themselves, small letters their capital.
int key_of_char(uint8_t c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return c;
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  return -1;
}

int underline_kinds(uint8_t marker, uint8_t kinds[4]) {
  switch (marker) {
    case '&': kinds[0] = 0; return 1;
    case '^': kinds[0] = 1; return 1;
    case '*': kinds[0] = 2; return 1;
    case '`': kinds[0] = 4; return 1;
    case '$': kinds[0] = 4, kinds[1] = 3, kinds[2] = 1, kinds[3] = 0; return 4;
    default: return 0;  // '_': underline only
  }
}

}  // namespace

void add_button_key(TBUTTON& B, uint8_t CODE, uint8_t KIND) {
  for (int i = 0; i < BUTTON_KEYS; ++i)
    if (B.KCHAR[i] == 0) {
      B.KCHAR[i] = CODE;
      B.KCHAR2[i] = KIND;
      return;
    }
  QRUNTIMEERROR("qButton/ntoo many keys for the button/n" + I2S(B.EVENT));
}

void read_caption(TBUTTON& B, const MZSTRING& S) {
  MZSTRING text, tip;
  bool in_tip = false;
  const size_t n = S.size();
  auto add = [&](char c) { (in_tip ? tip : text) += c; };
  size_t i = 0;
  while (i < n) {
    const uint8_t c = uint8_t(S[i]);
    const bool has_next = i + 1 < n;
    const uint8_t next = has_next ? uint8_t(S[i + 1]) : 0;
    if (has_next && next == c && !is_icon_byte(c) &&
        (c == '!' || c == '#' || c == '%' || c == '@' || c == '&' || c == '^' || c == '*' || c == '`' || c == '$' ||
         c == '_' || c == '~')) {
      add(char(c));  // a doubled marker shows once
      i += 2;
      continue;
    }
    switch (c) {
      case '!':
        add_button_key(B, MENU_KEY, KIND_MENU);
        i += 1;
        continue;
      case '#':
      case '%':
      case '@':
        // A marker at the very end has no key after it and is dropped.
        if (has_next) add_button_key(B, next, c == '#' ? 0 : c == '%' ? 4 : 3);
        i += 2;
        continue;
      case '&':
      case '^':
      case '*':
      case '`':
      case '$':
      case '_': {
        if (!has_next) {
          i += 1;
          continue;
        }
        B.ULINE = MZINTEGER(text.size()) + 1;
        add(char(next));
        const int key = key_of_char(next);
        uint8_t kinds[4];
        const int count = underline_kinds(c, kinds);
        if (key >= 0)
          for (int k = 0; k < count; ++k) add_button_key(B, uint8_t(key), kinds[k]);
        i += 2;
        continue;
      }
      case '~':
        in_tip = true;
        i += 1;
        continue;
      default: break;
    }
    if (is_icon_byte(c)) {
      if (!has_next) {  // an icon byte at the very end is dropped
        i += 1;
        continue;
      }
      if (next == 0) {
        add('\0');
        i += 2;
        continue;
      }
      paste_icon(B, icon_image(c, next));
      if (i + 2 < n) add(S[i + 2]);
      i += 3;
      continue;
    }
    add(char(c));
    i += 1;
  }
  B.TXT = text;
  B.HELPTIP = tip;
}

MZSTRING FORBUTTON(const MZSTRING& STR) {
  MZSTRING out;
  for (size_t i = 0; i < STR.size(); ++i) {
    const uint8_t c = uint8_t(STR[i]);
    switch (c) {
      case '!': case '`': case '%': case '@': case '*': case '_': case '^': case '$': case '&': case '#': case '~':
        out += char(c);
        out += char(c);
        break;
      default:
        out += char(c);
        if (is_icon_byte(c)) out += '\0';
    }
  }
  return out;
}

MZSTRING BUTTONTEXT(const MZSTRING& STR) {
  MZSTRING out;
  const size_t n = STR.size();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = uint8_t(STR[i]);
    const uint8_t next = i + 1 < n ? uint8_t(STR[i + 1]) : 0;
    const bool doubled = next == c && i + 1 < n;
    switch (c) {
      case '!':
        if (doubled) out += '!', ++i;
        break;
      case '#': case '%': case '@':
        if (doubled) out += char(c);
        ++i;  // doubled: the pair; single: the key code after the marker
        break;
      case '&': case '^': case '*': case '`': case '$': case '_':
        // The character after a single marker shows as it is, even when it is a marker itself.
        if (i + 1 < n) out += char(next), ++i;
        break;
      case '~':
        if (!doubled) return out;
        out += '~';
        ++i;
        break;
      default:
        if (is_icon_byte(c)) {
          if (doubled) out += char(c);
          ++i;
        } else {
          out += char(c);
        }
    }
  }
  return out;
}

void UNDERLINE(TFONT* F, MZINTEGER X, MZINTEGER Y, MZINTEGER Z, const MZSTRING& S, uint32_t C) {
  if (!F || !QVIDEO123) return;
  F->WRITEIMAGE(QVIDEO123, X, Y, S, C);
  if (Z < 1 || Z > MZINTEGER(S.size())) return;
  const MZINTEGER x1 = X + F->TEXTWIDTH(S.substr1(1, Z - 1));
  const MZINTEGER x2 = X + F->TEXTWIDTH(S.substr1(1, Z)) - 1;
  MZINTEGER d = 2;
  if (F == F2)
    d = 5;
  else if (F == TTF[98])
    d = 4;
  else if (F == TTF[94] || F == TTF[96] || F == F7)
    d = 3;
  QVIDEO123->HLINE(x1, Y + F->CHARSIZEY + d, x2, C);
}

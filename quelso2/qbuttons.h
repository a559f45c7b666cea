// Push buttons: the button record and list, the scoped style of buttons made next, making and
// painting, the pressed and stored looks, lookup, clearing and moving by modal level, and the
// press-tracking loops.
#pragma once

#include <array>
#include <cstdint>

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8override.h"
#include "mz8suite/mz8types.h"

class TIMAGE;

struct TBUTTON;
using PBUTTON = TBUTTON*;

// Shortcut slots per button; key code 0 marks a free slot.
constexpr int BUTTON_KEYS = 4;

// Button types (BTYPE): what a hit does.
constexpr uint8_t BTYPE_RELEASE = 0;        // fires on release over the button, or of its key
constexpr uint8_t BTYPE_PRESS = 1;          // fires at once on the press
constexpr uint8_t BTYPE_REPEAT = 2;         // repeats every 0.1 s while held
constexpr uint8_t BTYPE_PRESS_RIGHT = 3;    // fires at once, on the right button too
constexpr uint8_t BTYPE_REPEAT_TOO = 4;     // as BTYPE_REPEAT
constexpr uint8_t BTYPE_HOLD_PRESS = 5;     // shown pressed while held; fires at once
constexpr uint8_t BTYPE_HOLD_RELEASE = 6;   // shown pressed while held; fires when the hold ends

struct TBUTTON {
  MZINTEGER I = 0;      // modal level when made; -1 the persistent header
  MZINTEGER EVENT = 0;  // reported event, unique among the widgets of one level
  MZINTEGER S = 0;      // bevel rings of the raised look and of the pressed look
  MZINTEGER X = 0, Y = 0, W = 0, H = 0;
  MZINTEGER ULINE = -1;  // 1-based position in TXT of the underlined character; -1 none
  MZINTEGER BFONT = 1;   // caption font code
  std::array<uint8_t, BUTTON_KEYS> KCHAR{};   // key codes of the shortcuts (slots 1..4 at 0..3)
  std::array<uint8_t, BUTTON_KEYS> KCHAR2{};  // their kinds, 0 to 5
  uint8_t BTYPE = BTYPE_RELEASE;  // what a hit does, one of the BTYPE_ values above
  TIMAGE* IMAGE1 = nullptr;  // the pixels under the button while it is shown pressed
  MZSTRING TXT;
  MZSTRING HELPTIP;
  MZBOOLEAN DISABLED = false;
  PBUTTON NEXT = nullptr;
};

// Head of the list: newest button of a level 0 or more first, negative levels at the tail.
extern PBUTTON BUTTONLIST;
// Look of buttons made next: fill colour (-1 none), its tint opacity (1 a plain fill), type,
// caption font code and alignment (2: 5 pixels from the left, else centred).
extern MZINTEGER BUTTONCOLOR;
extern double BUTTONTINT;
extern uint8_t BUTTONTYPE;
extern MZINTEGER BUTTONFONT;
extern MZINTEGER BUTTONTEXTALIGN;

// The style of buttons made next, for one scope: the caption colour QCOLOR and BUTTONCOLOR,
// BUTTONTINT, BUTTONTYPE, BUTTONFONT and BUTTONTEXTALIGN are saved when it is made and put back
// when it ends, however the scope is left. A screen sets the style it draws with inside one,
// so it leaves nothing to the next.
class ButtonStyleScope {
 public:
  ButtonStyleScope();

 private:
  OverrideScope<TCOLOUR> caption_colour_;
  OverrideScope<MZINTEGER> fill_, font_, align_;
  OverrideScope<double> tint_;
  OverrideScope<uint8_t> type_;
};

PBUTTON QBUTTON(MZINTEGER J, MZINTEGER SIZ, MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, const MZSTRING& S);
// The first button of the current level with event J; nil none.
PBUTTON QBUTTONOF(MZINTEGER J);
// Whether the persistent header (level -1) has a button with this event.
MZBOOLEAN header_button_exists(MZINTEGER EVENT);
void QBUTTONENABLE(PBUTTON B);
void QBUTTONDISABLE(PBUTTON B);
void QBUTTONDOWN(PBUTTON B);
void QBUTTONLOLIGHT(PBUTTON B);
MZINTEGER QBUTTONSTOREIMAGE(PBUTTON B);
void QBUTTONPASTEIMAGE(PBUTTON B);
void QBUTTONPASTEIMAGEKEEP(PBUTTON B);
void QBUTTONDRAWTEXT(PBUTTON B);
void QCLEARBUTTON(PBUTTON P);
void QCLEARBUTTONS();
void QMOVEBUTTONS(MZINTEGER MX, MZINTEGER MY);

// Press loops; rectangles include both corners. PRESSBUTTON: 1 released inside, 0 not,
// 2 the right button alone. PRESSBUTTONK: 1 the key released first. PRESSBUTTON2: 1 released
// or I seconds passed. PRESSBUTTON3: 1 released or I / 85 seconds passed, nothing drawn.
uint8_t PRESSBUTTON(MZINTEGER BS, MZINTEGER X, MZINTEGER Y, MZINTEGER XX, MZINTEGER YY);
uint8_t PRESSBUTTONK(MZINTEGER BS, MZINTEGER X, MZINTEGER Y, MZINTEGER XX, MZINTEGER YY, uint8_t VKEY);
MZINTEGER PRESSBUTTON2(MZINTEGER BS, MZINTEGER X, MZINTEGER Y, MZINTEGER XX, MZINTEGER YY, double I);
MZINTEGER PRESSBUTTON3(MZINTEGER I);

// Whether the latched pointer lies in the button's rectangle.
bool pointer_in(const TBUTTON& B);

// Pop-up menus: the menu markup measured and its items painted, the menu opened, driven by
// mouse and keys through one level of sub-menus, and its result.
#pragma once

#include <string>
#include <vector>

#include "mz8suite/mz8types.h"
#include "quelso2/qwidgets.h"

class TIMAGE;
class TSTRLIST;

constexpr MZINTEGER MENU_ITEMS = 50;  // slots of the per-item image tables

// Per-item images of the next menu (QIMAGE, SPP and SP2P numbers; positive entries shown) and
// of the sub-menu of item i ([i][j] becomes entry j when that sub-menu opens).
extern MZINTEGER QM[MENU_ITEMS + 1], QN[MENU_ITEMS + 1], QO[MENU_ITEMS + 1];
extern MZINTEGER QM2[MENU_ITEMS + 1][MENU_ITEMS + 1], QN2[MENU_ITEMS + 1][MENU_ITEMS + 1],
    QO2[MENU_ITEMS + 1][MENU_ITEMS + 1];
// The second icon table the menus and captions can name (slots 0 to 300; nothing fills it).
constexpr MZINTEGER MAXSP2P = 300;
extern TIMAGE* SP2P[MAXSP2P + 1];

// Look of menus.
extern MZINTEGER MENUHEIGHT, MENUGAP, MENUBORDER, MENUFONT;
extern MZINTEGER MENUC1, MENUC2, MENUC3, MENUC4, MENUC5, MENUC6;
extern MZINTEGER QMENUFORCEWIDTH;
// The button that opens the next menu (0 none) and its optional pressed-look rectangle
// (MENUBUTTONX1 -1: the button's own pressed look).
extern MZINTEGER MENUBUTTON, MENUBUTTONX1, MENUBUTTONY1, MENUBUTTONX2, MENUBUTTONY2, MENUBUTTONZ;
extern MZINTEGER MENUSPEED, MENUSTARTATBOTTON, MENULAYER;
// Font codes of list boxes and of message text; the highlighted list row.
extern MZINTEGER LISTBOXFONT, LISTBOXLOCATION, MESSAGEFONT;

void CLEARMENUIMAGES();
void RESTOREDEFAULTMENUCOL();
// MENUFONT := 95, MESSAGEFONT := 95, LISTBOXFONT := 1.
void reset_font_codes();

// Opens a menu at (X, Y) (-1: under the opening button; below -3: right or bottom edge at |X|,
// |Y|) with frame bevel Z; the result: 0 nothing, i the item, 1000 + c an item's code, 100 i + j
// item j of the sub-menu of item i, DROPDOWN_LEFT (-1) Left, DROPDOWN_RIGHT (-2) Right.
// The answers of an item with code CODE and of item J of item I's sub-menu.
constexpr MZINTEGER menu_code_answer(MZINTEGER CODE) { return 1000 + CODE; }
constexpr MZINTEGER submenu_answer(MZINTEGER I, MZINTEGER J) { return 100 * I + J; }
// Scripted answers for tests: while set, a menu or list asks the hook first and, when it
// answers, returns its result without opening (the one-shot settings are still put back).
using QMenuResponderProc = bool (*)(const std::string& MARKUP, MZINTEGER& RESULT);
extern QMenuResponderProc QMENURESPONDERP;

MZINTEGER QMENU2(MZINTEGER Z, MZINTEGER X, MZINTEGER Y, TSTRLIST* STRLIST);
MZINTEGER QMENU1(MZINTEGER Z, MZINTEGER X, MZINTEGER Y, const MZSTRING& S);

// Shared by menus and list boxes: the opening button (MENUBUTTON) stored and shown pressed and
// any scroll-bar hold ended; a new level with the hidden Esc button (DROPDOWN_ESC), left when the
// scope it returns ends (however the drop-down ends); and at the end the opening button's look
// back and the closing click passed on to the screen below, unless it was on the opening button.
struct TBUTTON;
constexpr MZINTEGER DROPDOWN_ESC = 999;  // the event of the hidden Esc button
// The events of the Left and Right arrow keys, which close a menu or list box.
constexpr MZINTEGER DROPDOWN_LEFT = -1, DROPDOWN_RIGHT = -2;
TBUTTON* open_dropdown();
InstanceScope open_dropdown_level();
void close_dropdown(TBUTTON* opener);

// What measuring a menu gives: its size and, per item, its top (from the menu's top), right
// label and result code.
struct MenuItemLayout {
  std::string left, right;  // the labels
  std::string keys;         // the item's keys as caption markup ("&"c, "#"c)
  std::string tooltip;
  bool has_tooltip = false;
  MZINTEGER underline = -1;       // position in the left label, -1 none
  MZINTEGER code = 0;             // result code, 0 none
  MZINTEGER mark = 0;             // 1 tick, 2 box
  bool disabled = false, has_sub = false;
  std::string sub;                // the sub-menu's markup
  MZINTEGER width = 0;            // measured item width
  MZINTEGER top = 0;              // CY
};
struct MenuLayout {
  MZINTEGER W = 0, H = 0;
  std::vector<MenuItemLayout> items;
};
// Measures a menu description as QMENU2 does (QMENUFORCEWIDTH is left alone).
MenuLayout menu_layout(const std::string& markup);
// The whole description of a list, its strings joined.
std::string menu_markup(const TSTRLIST& list);

// Mouse unit: the mouse object mirroring the latest mouse event, pointer placement and confinement, zones.
#include "mz8suite/mz8mouse.h"

#include <algorithm>

#include "mz8suite/mz8state.h"
#include "mz8suite/mz8win32.h"
#include "platform/platform.h"

TMOUSE* MOUSEINSTANCE = nullptr;

namespace {

MouseConfinement last_confinement;

struct MouseUnit {
  MouseUnit() { MZ8REGISTER("mz8mouse", MZ8VERSION(0, 72, 8)); }
};
MouseUnit mouse_unit_;

void free_mouse() { MZFREECLASS(MOUSEINSTANCE); }
const UnitReset mouse_teardown(mz8suite_units(), free_mouse);
const UnitState mouse_state(mz8suite_units(), last_confinement);

}  // namespace

TMOUSE::TMOUSE() {
  MYABSMAXX = 10000;
  MYABSMAXY = 10000;
  MYMOUSEWHEEL = 0;
  WRITEMOUSE(0, 0, 0);
}

TMOUSE::~TMOUSE() {
  CLEAR_ZONES();
  // The unit forgets its mouse when the program-end cleanup frees it.
  if (MOUSEINSTANCE == this) MOUSEINSTANCE = nullptr;
}

void TMOUSE::RESETMOUSE() { UPDATEMOUSE(); }
void TMOUSE::SETPOSITION(MZINTEGER, MZINTEGER) {}
void TMOUSE::SETBOUNDS(MZINTEGER, MZINTEGER, MZINTEGER, MZINTEGER) {}

void TMOUSE::WRITEMOUSE(MZINTEGER x, MZINTEGER y, MZINTEGER buttons) {
  MYMOUSEX = x;
  MYMOUSEY = y;
  MYMOUSEBTNS = buttons;
}

void TMOUSE::WRITEMOUSEWHEEL(MZINTEGER delta) {
  MYMOUSEWHEEL += delta;
  if (delta != 0) MYWHEELMOVED = true;
}

void TMOUSE::UPDATEMOUSE() {}

void TMOUSE::READMOUSE(MZINTEGER& x, MZINTEGER& y, MZINTEGER& buttons) {
  UPDATEMOUSE();
  x = MYMOUSEX;
  y = MYMOUSEY;
  buttons = MYMOUSEBTNS;
}

MZINTEGER TMOUSE::GETMOUSEX() { UPDATEMOUSE(); return MYMOUSEX; }
MZINTEGER TMOUSE::GETMOUSEY() { UPDATEMOUSE(); return MYMOUSEY; }
MZINTEGER TMOUSE::GETMOUSEBTNS() { UPDATEMOUSE(); return MYMOUSEBTNS; }
MZBOOLEAN TMOUSE::GETLEFTBTN() { UPDATEMOUSE(); return (MYMOUSEBTNS & MOUSE_LEFTBUTTON) != 0; }
MZBOOLEAN TMOUSE::GETRIGHTBTN() { UPDATEMOUSE(); return (MYMOUSEBTNS & MOUSE_RIGHTBUTTON) != 0; }
MZBOOLEAN TMOUSE::GETMIDDLEBTN() { UPDATEMOUSE(); return (MYMOUSEBTNS & MOUSE_MIDDLEBUTTON) != 0; }

MZBOOLEAN TMOUSE::GETMOUSEWHEELM() {
  const MZBOOLEAN moved = MYWHEELMOVED;
  MYWHEELMOVED = false;
  return moved;
}

void TMOUSE::SETABSOLUTEBOUNDS(MZINTEGER width, MZINTEGER height) {
  MYABSMAXX = width;
  MYABSMAXY = height;
}

MZBOOLEAN TMOUSE::INSIDEREGION(MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2) {
  MZINTEGER x, y, b;
  READMOUSE(x, y, b);
  return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

void TMOUSE::SETUP_ZONE(MZINTEGER id, MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2) {
  if (!ZONEARRAY) ZONEARRAY = new std::vector<TMOUSEZONE*>();
  ZONEARRAY->push_back(new TMOUSEZONE{id, x1, y1, x2, y2});
}

MZBOOLEAN TMOUSE::INSIDE_ZONE(MZINTEGER id) {
  if (!ZONEARRAY) return false;
  bool inside = false;
  for (TMOUSEZONE* z : *ZONEARRAY)
    if (z->ID == id && INSIDEREGION(z->X1, z->Y1, z->X2, z->Y2)) inside = true;
  return inside;
}

void TMOUSE::REMOVE_ZONE(MZINTEGER id) {
  if (!ZONEARRAY) return;
  for (size_t i = ZONEARRAY->size(); i-- > 0;) {
    if ((*ZONEARRAY)[i]->ID == id) {
      delete (*ZONEARRAY)[i];
      ZONEARRAY->erase(ZONEARRAY->begin() + static_cast<long>(i));
    }
  }
}

void TMOUSE::CLEAR_ZONES() {
  if (!ZONEARRAY) return;
  for (size_t i = ZONEARRAY->size(); i-- > 0;) delete (*ZONEARRAY)[i];
  delete ZONEARRAY;
  ZONEARRAY = nullptr;
}

MZSTRING TMOUSE::MZDESCRIPTION() {
  return MZSTRING("Mouse (") + XSTR(MYMOUSEX) + "," + XSTR(MYMOUSEY) + ")";
}

void TMOUSE_WINMOUSE::SETPOSITION(MZINTEGER x, MZINTEGER y) {
  // The platform takes client coordinates in both modes; it adds the frame.
  if (platform::window_exists()) platform::warp_pointer(x, y);
}

void TMOUSE_WINMOUSE::SETBOUNDS(MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2) {
  // Client-relative in both modes. An absolute bound of -1 means "none" and no
  // longer switches confining off, so the paddle box survives a windowed round trip.
  const int left = std::max(x1, 0);
  const int top = std::max(y1, 0);
  const int right = MYABSMAXX >= 0 ? std::min(x2, MYABSMAXX) : x2;
  const int bottom = MYABSMAXY >= 0 ? std::min(y2, MYABSMAXY) : y2;
  if (right < left || bottom < top) return;
  // Holding the pointer is only right while the window is the active one; the
  // callers set the box again every frame, so it comes back on reactivation.
  if (!WINSHELLACTIVE || !platform::window_exists()) return;
  platform::confine_pointer(left, top, right, bottom);
  last_confinement = MouseConfinement{true, left, top, right, bottom};
}

TMOUSE* MOUSE() {
  if (!MOUSEINSTANCE) {
    MOUSEINSTANCE = new TMOUSE_WINMOUSE();
    MZ8AUTOTERMINATE(MOUSEINSTANCE);
  }
  return MOUSEINSTANCE;
}

MouseConfinement mouse_confinement() { return last_confinement; }
void mouse_confinement_released() { last_confinement = MouseConfinement{}; }

void mz8mouse_reset() {
  free_mouse();
  mouse_state.restore();
}

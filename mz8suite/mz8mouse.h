// Mouse unit: the mouse object mirroring the latest mouse event, pointer placement and confinement, zones.
#pragma once

#include <vector>

#include "mz8suite/mz8suite.h"
#include "mz8suite/mz8types.h"

constexpr MZINTEGER MOUSE_LEFTBUTTON = 1;
constexpr MZINTEGER MOUSE_RIGHTBUTTON = 2;
constexpr MZINTEGER MOUSE_MIDDLEBUTTON = 4;
constexpr MZINTEGER MOUSEWHEEL_GRANULARITY = 120;

struct TMOUSEZONE {
  MZINTEGER ID, X1, Y1, X2, Y2;
};

class TMOUSE : public TMZCLASS {
 public:
  TMOUSE();
  ~TMOUSE() override;

  std::vector<TMOUSEZONE*>* ZONEARRAY = nullptr;  // nil until the first zone
  MZINTEGER MYMOUSEX = 0, MYMOUSEY = 0;           // client pixels
  MZINTEGER MYMOUSEBTNS = 0;
  MZINTEGER MYMOUSEWHEEL = 0;
  // Largest x and y a confinement may reach; -1 means no absolute bound.
  MZINTEGER MYABSMAXX = 0, MYABSMAXY = 0;
  MZBOOLEAN MYWHEELMOVED = false;

  virtual void RESETMOUSE();
  virtual void SETPOSITION(MZINTEGER x, MZINTEGER y);
  virtual void SETBOUNDS(MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2);
  virtual void WRITEMOUSE(MZINTEGER x, MZINTEGER y, MZINTEGER buttons);
  virtual void WRITEMOUSEWHEEL(MZINTEGER delta);
  virtual void UPDATEMOUSE();

  void READMOUSE(MZINTEGER& x, MZINTEGER& y, MZINTEGER& buttons);
  MZINTEGER GETMOUSEX();
  MZINTEGER GETMOUSEY();
  MZINTEGER GETMOUSEBTNS();
  MZBOOLEAN GETLEFTBTN();
  MZBOOLEAN GETRIGHTBTN();
  MZBOOLEAN GETMIDDLEBTN();
  MZBOOLEAN GETMOUSEWHEELM();
  void SETABSOLUTEBOUNDS(MZINTEGER width, MZINTEGER height);
  MZBOOLEAN INSIDEREGION(MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2);

  void SETUP_ZONE(MZINTEGER id, MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2);
  MZBOOLEAN INSIDE_ZONE(MZINTEGER id);
  void REMOVE_ZONE(MZINTEGER id);
  void CLEAR_ZONES();

  MZSTRING MZDESCRIPTION() override;
};

// The system mouse: places and confines the real pointer.
class TMOUSE_WINMOUSE : public TMOUSE {
 public:
  void SETPOSITION(MZINTEGER x, MZINTEGER y) override;
  void SETBOUNDS(MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2) override;
};

extern TMOUSE* MOUSEINSTANCE;

// The single mouse object, made on first use.
TMOUSE* MOUSE();

// The last confinement handed to the platform, in client coordinates with
// inclusive corners (for tests and diagnostics); valid is false after a release.
struct MouseConfinement {
  bool valid = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
MouseConfinement mouse_confinement();
// Forgets the recorded confinement; the window shell calls it when it releases the pointer.
void mouse_confinement_released();

// Frees the mouse object (tests).
void mz8mouse_reset();

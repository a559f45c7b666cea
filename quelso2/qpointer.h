// The pointer: the shape number QMPT shown as a drawn image with its hot spot, or as a system
// cursor while the system pointer is in use.
#pragma once

#include "mz8suite/mz8types.h"
#include "mz8suite/mz8win32.h"

class TIMAGE;

// The drawn pointer, transparent where it is black; the present step draws it at
// (QMX + CUR_DX, QMY + CUR_DY).
extern TIMAGE* MPTIMAGE;
extern MZINTEGER CUR_DX, CUR_DY;
// The system-pointer mode last applied.
extern MZBOOLEAN WINSHELL_SHOWSYSCURSOR0;
// The system pointer was left because shape -1 was asked for.
extern MZBOOLEAN CURSORTOGGLED2;

// What a shape number shows: the system cursor, the built-in image (0: a 1 x 1 black image)
// and the displacement of the drawn image, which shape -1 leaves unchanged.
struct PointerShape {
  MZCURSOR cursor;
  MZINTEGER image;
  MZINTEGER dx, dy;
  bool displaced;
};
PointerShape pointer_shape(MZINTEGER KIND);

void QUELSOCURSOR(MZINTEGER N);
void QUELSOSETCURSOR();
void SETCURSORDISPLACEMENT(MZINTEGER DX, MZINTEGER DY);
void TOGGLEWINCURSOR();
MZBOOLEAN MOUSEOVERRECT(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2);

// The display counter of the system pointer as the desktop keeps it: each call raises (SHOW)
// or lowers it by one and returns it; the pointer shows while it is 0 or more.
MZINTEGER show_cursor_count(MZBOOLEAN SHOW);

// Stand-ins for routines the widgets call before the units that own them exist (the tooltip,
// the window placement helper, the quick help).
#include "quelso2/qwidget_standins.h"

#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qwindow.h"

void DOTOOLTIP() {}

void SETHATCHTOMOUSECURSOR() {
  if (QMX == 100000 && VIDEO123) {
    HATCHX1 = 0, HATCHY1 = 0, HATCHX2 = VIDEO123->MYWIDTH - 1, HATCHY2 = VIDEO123->MYHEIGHT - 1;
    return;
  }
  HATCHX1 = HATCHX2 = QMX;
  HATCHY1 = HATCHY2 = QMY;
}

void HELPTIPCURRENT() {}

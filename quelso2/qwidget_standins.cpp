// Stand-ins for routines the widgets call before the units that own them exist (the tooltip).
#include "quelso2/qwidget_standins.h"

void DOTOOLTIP() {}

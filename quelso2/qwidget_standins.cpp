// Stand-ins for routines the widgets call before the units that own them exist (tooltips).
#include "quelso2/qwidget_standins.h"

namespace qstandin {

void CLEARTOOLTIP() {}
void DOTOOLTIP() {}

}  // namespace qstandin

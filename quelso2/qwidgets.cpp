// The widget registry: the current modal level and the operations over the button, edit-field
// and scroll-bar lists at once (moving a level, clearing a level or everything, the duplicate check).
#include "quelso2/qwidgets.h"

#include "mz8suite/convert.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qreset.h"
#include "quelso2/qvideo_globals.h"

MZINTEGER QINSTANCE = 0;

namespace {

const UnitState registry_state(quelso2_units(), QINSTANCE);

// The other kinds in the order of the duplicate check.
template <class F>
void for_each_kind(F f) {
  for (const WidgetKind* kind : {EDIT_KIND, SCROLL_KIND})
    if (kind) f(*kind);
}

// Removes every widget of a kind, level by level, as its head names them.
void clear_all_of(MZBOOLEAN (*head_level)(MZINTEGER&), void (*clear_level)()) {
  MZINTEGER level = 0;
  while (head_level(level)) {
    QINSTANCE = level;
    clear_level();
  }
}

MZBOOLEAN button_head_level(MZINTEGER& level) {
  if (!BUTTONLIST) return false;
  level = BUTTONLIST->I;
  return true;
}

}  // namespace

void report_other_level(const char* TEXT, MZINTEGER LEVEL) {
  QRUNTIMEERROR(TEXT + I2S(LEVEL) + "/nqInstance = " + I2S(QINSTANCE));
}

void report_not_listed(const char* TEXT, const void* WIDGET) {
  QRUNTIMEERROR(TEXT + I2S(int64_t(reinterpret_cast<uintptr_t>(WIDGET))));
}

void QMOVEOBJECTS(MZINTEGER MX, MZINTEGER MY) {
  QMOVEBUTTONS(MX, MY);
  for_each_kind([&](const WidgetKind& k) { k.move_level(MX, MY); });
}

void QCLEAROBJECTS() {
  QCLEARBUTTONS();
  for_each_kind([](const WidgetKind& k) { k.clear_level(); });
  QKEY5 = 0;
}

void QCLEARALLOBJECTS() {
  {
    const InstanceScope level(QINSTANCE);  // each list's levels are visited in turn
    clear_all_of(button_head_level, QCLEARBUTTONS);
    for_each_kind([](const WidgetKind& k) { clear_all_of(k.head_level, k.clear_level); });
  }
  QKEY5 = 0;
}

MZINTEGER CHECKFOROBJECT(MZINTEGER J) {
  if (PBUTTON b = QBUTTONOF(J)) {
    QRUNTIMEERROR("a button is already using event /nj = " + I2S(J) + "/ninstance = " + I2S(b->I));
    QCLEARBUTTON(b);
    return 1;
  }
  for (const WidgetKind* kind : {EDIT_KIND, SCROLL_KIND}) {
    if (!kind) continue;
    if (void* w = kind->find(J)) {
      QRUNTIMEERROR(MZSTRING(kind->noun) + " is already using event /nj = " + I2S(J) + "/ninstance = " +
                    I2S(kind->level_of(w)));
      kind->remove(w);
      return 1;
    }
  }
  return 0;
}

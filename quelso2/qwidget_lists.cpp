// The edit fields and scroll bars as the widget registry and the modal-loop step reach them.
#include "quelso2/qedit.h"
#include "quelso2/qscroll.h"
#include "quelso2/qupdate.h"
#include "quelso2/qwidgets.h"

namespace {

// Describes edit fields and scroll bars as constant tables of function pointers, so that the
// registry and the modal-loop step can work on both without knowing their types. Widgets cross
// this boundary as void*, and the table that found one has to be the one that handles it, since
// the cast back is unchecked. The tables are local to the unit and are reached through the four
// pointers at the end.
template <class T>
T* widget(void* w) {
  return static_cast<T*>(w);
}

constexpr WidgetKind kEdits = {
    .noun = "an editbox",
    .find = [](MZINTEGER event) -> void* { return QEDITOF(event); },
    .level_of = [](const void* w) { return static_cast<const TEDIT*>(w)->I; },
    .remove = [](void* w) { QCLEAREDIT(widget<TEDIT>(w)); },
    .head_level = [](MZINTEGER& level) -> MZBOOLEAN {
      // An empty list leaves level untouched and answers false, which is what ends the registry's
      // loop that clears one level after another.
      if (!EDITLIST) return false;
      level = EDITLIST->I;
      return true;
    },
    .clear_level = QCLEAREDITS,
    .move_level = QMOVEEDITS,
};

constexpr WidgetKind kScrolls = {
    .noun = "a scrollbar",
    .find = [](MZINTEGER event) -> void* { return QSCROLLOF(event); },
    .level_of = [](const void* w) { return static_cast<const TSCROLL*>(w)->I; },
    .remove = [](void* w) { QCLEARSCROLL(widget<TSCROLL>(w)); },
    .head_level = [](MZINTEGER& level) -> MZBOOLEAN {
      if (!SCROLLLIST) return false;
      level = SCROLLLIST->I;
      return true;
    },
    .clear_level = QCLEARSCROLLS,
    .move_level = QMOVESCROLLS,
};

constexpr EditDispatch kEditDispatch = {
    .active = [] { return MZBOOLEAN(EACTIVE != nullptr); },
    .tab = nullptr,  // edit_step_leave handles Tab itself
    .accept_on_leave = edit_step_leave,
    .step = edit_step,
    .pointer_over_active = edit_pointer_over_active,
};

constexpr ScrollDispatch kScrollDispatch = {
    .hold = scroll_hold_step,
    .step = scroll_bars_step,
};

}  // namespace

// Constant-initialised: valid before any unit's own start-up runs.
const WidgetKind* EDIT_KIND = &kEdits;
const WidgetKind* SCROLL_KIND = &kScrolls;
const EditDispatch* EDIT_DISPATCH = &kEditDispatch;
const ScrollDispatch* SCROLL_DISPATCH = &kScrollDispatch;

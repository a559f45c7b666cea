// The modal-loop step every screen, window, menu and list box runs once a frame: the frame without
// present, the dispatch of mouse and keys to the widgets of the current level, hover help, the present.
#pragma once

#include "mz8suite/mz8types.h"

struct TBUTTON;

// What the step reports; QEVENT 0 none. QEVENT, QEDITEVENT, QEDITEVENTN, QHELP and QHELPPRESSED
// are cleared by every step that gets past its frame; QSCROLLEVENT is left to the scroll bars.
extern MZINTEGER QEVENT, QEDITEVENT, QEDITEVENTN, QSCROLLEVENT;
extern MZINTEGER QHELP, QHELPPRESSED;
// Scroll-bar hold: 0 idle, 1 thumb drag, 2/3 arrow held by a key, 4/5 by the mouse; QSTATE1 1
// right after an arrow hold ended.
extern MZINTEGER QSTATE, QSTATE1;
// The button of type 5 or 6 the mouse holds (KEYDOWNSTATE 1 while shown pressed).
extern MZINTEGER KEYDOWNSTATE;
extern TBUTTON* KEYDOWN;
// Event of the repeat button the left button holds; 0 when no mouse button is down.
extern MZINTEGER CURRENTBUTTONI;
// Tooltip text for the tooltip pass of the next step.
extern MZSTRING TTIPSTR;
// System-menu request from the header, and the hook that opens it (nil: none).
extern MZINTEGER SHOWSYSTEMMENU;
using QSystemMenuProc = void (*)();
extern QSystemMenuProc SYSTEMMENUP;

// What the step asks of the edit-field unit (EDIT_DISPATCH, filled in qwidget_lists.cpp).
// A nil table or entry: no edit field is active and nothing is done.
struct EditDispatch {
  MZBOOLEAN (*active)();  // an edit field is active (EACTIVE)
  // Idle preliminaries: Tab newly pressed (QKEY := NO_KEY is done here) -> ACTIVATENEXTEDIT.
  void (*tab)();
  // Idle preliminaries: an active edit of this level is accepted (ENTEREDIT(0)) when a mouse
  // button is down outside it or Alt was newly pressed.
  void (*accept_on_leave)();
  // After the buttons: a click or double click activates a field of this level, then the
  // active edit handles its keys and mouse (EDIT).
  void (*step)();
  // The pointer lies over the active edit of the current level (the present's pointer shape).
  MZBOOLEAN (*pointer_over_active)();
};
extern const EditDispatch* EDIT_DISPATCH;

// What the step asks of the scroll-bar unit (SCROLL_DISPATCH, the same way).
struct ScrollDispatch {
  // QSTATE 1 to 5: continue the drag or hold of SCP, or end it.
  void (*hold)();
  // After the edit fields, while idle: presses, arrow and page keys on the bars of this
  // level, then QSTATE1 := 0 and the page-click count.
  void (*step)();
};
extern const ScrollDispatch* SCROLL_DISPATCH;

void UPDATEQUELSO();
MZBOOLEAN edit_active();
MZBOOLEAN pointer_over_active_edit();
// Whether a shortcut of this kind on key K matches the latched keys of this frame.
bool shortcut_matches(uint8_t KIND, uint8_t K);

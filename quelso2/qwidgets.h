// The widget registry: the current modal level and the operations over the button, edit-field
// and scroll-bar lists at once (moving a level, clearing a level or everything, the duplicate check).
#pragma once

#include "mz8suite/mz8override.h"
#include "mz8suite/mz8types.h"

// The current modal level; widgets answer only at their own level (header buttons at -1 at every one).
extern MZINTEGER QINSTANCE;

// QINSTANCE for one scope: LEVEL when it is made (-1 reaches the header's buttons, QINSTANCE + 1
// opens a level of its own), and as it was when it ends, however the scope is left; leave()
// puts it back sooner.
class InstanceScope : public OverrideScope<MZINTEGER> {
 public:
  explicit InstanceScope(MZINTEGER LEVEL) : OverrideScope(QINSTANCE, LEVEL) {}
};

// A list of widgets other than buttons, as the registry reaches it. EDIT_KIND and SCROLL_KIND
// point at the edit fields' and scroll bars' (qwidget_lists.cpp); a nil slot has no widgets
// (tests put stand-in lists there).
struct WidgetKind {
  // "an editbox", "a scrollbar": the start of the duplicate report.
  const char* noun;
  // The first widget of the current level (QINSTANCE) with this event; nil none.
  void* (*find)(MZINTEGER EVENT);
  MZINTEGER (*level_of)(const void* WIDGET);
  // Unlinks and frees one widget of the current level (QCLEAREDIT, QCLEARSCROLL).
  void (*remove)(void* WIDGET);
  // The level of the list's head; false when the list is empty.
  MZBOOLEAN (*head_level)(MZINTEGER& LEVEL);
  // Every widget of the current level: removed (QCLEAREDITS), moved (QMOVEEDITS).
  void (*clear_level)();
  void (*move_level)(MZINTEGER MX, MZINTEGER MY);
};
extern const WidgetKind* EDIT_KIND;
extern const WidgetKind* SCROLL_KIND;

// Walks a list of widgets from HEAD on, calling VISIT on each until it returns true, and returns
// the widget it stopped at (nil: none). The next widget is taken before each visit, so VISIT may
// unlink and free the one it is given.
template <class Widget, class Visit>
Widget* walk_widgets(Widget* HEAD, Visit&& VISIT) {
  for (Widget* w = HEAD; w;) {
    Widget* next = w->NEXT;
    if (VISIT(w)) return w;
    w = next;
  }
  return nullptr;
}

// The first widget of the current level with event J; nil none.
template <class Widget>
Widget* level_widget_of(Widget* HEAD, MZINTEGER J) {
  return walk_widgets(HEAD, [J](const Widget* w) { return w->I == QINSTANCE && w->EVENT == J; });
}

// Every widget of the current level moved by (MX, MY).
template <class Widget>
void move_level_widgets(Widget* HEAD, MZINTEGER MX, MZINTEGER MY) {
  walk_widgets(HEAD, [MX, MY](Widget* w) {
    if (w->I == QINSTANCE) w->X += MX, w->Y += MY;
    return false;
  });
}

// Every widget of the current level handed to REMOVE, which unlinks and frees it.
template <class Widget>
void clear_level_widgets(Widget* HEAD, void (*REMOVE)(Widget*)) {
  walk_widgets(HEAD, [REMOVE](Widget* w) {
    if (w->I == QINSTANCE) REMOVE(w);
    return false;
  });
}

// The starts of what QCLEARBUTTON, QCLEAREDIT and QCLEARSCROLL report for a widget they cannot
// remove: one of another level at the head of its list, one of another level further on (each
// followed by the two levels), one not in the list (followed by its address).
struct UnlinkReports {
  const char* at_head;
  const char* further;
  const char* missing;
};
void report_other_level(const char* TEXT, MZINTEGER LEVEL);
void report_not_listed(const char* TEXT, const void* WIDGET);

// Unlinks P, a widget of the current level, from the list at HEAD and hands back the widget
// before it (nil when P was the head); P itself is left to the caller to free. False, reported
// with REPORTS, when P is of another level or not in the list; false unreported when P is nil or
// the list empty.
template <class Widget>
bool unlink_level_widget(Widget*& HEAD, Widget* P, const UnlinkReports& REPORTS, Widget*& BEFORE) {
  BEFORE = nullptr;
  if (!HEAD || !P) return false;
  if (P != HEAD) {
    BEFORE = HEAD;
    while (BEFORE->NEXT && BEFORE->NEXT != P) BEFORE = BEFORE->NEXT;
    if (!BEFORE->NEXT) {
      report_not_listed(REPORTS.missing, P);
      return false;
    }
  }
  if (P->I != QINSTANCE) {
    report_other_level(BEFORE ? REPORTS.further : REPORTS.at_head, P->I);
    return false;
  }
  (BEFORE ? BEFORE->NEXT : HEAD) = P->NEXT;
  return true;
}

// Frees every widget of a list from HEAD on, with the image each one owns; HEAD ends nil.
template <class Widget, class Image>
void free_widget_list(Widget*& HEAD, Image* Widget::*OWNED) {
  walk_widgets(HEAD, [OWNED](Widget* w) {
    delete (w->*OWNED);
    delete w;
    return false;
  });
  HEAD = nullptr;
}

void QMOVEOBJECTS(MZINTEGER MX, MZINTEGER MY);
// Every widget of the current level removed; QKEY5 := 0.
void QCLEAROBJECTS();
// Every widget of every level removed, QINSTANCE unchanged; QKEY5 := 0.
void QCLEARALLOBJECTS();
// 1 when an older widget of the current level had event J: reported and removed. Else 0.
MZINTEGER CHECKFOROBJECT(MZINTEGER J);

// The widget registry: the current modal level and the operations over the button, edit-field
// and scroll-bar lists at once (moving a level, clearing a level or everything, the duplicate check).
#pragma once

#include "mz8suite/mz8types.h"

// The current modal level; widgets answer only at their own level (header buttons at -1 at every one).
extern MZINTEGER QINSTANCE;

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

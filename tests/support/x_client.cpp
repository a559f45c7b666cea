// A small client of an X server for the tests that look at what a player sees there: whether the
// server's core fonts let SDL show a message box, and the Return key pressed in a window found by
// its title.
#include "tests/support/x_client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

// One connection for one question, closed after it.
struct Connection {
  explicit Connection(const std::string& display) : d(XOpenDisplay(display.c_str())) {}
  ~Connection() {
    if (d) XCloseDisplay(d);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Display* d;
};

}  // namespace

bool x_has_box_fonts(const std::string& display) {
  Connection x(display);
  if (!x.d) return false;
  int count = 0;
  // The pattern SDL 2's X11 message box asks for.
  char** names = XListFonts(x.d, "-*-*-medium-r-normal--*-120-*-*-*-*-*-*", 1, &count);
  if (names) XFreeFontNames(names);
  return count > 0;
}

bool x_press_return_in(const std::string& display, const std::string& title) {
  Connection x(display);
  if (!x.d) return false;
  const Window root = DefaultRootWindow(x.d);
  Window root_back = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(x.d, root, &root_back, &parent, &children, &count)) return false;
  bool pressed = false;
  for (unsigned i = 0; i < count; ++i) {
    // The name as its bytes, whatever type SDL gives it (a plain title reads the same in each).
    XTextProperty name{};
    XWindowAttributes a{};
    if (!XGetWMName(x.d, children[i], &name) || !name.value) continue;
    const bool match = name.format == 8 && title == std::string(reinterpret_cast<char*>(name.value), name.nitems);
    XFree(name.value);
    if (!match || !XGetWindowAttributes(x.d, children[i], &a) || a.map_state != IsViewable) continue;
    XEvent e{};
    e.xkey.display = x.d;
    e.xkey.window = children[i];
    e.xkey.root = root;
    e.xkey.time = CurrentTime;
    e.xkey.same_screen = True;
    e.xkey.keycode = XKeysymToKeycode(x.d, XK_Return);
    e.type = KeyPress;
    XSendEvent(x.d, children[i], True, KeyPressMask, &e);
    e.type = KeyRelease;
    XSendEvent(x.d, children[i], True, KeyReleaseMask, &e);
    pressed = true;
  }
  if (children) XFree(children);
  XSync(x.d, False);
  return pressed;
}

// A small client of an X server for the tests that look at what a player sees there: whether the
// server's core fonts let SDL show a message box, what a window found by its title shows, and the
// Return key pressed in it.
#include "tests/support/x_client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <functional>
#include <map>

namespace {

// One connection for one question, closed after it. While it is open an error of the server (a
// window that went between two requests) fails the request it answers, where Xlib's own handler
// would end the test program.
struct Connection {
  explicit Connection(const std::string& display)
      : d(XOpenDisplay(display.c_str())), old_handler(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; })) {}
  ~Connection() {
    if (d) XCloseDisplay(d);
    XSetErrorHandler(old_handler);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Display* d;
  XErrorHandler old_handler;
};

// Calls FOUND with each top-level window on the connection's server that is shown and titled TITLE,
// and its attributes.
void for_each_shown_window(const Connection& x, const std::string& title,
                           const std::function<void(Window, const XWindowAttributes&)>& found) {
  Window root_back = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(x.d, DefaultRootWindow(x.d), &root_back, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) {
    // The name as its bytes, whatever type SDL gives it (a plain title reads the same in each).
    XTextProperty name{};
    XWindowAttributes a{};
    if (!XGetWMName(x.d, children[i], &name) || !name.value) continue;
    const bool match = name.format == 8 && title == std::string(reinterpret_cast<char*>(name.value), name.nitems);
    XFree(name.value);
    if (match && XGetWindowAttributes(x.d, children[i], &a) && a.map_state == IsViewable) found(children[i], a);
  }
  if (children) XFree(children);
}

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

XPicture x_window_picture(const std::string& display, const std::string& title) {
  Connection x(display);
  XPicture out;
  if (!x.d) return out;
  for_each_shown_window(x, title, [&](Window w, const XWindowAttributes& a) {
    if (!out.pixels.empty()) return;
    XImage* image = XGetImage(x.d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (!image) return;
    std::vector<unsigned long> values((size_t)a.width * (size_t)a.height);
    std::map<unsigned long, uint32_t> colours;
    for (int y = 0; y < a.height; ++y)
      for (int x0 = 0; x0 < a.width; ++x0) colours[values[(size_t)y * a.width + x0] = XGetPixel(image, x0, y)] = 0;
    XDestroyImage(image);
    std::vector<XColor> asked;
    for (const auto& [value, colour] : colours) asked.push_back(XColor{value, 0, 0, 0, 0, 0});
    if (!XQueryColors(x.d, a.colormap, asked.data(), (int)asked.size())) return;
    for (const XColor& c : asked) colours[c.pixel] = (uint32_t)(c.red >> 8) << 16 | (uint32_t)(c.green >> 8) << 8 | (c.blue >> 8);
    out.width = a.width;
    out.height = a.height;
    out.pixels.reserve(values.size());
    for (const unsigned long v : values) out.pixels.push_back(colours[v]);
  });
  return out;
}

bool x_press_return_in(const std::string& display, const std::string& title) {
  Connection x(display);
  if (!x.d) return false;
  bool pressed = false;
  for_each_shown_window(x, title, [&](Window w, const XWindowAttributes&) {
    XEvent e{};
    e.xkey.display = x.d;
    e.xkey.window = w;
    e.xkey.root = DefaultRootWindow(x.d);
    e.xkey.time = CurrentTime;
    e.xkey.same_screen = True;
    e.xkey.keycode = XKeysymToKeycode(x.d, XK_Return);
    e.type = KeyPress;
    XSendEvent(x.d, w, True, KeyPressMask, &e);
    e.type = KeyRelease;
    XSendEvent(x.d, w, True, KeyReleaseMask, &e);
    pressed = true;
  });
  XSync(x.d, False);
  return pressed;
}

// The first picture a program shows on an X display, seen from outside (Xlib kept out of the game's names).
#include "bench/x11_first_picture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

double now_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

int ignore_x_error(Display*, XErrorEvent*) { return 0; }

bool window_drawn(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.width < 2 || a.height < 2) return false;
  for (int pass = 0; pass < 2; ++pass) {
    XImage* img = pass == 0 ? XGetImage(d, w, 0, a.height / 2, unsigned(a.width), 1, AllPlanes, ZPixmap)
                            : XGetImage(d, w, a.width / 2, 0, 1, unsigned(a.height), AllPlanes, ZPixmap);
    if (!img) continue;
    bool any = false;
    for (int y = 0; y < img->height && !any; ++y)
      for (int x = 0; x < img->width && !any; ++x) any = (XGetPixel(img, x, y) & 0xFFFFFFu) != 0;
    XDestroyImage(img);
    if (any) return true;
  }
  return false;
}

}  // namespace

double first_picture_ms(const char* display, pid_t pid, double timeout_ms) {
  Display* d = XOpenDisplay(display);
  if (!d) return -1;
  XSetErrorHandler(ignore_x_error);  // a window may go between the query and the read
  const double t0 = now_ms();
  double found = -1;
  while (found < 0 && now_ms() - t0 < timeout_ms) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // it ended before a picture
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n)) {
      for (unsigned i = 0; i < n && found < 0; ++i)
        if (window_drawn(d, kids[i])) found = now_ms();
      if (kids) XFree(kids);
    }
    if (found < 0) usleep(500);
  }
  XCloseDisplay(d);
  return found;
}

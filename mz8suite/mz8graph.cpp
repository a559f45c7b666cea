// mz8graph: the screen image, opened in a listed full-screen mode or in a window, locked for drawing and
// presented once a frame through the display driver.
#include "mz8suite/mz8graph.h"

#include <string>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8win32.h"

TIMAGE* VIDEO123 = nullptr;
MZINTEGER SIZED1 = 0;

namespace {

struct Register {
  Register() { MZ8REGISTER("mz8graph", MZ8VERSION(0, 73, 0)); }
} register_unit;

TVIDEO* open_screen = nullptr;
// Moves on whenever the open screen changes, so that a present can tell that
// the pump it ran closed (or replaced) the screen under it.
unsigned long screen_generation = 0;

void set_open_screen(TVIDEO* v) {
  open_screen = v;
  ++screen_generation;
}

// The driver when one exists; never makes one.
TDIRECTDRAW* driver() { return DXDRAWOPEN() ? DXDRAW() : nullptr; }

MZRESULT unsupported(MZINTEGER xsize, MZINTEGER ysize, MZINTEGER bpp, MZINTEGER flags) {
  if (flags & VIDEO_HALT_ON_ERROR)
    FATALCODE(std::to_string(xsize) + "x" + std::to_string(ysize) + "x" + std::to_string(bpp),
              MZERROR_GRAPH_UNSUPPORTED);
  return MZERROR_GRAPH_UNSUPPORTED;
}

// A screen image with its display open; a failure frees the half-made one.
TVIDEO* make_directx(MZINTEGER xsize, MZINTEGER ysize, MZINTEGER bpp, MZINTEGER flags) {
  auto* v = new TVIDEO_DIRECTX(xsize, ysize);
  try {
    v->CREATE(xsize, ysize, bpp, flags);
  } catch (...) {
    delete v;
    throw;
  }
  return v;
}

}  // namespace

// ------------------------------------------------------------ TVIDEO

TVIDEO::TVIDEO(MZINTEGER XSIZE, MZINTEGER YSIZE) : TIMAGE(XSIZE, YSIZE, TIMAGE::NoPixelMemory{}) {}

TVIDEO::~TVIDEO() {
  MZFREECLASS(CURSOR);
  // However the screen ends (closed, freed at program end, or half made), the
  // unit must not keep pointing at it.
  if (DEFAULTIMAGE == this) DEFAULTIMAGE = nullptr;
  if (open_screen == this) set_open_screen(nullptr);
}

void TVIDEO::CREATE(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER BPP, MZINTEGER VIDFLAGS) {
  DISPLAYTYPE = DISPLAYTYPE_NULL;
  DISPLAYFLAGS = 0;
  KEYFRAMECOUNT = 0;
  CURSOR = nullptr;
  DEFAULTIMAGE = this;
  if (!(VIDFLAGS & VIDEO_BUFFER)) VIDFLAGS &= ~VIDEO_BUFFER_SMART;
  if (VIDFLAGS & VIDEO_BUFFER_SMART) VIDFLAGS &= ~VIDEO_BUFFER_COPY;
  try {
    OPENVIDEO(XSIZE, YSIZE, BPP, VIDFLAGS);
  } catch (const EMZ8EXCEPTION& e) {
    FATALCODE(e.message(), e.MZERRORCODE);
  } catch (...) {
    FATALCODE("Error initialising video", MZERROR_GRAPH_UNKNOWN);
  }
  if (VIDFLAGS & VIDEO_MOUSE_ACTIVE) {
    TMOUSE* m = MOUSE();
    m->RESETMOUSE();
    m->SETBOUNDS(0, 0, MYWIDTH - 1, MYHEIGHT - 1);
    m->WRITEMOUSE(MYWIDTH / 2, MYHEIGHT / 2, 0);
  }
  if (VIDFLAGS & VIDEO_MOUSE_CURSOR) {
    CURSOR = new TVIDEOCURSOR(this);
    CURSOR->MAKEIMAGE();
  }
}

void TVIDEO::FORCEREDRAW() {
  if (DISPLAYFLAGS & VIDEO_BUFFER_SMART) FOOTPRINT(0, 0, MYWIDTH - 1, MYHEIGHT - 1);
}

// ------------------------------------------------------------ TVIDEO_DIRECTX

TVIDEO_DIRECTX::~TVIDEO_DIRECTX() { CLOSEVIDEO(); }

void TVIDEO_DIRECTX::OPENVIDEO(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER BPP, MZINTEGER VIDFLAGS) {
  DISPLAYFLAGS = VIDFLAGS;
  TDIRECTDRAW* dd = DXDRAW();
  if (DISPLAYFLAGS & VIDEO_DIRECTX_WINDOW) {
    if (WINSHELL_DESKTOPDEPTH() < 15) FATALCODE("", MZERROR_GRAPH_NOT8BITWINDOW);
    dd->OPENWINDOWED(XSIZE, YSIZE);
    DISPLAYFLAGS |= VIDEO_BUFFER;
  } else {
    dd->OPENMODE(XSIZE, YSIZE, BPP, (DISPLAYFLAGS & VIDEO_BUFFER) != 0);
  }
  MZINTEGER bpl, bpp;
  uint8_t rp = 0, rs = 0, gp = 0, gs = 0, bp = 0, bs = 0;
  dd->COLOURINFO(bpl, bpp, rp, rs, gp, gs, bp, bs);
  INITFIELDS(XSIZE, YSIZE, bpp, bpl);
  MYPALETTE->SETDIRECTCOLOUR(rp, rs, gp, gs, bp, bs);
  DISPLAYTYPE = DISPLAYTYPE_DIRECTDRAW;
  MYIMAGEFLAGS &= ~IMAGE_LOCKED;
  MYIMAGEFLAGS |= IMAGE_ISVIDEO;
  if (DISPLAYFLAGS & VIDEO_BUFFER_SMART) SETFLAG(IMAGE_FOOTPRINT, true);
  HOOK_MZ8GRAPH_UNLOCK = FORCE_VIDEOUNLOCK;
  HOOK_MZ8GRAPH_UPDATE = VIDEOUPDATE;
  HOOK_MZ8GRAPH_LOCK = FORCE_VIDEOLOCK;
  WINSHELL_ONERROR = CLOSEGRAPHICSDXSTUB;
  WINSHELL_ONALERT = CLOSEGRAPHICSDXSTUB;
  WINSHELL_ONCLOSE = CLOSEGRAPHICSDXSTUB;
}

void TVIDEO_DIRECTX::CLOSEVIDEO() {
  SURFACELOCK(false);
  HOOK_MZ8GRAPH_UNLOCK = nullptr;
  WINSHELL_ONDEACTIVATE = nullptr;
  WINSHELL_ONACTIVATE = nullptr;
  if (TDIRECTDRAW* dd = driver()) dd->CLOSEMODE();
  DXDRAWFINALISE();
}

MZBOOLEAN TVIDEO_DIRECTX::GETDISPLAYLOCK() {
  TDIRECTDRAW* dd = driver();
  return dd && dd->BSURFACELOCKED;
}

void TVIDEO_DIRECTX::LOCK() {
  MYLOCKCOUNT++;
  if (!(MYIMAGEFLAGS & IMAGE_LOCKED)) SURFACELOCK(true);
}

void TVIDEO_DIRECTX::UNLOCK() {
  if (MYLOCKCOUNT > 0) MYLOCKCOUNT--;
  if (MYLOCKCOUNT < 1 && (MYIMAGEFLAGS & IMAGE_LOCKED) && !(DISPLAYFLAGS & VIDEO_KEEP_LOCKED)) SURFACELOCK(false);
}

void TVIDEO_DIRECTX::SURFACELOCK(MZBOOLEAN ISLOCKED) {
  TDIRECTDRAW* dd = driver();
  if (!ISLOCKED) {
    MYIMAGEFLAGS &= ~IMAGE_LOCKED;
    if (dd && dd->BSURFACELOCKED) dd->UNLOCK();
    // The memory never outlives the lock: a flip may have moved the surface.
    if (MEMORY) MEMORY->RESET();
    return;
  }
  if (!dd) return;
  if (!dd->BSURFACELOCKED) {
    dd->LOCK();
    // A surface that could not be locked is not mapped; the next lock tries again.
    if (!dd->BSURFACELOCKED || !dd->DDRAWSURFACEPTR || !dd->HDRAWSURFACE) {
      MEMORY->RESET();
      return;
    }
    if (dd->DDRAWSURFACEPITCH != 0) {
      MYPITCH = dd->DDRAWSURFACEPITCH;
      MYTOTALSIZE = MYPITCH * MYHEIGHT;
    }
    // The image must lie inside the surface, or drawing would leave it.
    const int64_t surface_bytes = int64_t(dd->HDRAWSURFACE->PIXELS.size());
    if (MYTOTALSIZE > surface_bytes || int64_t(MYWIDTH) * MYPIXELSIZE > MYPITCH) {
      dd->UNLOCK();
      MEMORY->RESET();
      return;
    }
    MEMORY->MASSIGN(dd->DDRAWSURFACEPTR, MYTOTALSIZE);
  }
  MYIMAGEFLAGS |= IMAGE_LOCKED;
}

void TVIDEO_DIRECTX::SURFACEFLIP() {
  const MZINTEGER held = MYLOCKCOUNT;
  if (GETDISPLAYLOCK()) SURFACELOCK(false);
  const unsigned long generation = screen_generation;
  WINSHELL_PROCESS();
  // The pump may have closed graphics (the window's close callback): this
  // screen is gone then, and nothing of it may be touched.
  if (generation != screen_generation) return;
  TDIRECTDRAW* dd = driver();
  if (!dd) return;
  const bool wait = !(DISPLAYFLAGS & VIDEO_NOVSYNC);
  if (DISPLAYFLAGS & VIDEO_DIRECTX_WINDOW) {
    dd->FLIP(wait);
    if (DISPLAYFLAGS & VIDEO_BUFFER_SMART) {
      dd->COPYTOWINDOW(FOOTPRINTMEM);
      FOOTPRINTCLEAR();
    } else {
      dd->COPYTOWINDOW(nullptr);
    }
  } else if (DISPLAYFLAGS & VIDEO_BUFFER) {
    dd->FLIP(wait);
    if (DISPLAYFLAGS & VIDEO_BUFFER_COPY) {
      dd->COPYTOBACKBUFF(nullptr);
    } else if ((DISPLAYFLAGS & VIDEO_BUFFER_SMART) && FOOTPRINTMEM && (MYIMAGEFLAGS & IMAGE_FOOTPRINT)) {
      dd->COPYTOBACKBUFF(FOOTPRINTMEM);
      FOOTPRINTCLEAR();
    }
  } else {
    // The picture is drawn straight into the visible surface.
    if (wait) dd->RETRACE();
    dd->present_visible();
  }
  if (DISPLAYFLAGS & VIDEO_MOUSE_ACTIVE) {
    SURFACELOCK(true);
    if (CURSOR) CURSOR->HIDECURSOR();
    SURFACELOCK(false);
  }
  if (held > 0) {
    SURFACELOCK(true);
    MYLOCKCOUNT = held;
  }
}

void TVIDEO_DIRECTX::reattach_after_fill() {
  if (!(MYIMAGEFLAGS & IMAGE_LOCKED)) return;
  TDIRECTDRAW* dd = driver();
  if (dd && dd->BSURFACELOCKED && dd->DDRAWSURFACEPTR) {
    MEMORY->MASSIGN(dd->DDRAWSURFACEPTR, MYTOTALSIZE);
  } else {
    MEMORY->RESET();
    MYIMAGEFLAGS &= ~IMAGE_LOCKED;
  }
}

void TVIDEO_DIRECTX::BAR(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL) {
  VARCLIPREGION(X1, Y1, X2, Y2);
  if (X1 > X2 || Y1 > Y2) return;
  TDIRECTDRAW* dd = driver();
  if (!dd) return;
  dd->FX_BAR(X1, Y1, X2, Y2, MYPALETTE->BITMAPCOLOUR(COL));
  reattach_after_fill();
  FOOTPRINT(X1, Y1, X2, Y2);
}

void TVIDEO_DIRECTX::CLS(TCOLOUR COL) {
  TDIRECTDRAW* dd = driver();
  if (!dd) return;
  dd->FX_BAR(0, 0, MYWIDTH - 1, MYHEIGHT - 1, MYPALETTE->BITMAPCOLOUR(COL));
  reattach_after_fill();
  FOOTPRINT(0, 0, MYWIDTH - 1, MYHEIGHT - 1);
}

// ------------------------------------------------------------ unit procedures

MZRESULT OPENGRAPHICS(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER BPP, MZINTEGER FLAGS) {
  if (open_screen) CLOSEGRAPHICS();
  if (BPP == 0) {
    // A window's surfaces have one depth whatever the desktop's (a desktop
    // below 15 bits is refused when the window opens); full screen takes the
    // desktop's depth, at least 16.
    if (FLAGS & VIDEO_DIRECTX_WINDOW) {
      BPP = DDRAW_WINDOWED_DEPTH;
    } else {
      BPP = WINSHELL_DESKTOPDEPTH();
      if (BPP < 15) BPP = 16;
    }
  }
  TVIDEO* v = nullptr;
  if (FLAGS & VIDEO_DIRECTX_WINDOW) {
    v = make_directx(XSIZE, YSIZE, BPP, FLAGS);
  } else {
    PVIDEOMODE mode = VIDEOMODELIST()->MODEAVAIL(XSIZE, YSIZE, BPP);
    if (!mode && (FLAGS & VIDEO_DEPTH_ALLOW)) mode = VIDEOMODELIST()->MODEAVAIL(XSIZE, YSIZE, 0);
    if (!mode) return unsupported(XSIZE, YSIZE, BPP, FLAGS);
    if (mode->DISPLAYTYPE == DISPLAYTYPE_DIRECTDRAW) v = make_directx(mode->WIDTH, mode->HEIGHT, mode->DEPTH, FLAGS);
  }
  if (!v) return unsupported(XSIZE, YSIZE, BPP, FLAGS);
  set_open_screen(v);
  MZ8AUTOTERMINATE(v);
  if (!(FLAGS & VIDEO_DEPTH_ALLOW) && v->MYDEPTH != BPP) {
    const MZINTEGER depth = v->MYDEPTH;
    // A screen of a depth that was not allowed is not left open.
    CLOSEGRAPHICS();
    FATAL("bpp<>video.depth\nbpp = " + std::to_string(BPP) + "\nvideo.depth = " + std::to_string(depth));
  }
  RESX2 = XSIZE;
  RESY2 = YSIZE;
  SIZED1 = 0;
  if (v->CURSOR) {
    auto* blank = new TIMAGE(1, 1);
    const TCOLOUR black = v->RGB(0, 0, 0);
    blank->PUTPIXEL(0, 0, black);
    blank->TRANSPARENT = black;
    blank->SETFLAG(IMAGE_TRANSPARENT, true);
    MPT2IMAGE = blank;
    v->CURSOR->SETIMAGE(blank);
  }
  return MZ_OK;
}

MZRESULT CLOSEGRAPHICS() {
  if (TVIDEO* v = open_screen) {
    MZ8STOPTERMINATE(v);
    if (DEFAULTIMAGE == v) DEFAULTIMAGE = nullptr;
    set_open_screen(nullptr);
    delete v;
  }
  return MZ_OK;
}

TVIDEO* VIDEO() {
  if (!open_screen) FATALCODE("", MZERROR_GRAPH_NOTOPEN);
  return open_screen;
}

MZBOOLEAN VIDEOACTIVE() { return open_screen != nullptr; }

void VIDEOLOCK() {
  if (open_screen) open_screen->LOCK();
}

void VIDEOUNLOCK() {
  if (open_screen) open_screen->UNLOCK();
}

void VIDEOUPDATE() {
  if (open_screen) open_screen->SURFACEFLIP();
}

void VIDEOFORCE() {
  if (open_screen) open_screen->FORCEREDRAW();
}

TCOLOUR VIDEORGB(uint8_t R, uint8_t G, uint8_t B) {
  if (open_screen) return open_screen->RGB(R, G, B);
  return GETRGB888(R, G, B);
}

void FORCE_VIDEOLOCK() {
  if (open_screen) open_screen->SURFACELOCK(true);
}

void FORCE_VIDEOUNLOCK() {
  if (open_screen) open_screen->SURFACELOCK(false);
}

void CLOSEGRAPHICSDXSTUB() { CLOSEGRAPHICS(); }

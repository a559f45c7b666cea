// mz8_ddrw: the display driver. Surfaces live in memory in the display's format; the visible one is
// shown through the platform's present (converted to 32 bits when the mode is shallower). A window's
// visible surface is the platform's window itself: the off-screen surface is presented straight.
#include "mz8suite/features/mz8_ddrw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8maths.h"
#include "mz8suite/mz8win32.h"
#include "platform/platform.h"

namespace {

struct Register {
  Register() { MZ8REGISTER("mz8_ddrw", MZ8VERSION(0, 73, 0)); }
} register_unit;

TDIRECTDRAW* instance = nullptr;

bool record_blits = false;
std::vector<DdrawBlit> blit_log;

// The 32-bit picture a shallower visible surface is converted into.
std::vector<uint32_t> staging;

void log_blit(bool to_window, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (record_blits) blit_log.push_back(DdrawBlit{to_window, x1, y1, x2, y2});
}

bool depth_supported(MZINTEGER bpp) { return bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

// A surface of W x H at BPP with zeroed pixels (none with WITH_PIXELS false:
// the surface that stands for the window); nil when the sizes are out of range
// or the memory cannot be had. Rows are aligned to 4 bytes.
TDDSURFACE* make_surface(MZINTEGER w, MZINTEGER h, MZINTEGER bpp, uint32_t caps, bool with_pixels = true) {
  if (w <= 0 || h <= 0 || w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE || !depth_supported(bpp)) return nullptr;
  auto* s = new (std::nothrow) TDDSURFACE();
  if (!s) return nullptr;
  s->WIDTH = w;
  s->HEIGHT = h;
  s->BPP = bpp;
  s->PITCH = ((w * (bpp / 8)) + 3) & ~3;
  s->CAPS = caps;
  try {
    if (with_pixels) s->PIXELS.resize(size_t(s->PITCH) * size_t(h));  // zero, untouched
  } catch (const std::bad_alloc&) {
    delete s;
    return nullptr;
  }
  return s;
}

// Releases a surface and the back buffer attached to it.
void release_surface(TDDSURFACE*& s) {
  if (!s) return;
  delete s->ATTACHED;
  delete s;
  s = nullptr;
}

// Brings a lost surface back (and the rest of its flipping chain); the
// contents are undefined afterwards: here, black.
void restore_surface(TDDSURFACE* s) {
  for (TDDSURFACE* p = s; p; p = p->ATTACHED) {
    if (p->LOST) std::fill(p->PIXELS.begin(), p->PIXELS.end(), 0);
    p->LOST = false;
  }
}

TDDSURFACEDESC describe_surface(const TDDSURFACE& s) {
  TDDSURFACEDESC d;
  d.DWFLAGS = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  d.WIDTH = s.WIDTH;
  d.HEIGHT = s.HEIGHT;
  d.PITCH = s.PITCH;
  d.CAPS = s.CAPS;
  d.RGBBITCOUNT = s.BPP;
  if (s.BPP == 8) {
    d.PFFLAGS = 0x20;  // palette indexed
  } else if (s.BPP == 16) {
    d.PFFLAGS = DDPF_RGB;
    d.RMASK = 0xF800;
    d.GMASK = 0x07E0;
    d.BMASK = 0x001F;
  } else {
    d.PFFLAGS = DDPF_RGB;
    d.RMASK = 0xFF0000;
    d.GMASK = 0x00FF00;
    d.BMASK = 0x0000FF;
  }
  return d;
}

// Copies the rectangle (x1, y1) to (x2, y2) inclusive of SRC onto DEST at (dx, dy), clipped to both.
void copy_rect(const TDDSURFACE& src, TDDSURFACE& dest, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
               int64_t dx, int64_t dy) {
  if (src.BPP != dest.BPP) return;
  if (x1 < 0) { dx -= x1; x1 = 0; }
  if (y1 < 0) { dy -= y1; y1 = 0; }
  if (dx < 0) { x1 -= dx; dx = 0; }
  if (dy < 0) { y1 -= dy; dy = 0; }
  x2 = std::min<int64_t>({x2, src.WIDTH - 1, x1 + (dest.WIDTH - 1 - dx)});
  y2 = std::min<int64_t>({y2, src.HEIGHT - 1, y1 + (dest.HEIGHT - 1 - dy)});
  if (x1 > x2 || y1 > y2) return;
  const int64_t bytes = src.BPP / 8, n = (x2 - x1 + 1) * bytes;
  for (int64_t y = y1; y <= y2; y++)
    std::memcpy(dest.PIXELS.data() + (dy + y - y1) * dest.PITCH + dx * bytes,
                src.PIXELS.data() + y * src.PITCH + x1 * bytes, size_t(n));
}

// The runs of a footprint: consecutive dirty rows with the same span, walked
// over at most MAXROWS rows. Each run goes to EMIT(y, z, x1, x2).
template <class Emit>
void walk_footprint(TMEMORY* footprint, MZINTEGER maxrows, Emit emit) {
  if (!footprint || !footprint->GETDIRECTPTR()) return;
  const auto* rows = reinterpret_cast<const TFOOTPRINTROW*>(footprint->GETDIRECTPTR());
  const MZINTEGER n = std::min<MZINTEGER>(maxrows, footprint->MYSIZE / MZINTEGER(sizeof(TFOOTPRINTROW)));
  MZINTEGER y = 0;
  while (y < n) {
    const int32_t x1 = rows[y].X1, x2 = rows[y].X2;
    if (x2 < x1) {
      y++;
      continue;
    }
    MZINTEGER z = y;
    while (z + 1 < n && rows[z + 1].X1 == x1 && rows[z + 1].X2 == x2) z++;
    emit(y, z, x1, x2);
    y = z + 1;
  }
}

// 5-6-5 to X8R8G8B8, each channel widened by repeating its top bits below it;
// sixteen pixels at a time.
uint32_t widen565(uint32_t v) {
  const uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
  return ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
}

void widen565_row(const uint8_t* src, uint32_t* out, MZINTEGER n) {
  using U16x16 = uint16_t __attribute__((vector_size(32)));
  using U32x16 = uint32_t __attribute__((vector_size(64)));
  MZINTEGER x = 0;
  for (; x + 16 <= n; x += 16) {
    U16x16 v;
    std::memcpy(&v, src + 2 * x, sizeof v);
    const U16x16 r = v >> 11, g = (v >> 5) & 63, b = v & 31;
    const U32x16 r8 = __builtin_convertvector((r << 3) | (r >> 2), U32x16);
    const U32x16 g8 = __builtin_convertvector((g << 2) | (g >> 4), U32x16);
    const U32x16 b8 = __builtin_convertvector((b << 3) | (b >> 2), U32x16);
    const U32x16 px = r8 << 16 | g8 << 8 | b8;
    std::memcpy(out + x, &px, sizeof px);
  }
  for (; x < n; x++) out[x] = widen565(uint32_t(src[2 * x]) | uint32_t(src[2 * x + 1]) << 8);
}

// Converts rows of a shallower surface to X8R8G8B8.
class RowConverter {
 public:
  RowConverter(MZINTEGER bpp, const TDDPALETTE& palette) : bpp_(bpp) {
    if (bpp == 8)
      for (int i = 0; i < 256; i++)
        lut_[i] = uint32_t(palette.ENTRIES[i].RED) << 16 | uint32_t(palette.ENTRIES[i].GREEN) << 8 |
                  palette.ENTRIES[i].BLUE;
  }
  void operator()(const uint8_t* src, uint32_t* out, MZINTEGER n) const {
    if (bpp_ == 16) {
      widen565_row(src, out, n);
    } else if (bpp_ == 24) {
      for (MZINTEGER x = 0; x < n; x++)
        out[x] = uint32_t(src[3 * x + 2]) << 16 | uint32_t(src[3 * x + 1]) << 8 | src[3 * x];
    } else {
      for (MZINTEGER x = 0; x < n; x++) out[x] = lut_[src[x]];
    }
  }

 private:
  MZINTEGER bpp_;
  uint32_t lut_[256] = {};
};

std::string hex8(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", v);
  return buf;
}

MZSTRING result_text(MZRESULT hret) {
  switch (hret) {
    case DD_OK: return "The request completed successfully";
    case DDERR_WASSTILLDRAWING: return "The surface is still busy with an earlier copy";
    case DDERR_SURFACELOST: return "The surface memory was lost and must be restored";
    case DDERR_NOEXCLUSIVEMODE: return "The operation needs the full-screen cooperative level";
    case DDERR_INVALIDMODE: return "The display mode is not supported";
    case DDERR_INVALIDPARAMS: return "One or more parameters are not valid";
    case DDERR_OUTOFMEMORY: return "Not enough memory for the surface";
    case DDERR_NOTINITIALIZED: return "The display is not initialised";
    default: return "Unknown display error";
  }
}

}  // namespace

// ------------------------------------------------------------ creation

void build_palette_332(TDDPALETTE& palette) {
  for (int i = 0; i < 256; i++) {
    const int r = (i >> 5) & 7, g = (i >> 2) & 7, b = i & 3;
    palette.ENTRIES[i].RED = uint8_t((r * 32) | (r * 4) | (r / 2));
    palette.ENTRIES[i].GREEN = uint8_t((g * 32) | (g * 4) | g);
    palette.ENTRIES[i].BLUE = uint8_t(b * 85);
    palette.ENTRIES[i].FLAGS = 0;
  }
}

TDIRECTDRAW::TDIRECTDRAW() { INITIALISE(); }

TDIRECTDRAW::~TDIRECTDRAW() {
  FINALISE();
  if (instance == this) instance = nullptr;
}

void TDIRECTDRAW::INITIALISE() {
  if (!HDIRECTDRAW) HDIRECTDRAW = new TDDOBJECT();
  HDDBLTFX = TDDBLTFX{};
  BINITIALISED = true;
}

void TDIRECTDRAW::FINALISE() {
  if (!BINITIALISED) return;
  if (BGRAPHICMODE) CLOSEMODE();
  if (HDIRECTDRAW) HDIRECTDRAW->COOPLEVEL = DDSCL_NORMAL;
  delete HDIRECTDRAW;
  HDIRECTDRAW = nullptr;
  BINITIALISED = false;
}

void TDIRECTDRAW::ERROR(const MZSTRING& TXT, MZRESULT HRET) {
  std::string msg = TXT.str() + "\nCode: $" + hex8(uint32_t(HRET)) + " - " + result_text(HRET).str();
  FATALCODE(MZSTRING(msg), HRET);
}

// ------------------------------------------------------------ opening and closing

void TDIRECTDRAW::OPENMODE(MZINTEGER XRES, MZINTEGER YRES, MZINTEGER BPP, MZBOOLEAN DBLBUF) {
  if (!BINITIALISED) INITIALISE();
  if (BGRAPHICMODE) CLOSEMODE();
  WINSHELL_ACCESS_FULLSCREEN();
  MODEWIDTH = XRES;
  MODEHEIGHT = YRES;
  MODEBPP = BPP;
  MODEBUFFER = DBLBUF;
  MODEFULLSCREEN = true;
  WINSHELL_PROCESS();

  if (WINSHELLHANDLE == 0 || !platform::window_exists())
    ERROR("SetCooperativeLevel Failed. \nDirectDraw: $" + hex8(uint32_t(reinterpret_cast<uintptr_t>(HDIRECTDRAW))) +
              ", winshellhandle: $" + hex8(uint32_t(WINSHELLHANDLE)),
          DDERR_INVALIDPARAMS);
  HDIRECTDRAW->COOPLEVEL = DDSCL_EXCLUSIVE_FULLSCREEN;
  HDIRECTDRAW->HWND = WINSHELLHANDLE;

  // The desktop keeps its own mode: the platform shows the picture scaled over
  // the whole desktop. The mode itself must be one the surfaces can hold.
  if (XRES <= 0 || YRES <= 0 || XRES > IMAGE_MAX_SIDE || YRES > IMAGE_MAX_SIDE || !depth_supported(BPP))
    ERROR("SetDisplayMode(" + std::to_string(XRES) + "x" + std::to_string(YRES) + "x" + std::to_string(BPP) +
              ") Failed",
          DDERR_INVALIDMODE);
  HDIRECTDRAW->MODEW = XRES;
  HDIRECTDRAW->MODEH = YRES;
  HDIRECTDRAW->MODEBPP = BPP;

  HDDCAPS = TDDCAPS{};

  HPRIMARYSURFACE = make_surface(XRES, YRES, BPP,
                                 DBLBUF ? DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX
                                        : DDSCAPS_PRIMARYSURFACE);
  if (!HPRIMARYSURFACE) ERROR("CreateSurface Failed", DDERR_OUTOFMEMORY);
  if (DBLBUF) {
    HPRIMARYSURFACE->ATTACHED = make_surface(XRES, YRES, BPP, DDSCAPS_BACKBUFFER);
    if (!HPRIMARYSURFACE->ATTACHED) {
      release_surface(HPRIMARYSURFACE);
      ERROR("GetAttachedSurface Failed", DDERR_OUTOFMEMORY);
    }
    HBACKSURFACE = HPRIMARYSURFACE->ATTACHED;
    HDRAWSURFACE = HBACKSURFACE;
  } else {
    HBACKSURFACE = nullptr;
    HDRAWSURFACE = HPRIMARYSURFACE;
  }
  if (MODEBPP == 8) {
    HPALETTE = new TDDPALETTE();
    build_palette_332(*HPALETTE);
  } else {
    HPALETTE = nullptr;
  }
  BGRAPHICMODE = true;
  BSURFACELOCKED = false;
  WINSHELL_IDLE(500);
}

void TDIRECTDRAW::OPENWINDOWED(MZINTEGER XRES, MZINTEGER YRES) {
  if (!BINITIALISED) INITIALISE();
  if (BGRAPHICMODE) CLOSEMODE();
  WINSHELL_ACCESS_WINDOW(XRES, YRES);
  // The off-screen surface is desktop-sized, but never smaller than the
  // window: the screen image uses its top-left XRES x YRES pixels.
  const platform::DisplayMode desktop = platform::desktop_mode();
  MODEWIDTH = std::max(desktop.width, XRES);
  MODEHEIGHT = std::max(desktop.height, YRES);
  MODEBPP = 0;
  MODEBUFFER = true;
  MODEFULLSCREEN = false;

  if (WINSHELLHANDLE == 0 || !platform::window_exists()) ERROR("SetCooperativeLevel Failed", DDERR_INVALIDPARAMS);
  HDIRECTDRAW->COOPLEVEL = DDSCL_NORMAL;
  HDIRECTDRAW->HWND = WINSHELLHANDLE;
  HDDCAPS = TDDCAPS{};

  // The visible surface is the window's client area; its pixels are the
  // platform's window, so it holds none of its own.
  HPRIMARYSURFACE = make_surface(XRES, YRES, DDRAW_WINDOWED_DEPTH, DDSCAPS_PRIMARYSURFACE, false);
  if (!HPRIMARYSURFACE) ERROR("Failed to create primary Windowededed surface.", DDERR_OUTOFMEMORY);

  MZINTEGER bpl, bpp;
  uint8_t rp, rs, gp, gs, bp, bs;
  COLOURINFO(bpl, bpp, rp, rs, gp, gs, bp, bs);
  MODEBPP = bpp;
  if (MODEBPP < 9) {
    release_surface(HPRIMARYSURFACE);
    FATAL("DirectDraw Windowed mode requires a High-Colour (or better) desktop\nCurrent bit-depth: " +
          std::to_string(MODEBPP) + ", required: 16");
  }
  HBACKSURFACE = make_surface(MODEWIDTH, MODEHEIGHT, MODEBPP, DDSCAPS_OFFSCREENPLAIN);
  if (!HBACKSURFACE) {
    release_surface(HPRIMARYSURFACE);
    ERROR("Failed to create back buffer Windowed surface", DDERR_OUTOFMEMORY);
  }
  HCLIPPER = new TDDCLIPPER();
  HCLIPPER->HWND = WINSHELLHANDLE;
  HCLIPPER->WIDTH = XRES;
  HCLIPPER->HEIGHT = YRES;
  HDRAWSURFACE = HBACKSURFACE;
  HPALETTE = nullptr;
  // The new back buffer is black already: filling it would make all of a desktop-sized
  // buffer resident where the program draws only its own picture.
  BGRAPHICMODE = true;
  BSURFACELOCKED = false;
}

void TDIRECTDRAW::CLOSEMODE() {
  if (!BGRAPHICMODE) return;
  UNLOCK();
  if (HPRIMARYSURFACE) {
    // A full-screen back buffer belongs to the flipping chain and goes with it.
    if (!MODEFULLSCREEN && HBACKSURFACE) delete HBACKSURFACE;
    release_surface(HPRIMARYSURFACE);
    HDRAWSURFACE = nullptr;
  }
  HBACKSURFACE = nullptr;
  delete HPALETTE;
  HPALETTE = nullptr;
  delete HCLIPPER;
  HCLIPPER = nullptr;
  std::vector<uint32_t>().swap(staging);
  BGRAPHICMODE = false;
}

// ------------------------------------------------------------ present

void TDIRECTDRAW::present_visible(MZINTEGER FIRST, MZINTEGER LAST) {
  const TDDSURFACE* visible = HPRIMARYSURFACE;
  if (!visible || visible->LOST) return;
  // A window shows the top-left of the off-screen surface: the platform's
  // window holds the picture, so it is handed over with no copy of our own.
  const TDDSURFACE* src = MODEFULLSCREEN ? visible : HBACKSURFACE;
  if (!src || src->LOST) return;
  const MZINTEGER w = std::min(visible->WIDTH, src->WIDTH), h = std::min(visible->HEIGHT, src->HEIGHT);
  if (FIRST < 0 || LAST < FIRST || LAST >= h) {
    FIRST = 0;
    LAST = h - 1;
  }
  if (src->BPP == 32) {
    platform::present(reinterpret_cast<const uint32_t*>(src->PIXELS.data()), w, h, src->PITCH, FIRST, LAST);
    return;
  }
  staging.resize(size_t(w) * size_t(h));
  TDDPALETTE palette;
  if (src->BPP == 8) {
    if (HPALETTE)
      palette = *HPALETTE;
    else
      build_palette_332(palette);
  }
  const RowConverter convert(src->BPP, palette);
  for (MZINTEGER y = FIRST; y <= LAST; y++)
    convert(src->PIXELS.data() + size_t(y) * size_t(src->PITCH), staging.data() + size_t(y) * size_t(w), w);
  platform::present(staging.data(), w, h, w * 4, FIRST, LAST);
}

void TDIRECTDRAW::FLIP(MZBOOLEAN WAIT_RETRACE) {
  if (!BGRAPHICMODE || !MODEBUFFER) return;
  if (BSURFACELOCKED) UNLOCK();
  if (!MODEFULLSCREEN) {
    if (WAIT_RETRACE) platform::wait_vblank();
    return;
  }
  TDDSURFACE* front = HPRIMARYSURFACE;
  TDDSURFACE* back = front ? front->ATTACHED : nullptr;
  if (!front || !back) return;
  if (WAIT_RETRACE) platform::wait_vblank();
  if (front->LOST || back->LOST) {
    // The flip fails on a lost chain: restore it and drop this frame.
    restore_surface(front);
    return;
  }
  std::swap(front->PIXELS, back->PIXELS);
  present_visible();
}

void TDIRECTDRAW::COPYTOWINDOW(TMEMORY* FOOTPRINT) {
  if (!BGRAPHICMODE || MODEFULLSCREEN || !HPRIMARYSURFACE || !HBACKSURFACE) return;
  TDDSURFACE& front = *HPRIMARYSURFACE;
  TDDSURFACE& back = *HBACKSURFACE;
  if (!FOOTPRINT) {
    if (front.LOST || back.LOST) {
      restore_surface(&front);
      restore_surface(&back);
    }
    log_blit(true, 0, 0, MODEWIDTH, MODEHEIGHT);
    present_visible();
    return;
  }
  // The platform takes whole rows: the window gets the rows from the first
  // changed one to the last, and keeps the others as they were.
  const MZINTEGER width = std::min(front.WIDTH, back.WIDTH);
  MZINTEGER first = -1, last = -1;
  walk_footprint(FOOTPRINT, std::min(MODEHEIGHT, front.HEIGHT), [&](MZINTEGER y, MZINTEGER z, int32_t x1, int32_t x2) {
    log_blit(true, x1, y, x2 + 1, z + 1);
    if (front.LOST || back.LOST) ERROR("tdirectdraw.copytowindow DDERR_SURFACELOST", DDERR_SURFACELOST);
    if (x2 < 0 || x1 >= width) return;  // a span wholly beside the window
    if (first < 0) first = y;
    last = z;
  });
  // An unchanged screen changes nothing, but a frame is still shown so that
  // the platform's frame clock moves on.
  if (first < 0) first = last = 0;
  present_visible(first, last);
}

void TDIRECTDRAW::COPYTOBACKBUFF(TMEMORY* FOOTPRINT) {
  if (!BGRAPHICMODE || !HPRIMARYSURFACE || !HBACKSURFACE) return;
  if (!FOOTPRINT)
    FASTBLIT(0, 0, MODEWIDTH - 1, MODEHEIGHT - 1, 0, 0, HPRIMARYSURFACE, HBACKSURFACE);
  else
    FOOTPRINTBLIT(FOOTPRINT, HPRIMARYSURFACE, HBACKSURFACE);
}

void TDIRECTDRAW::FOOTPRINTBLIT(TMEMORY* FOOTPRINT, TDDSURFACE* SRC, TDDSURFACE* DEST) {
  walk_footprint(FOOTPRINT, MODEHEIGHT, [&](MZINTEGER y, MZINTEGER z, int32_t x1, int32_t x2) {
    FASTBLIT(x1, y, x2, z, x1, y, SRC, DEST);
  });
}

void TDIRECTDRAW::FASTBLIT(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, MZINTEGER DX, MZINTEGER DY,
                           TDDSURFACE* SRC, TDDSURFACE* DEST) {
  if (!SRC || !DEST) return;
  log_blit(false, X1, Y1, X2 + 1, Y2 + 1);
  // A copy from or to a lost surface does nothing; its result is not checked.
  if (SRC->LOST || DEST->LOST) return;
  copy_rect(*SRC, *DEST, X1, Y1, X2, Y2, DX, DY);
}

void TDIRECTDRAW::RETRACE() { platform::wait_vblank(); }

// ------------------------------------------------------------ locking and fills

void TDIRECTDRAW::LOCK() {
  if (!BGRAPHICMODE || BSURFACELOCKED || !HDRAWSURFACE) return;
  if (HPRIMARYSURFACE && HPRIMARYSURFACE->LOST) restore_surface(HPRIMARYSURFACE);
  // A lost drawing surface cannot be locked: no address is handed out, and the
  // next lock tries again.
  if (HDRAWSURFACE->LOST) return;
  HDRAWSURFACE->LOCKED = true;
  BSURFACELOCKED = true;
  DDRAWSURFACEPTR = HDRAWSURFACE->PIXELS.data();
  DDRAWSURFACEPITCH = HDRAWSURFACE->PITCH;
}

void TDIRECTDRAW::UNLOCK() {
  if (!BGRAPHICMODE || !BSURFACELOCKED) return;
  if (HDRAWSURFACE) HDRAWSURFACE->LOCKED = false;
  BSURFACELOCKED = false;
  DDRAWSURFACEPTR = nullptr;
}

void TDIRECTDRAW::COLOURINFO(MZINTEGER& BPL, MZINTEGER& BPP, uint8_t& RP, uint8_t& RS, uint8_t& GP, uint8_t& GS,
                             uint8_t& BP, uint8_t& BS) {
  BPL = 0;
  BPP = 0;
  if (!HPRIMARYSURFACE) ERROR("GetSurfaceDesc Failed", DDERR_NOTINITIALIZED);
  const TDDSURFACEDESC d = describe_surface(*HPRIMARYSURFACE);
  if (d.DWFLAGS & DDSD_PITCH) {
    BPL = d.PITCH;
    DDRAWSURFACEPITCH = BPL;
  }
  if (MODEBPP == 8) {
    BPP = 8;
    RP = 5;
    RS = 3;
    GP = 2;
    GS = 3;
    BP = 0;
    BS = 2;
  } else if ((d.PFFLAGS & DDPF_RGB) && d.RGBBITCOUNT >= 8) {
    RP = uint8_t(FIRSTSETBIT(d.RMASK));
    RS = uint8_t(LASTSETBIT(d.RMASK) - FIRSTSETBIT(d.RMASK));
    GP = uint8_t(FIRSTSETBIT(d.GMASK));
    GS = uint8_t(LASTSETBIT(d.GMASK) - FIRSTSETBIT(d.GMASK));
    BP = uint8_t(FIRSTSETBIT(d.BMASK));
    BS = uint8_t(LASTSETBIT(d.BMASK) - FIRSTSETBIT(d.BMASK));
    BPP = d.RGBBITCOUNT;
  }
}

void TDIRECTDRAW::FX_BAR(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, MZUINT32 COL) {
  if (X1 > X2 || Y1 > Y2 || !HDRAWSURFACE) return;
  HDDBLTFX.DWFILLCOLOR = COL;
  const bool was_locked = BSURFACELOCKED;
  if (was_locked) UNLOCK();
  TDDSURFACE& s = *HDRAWSURFACE;
  const int64_t x1 = std::max<int64_t>(X1, 0), y1 = std::max<int64_t>(Y1, 0);
  const int64_t x2 = std::min<int64_t>(X2, s.WIDTH - 1), y2 = std::min<int64_t>(Y2, s.HEIGHT - 1);
  if (!s.LOST && x1 <= x2 && y1 <= y2) {
    const MZINTEGER bytes = s.BPP / 8;
    for (int64_t y = y1; y <= y2; y++) {
      uint8_t* p = s.PIXELS.data() + y * s.PITCH + x1 * bytes;
      if (bytes == 4 && (reinterpret_cast<uintptr_t>(p) & 3) == 0) {
        std::fill_n(reinterpret_cast<uint32_t*>(p), size_t(x2 - x1 + 1), COL);
        continue;
      }
      for (int64_t x = x1; x <= x2; x++, p += bytes) TIMAGE::store_pixel(p, bytes, COL);
    }
  }
  if (was_locked) LOCK();
}

TDDSURFACE* TDIRECTDRAW::CREATESURFACE(MZINTEGER WIDTH, MZINTEGER HEIGHT) {
  return make_surface(WIDTH, HEIGHT, MODEBPP > 0 ? MODEBPP : 32,
                      DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
}

// ------------------------------------------------------------ modes

MZINTEGER ENUMMODECALLBACK(const TDDSURFACEDESC& DESC, MZENUMPROCEDURE CONTEXT) {
  const uint32_t needed = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  if ((DESC.DWFLAGS & needed) == needed && CONTEXT) {
    auto* mode = new TVIDEOMODE();
    mode->WIDTH = DESC.WIDTH;
    mode->HEIGHT = DESC.HEIGHT;
    mode->DEPTH = DESC.RGBBITCOUNT;
    mode->DISPLAYTYPE = DISPLAYTYPE_DIRECTDRAW;
    mode->DISPLAYCONTEXT = 0;
    CONTEXT(mode);
  }
  return DDENUMRET_OK;
}

void TDIRECTDRAW::SCANMODES(MZENUMPROCEDURE CALLBACK) {
  if (!BINITIALISED) INITIALISE();
  std::vector<platform::DisplayMode> modes = platform::display_modes();
  // Full screen is the desktop showing the picture scaled, so the game's
  // 640 x 480 can be shown on any display: a list without that size (a
  // desktop that offers no such mode of its own) gets it at 32 bits.
  const bool has_game_size = std::any_of(modes.begin(), modes.end(), [](const platform::DisplayMode& m) {
    return m.width == 640 && m.height == 480;
  });
  if (!has_game_size) modes.push_back(platform::DisplayMode{640, 480, 32, 60});
  for (const platform::DisplayMode& m : modes) {
    TDDSURFACEDESC d;
    // A mode the platform reports without a size or depth is not complete.
    if (m.width > 0 && m.height > 0 && m.bpp > 0) {
      d.DWFLAGS = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
      d.WIDTH = m.width;
      d.HEIGHT = m.height;
      d.RGBBITCOUNT = m.bpp;
      d.PITCH = m.width * ((m.bpp + 7) / 8);
      d.PFFLAGS = DDPF_RGB;
    }
    if (ENUMMODECALLBACK(d, CALLBACK) != DDENUMRET_OK) break;
  }
}

// ------------------------------------------------------------ the singleton

TDIRECTDRAW* DXDRAW() {
  if (!instance) {
    instance = new TDIRECTDRAW();
    MZ8AUTOTERMINATE(instance);
  }
  return instance;
}

void DXDRAWFINALISE() {
  if (!instance) return;
  TDIRECTDRAW* d = instance;
  d->FINALISE();
  instance = nullptr;
  delete d;
}

MZBOOLEAN DXDRAWOPEN() { return instance != nullptr; }

// ------------------------------------------------------------ test seams

const std::vector<DdrawBlit>& ddraw_blit_log() { return blit_log; }
void ddraw_clear_blit_log() { blit_log.clear(); }
void ddraw_record_blits(bool on) {
  record_blits = on;
  blit_log.clear();
}

void ddraw_lose_surfaces() {
  if (!instance) return;
  for (TDDSURFACE* s : {instance->HPRIMARYSURFACE, instance->HBACKSURFACE})
    if (s) s->LOST = true;
}

void mz8_ddrw_reset() {
  DXDRAWFINALISE();
  record_blits = false;
  blit_log.clear();
  std::vector<uint32_t>().swap(staging);
}

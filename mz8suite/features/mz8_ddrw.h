// Display driver: the screen's surfaces, present, vertical-blank waits, lost surfaces and the mode
// enumeration, shown through the platform's present of a 32-bit picture.
#pragma once

#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "platform/platform.h"

#include "mz8suite/mz8mem.h"
#include "mz8suite/mz8suite.h"

// ------------------------------------------------------------ result codes and constants

constexpr MZRESULT DD_OK = 0;
constexpr MZRESULT DDERR_WASSTILLDRAWING = static_cast<MZRESULT>(0x8876021Cu);
constexpr MZRESULT DDERR_SURFACELOST = static_cast<MZRESULT>(0x887601C2u);
constexpr MZRESULT DDERR_NOEXCLUSIVEMODE = static_cast<MZRESULT>(0x887600E1u);
constexpr MZRESULT DDERR_INVALIDMODE = static_cast<MZRESULT>(0x88760078u);
constexpr MZRESULT DDERR_INVALIDPARAMS = static_cast<MZRESULT>(0x80070057u);
constexpr MZRESULT DDERR_OUTOFMEMORY = static_cast<MZRESULT>(0x8007000Eu);
constexpr MZRESULT DDERR_NOTINITIALIZED = static_cast<MZRESULT>(0x800401F0u);
constexpr MZRESULT DDERR_GENERIC = static_cast<MZRESULT>(0x80004005u);

constexpr MZINTEGER DDSCL_NORMAL = 8;
constexpr MZINTEGER DDSCL_EXCLUSIVE_FULLSCREEN = 0x11;

constexpr uint32_t DDSD_CAPS = 1;
constexpr uint32_t DDSD_HEIGHT = 2;
constexpr uint32_t DDSD_WIDTH = 4;
constexpr uint32_t DDSD_PITCH = 8;
constexpr uint32_t DDSD_BACKBUFFERCOUNT = 0x20;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDPF_RGB = 0x40;

constexpr uint32_t DDSCAPS_BACKBUFFER = 4;
constexpr uint32_t DDSCAPS_COMPLEX = 8;
constexpr uint32_t DDSCAPS_FLIP = 0x10;
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;

constexpr MZINTEGER DDFLIP_NOVSYNC = 8;
constexpr MZINTEGER DDWAITVB_BLOCKBEGIN = 1;
constexpr MZINTEGER DDWAITVB_BLOCKEND = 4;
constexpr MZINTEGER DDENUMRET_OK = 1;

// The depth of every windowed display's surfaces, whatever the desktop's depth:
// the window shows a 32-bit picture.
constexpr MZINTEGER DDRAW_WINDOWED_DEPTH = 32;

// Display types of a mode record and of the screen image.
constexpr MZINTEGER DISPLAYTYPE_NULL = 0;
constexpr MZINTEGER DISPLAYTYPE_VGA = 1;
constexpr MZINTEGER DISPLAYTYPE_VESA = 2;
constexpr MZINTEGER DISPLAYTYPE_DIRECTDRAW = 3;

// ------------------------------------------------------------ records

// One display mode as the enumeration reports it.
struct TVIDEOMODE {
  int32_t WIDTH = 0;
  int32_t HEIGHT = 0;
  int32_t DEPTH = 0;
  int32_t DISPLAYTYPE = 0;
  int32_t DISPLAYCONTEXT = 0;
};
using PVIDEOMODE = TVIDEOMODE*;
// Takes ownership of the record it is given.
using MZENUMPROCEDURE = void (*)(PVIDEOMODE);

// What a surface or a mode reports of itself.
struct TDDSURFACEDESC {
  uint32_t DWSIZE = 108;
  uint32_t DWFLAGS = 0;
  int32_t HEIGHT = 0, WIDTH = 0, PITCH = 0;
  uint32_t CAPS = 0;
  uint32_t PFFLAGS = 0;
  int32_t RGBBITCOUNT = 0;
  uint32_t RMASK = 0, GMASK = 0, BMASK = 0;
};

// Surface memory: zeroed pages from the system, and elements made without writing
// them, so only the part of a surface that is drawn takes room.
template <class T>
struct ZeroedPages {
  using value_type = T;
  ZeroedPages() = default;
  template <class U>
  ZeroedPages(const ZeroedPages<U>&) {}
  T* allocate(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    void* p = platform::pages_zeroed(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) { platform::pages_release(p, n * sizeof(T)); }
  template <class U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;  // the page is zero already
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  template <class U>
  bool operator==(const ZeroedPages<U>&) const { return true; }
};

// A surface: pixels in the display's format (32-bit X8R8G8B8, 24-bit R8G8B8,
// 16-bit R5G6B5 or 8-bit indices into the 3-3-2 palette), rows PITCH bytes apart.
// A window's visible surface holds no pixels: the platform's window is its picture.
struct TDDSURFACE {
  int32_t WIDTH = 0, HEIGHT = 0, BPP = 0, PITCH = 0;
  uint32_t CAPS = 0;
  std::vector<uint8_t, ZeroedPages<uint8_t>> PIXELS;
  bool LOST = false;    // its memory is gone until Restore
  bool LOCKED = false;
  TDDSURFACE* ATTACHED = nullptr;  // the back buffer of a flipping chain
};

struct TDDPALETTEENTRY {
  uint8_t RED = 0, GREEN = 0, BLUE = 0, FLAGS = 0;
};
struct TDDPALETTE {
  TDDPALETTEENTRY ENTRIES[256];
};
// The window a windowed display is shown in; copies are clipped to its client area.
struct TDDCLIPPER {
  MZINTEGER HWND = 0;
  int32_t WIDTH = 0, HEIGHT = 0;
};
// The display object: its cooperative level and the mode it set.
struct TDDOBJECT {
  MZINTEGER COOPLEVEL = DDSCL_NORMAL;
  MZINTEGER HWND = 0;
  int32_t MODEW = 0, MODEH = 0, MODEBPP = 0;
};
struct TDDCAPS {
  uint32_t DWSIZE = 380;
  uint32_t DWCAPS = 0;
  uint32_t VIDMEMTOTAL = 0, VIDMEMFREE = 0;
};
struct TDDBLTFX {
  uint32_t DWSIZE = 100;
  uint32_t DWFILLCOLOR = 0;
};

// ------------------------------------------------------------ the driver

class TDIRECTDRAW : public TMZCLASS {
 public:
  MZBOOLEAN BINITIALISED = false;
  MZBOOLEAN BGRAPHICMODE = false;
  MZBOOLEAN BSURFACELOCKED = false;
  void* DDRAWSURFACEPTR = nullptr;
  MZINTEGER DDRAWSURFACEPITCH = 0;
  TDDOBJECT* HDIRECTDRAW = nullptr;
  TDDCAPS HDDCAPS;
  TDDSURFACE* HDRAWSURFACE = nullptr;
  TDDSURFACE* HPRIMARYSURFACE = nullptr;
  TDDSURFACE* HBACKSURFACE = nullptr;
  TDDPALETTE* HPALETTE = nullptr;
  TDDCLIPPER* HCLIPPER = nullptr;
  TDDBLTFX HDDBLTFX;
  MZINTEGER MODEWIDTH = 0, MODEHEIGHT = 0;
  MZINTEGER MODEBPP = 0;
  MZBOOLEAN MODEBUFFER = false;
  MZBOOLEAN MODEFULLSCREEN = false;

  TDIRECTDRAW();
  ~TDIRECTDRAW() override;

  void INITIALISE();
  void FINALISE();
  void OPENMODE(MZINTEGER XRES, MZINTEGER YRES, MZINTEGER BPP, MZBOOLEAN DBLBUF);
  void OPENWINDOWED(MZINTEGER XRES, MZINTEGER YRES);
  void CLOSEMODE();
  void FLIP(MZBOOLEAN WAIT_RETRACE);
  void COPYTOWINDOW(TMEMORY* FOOTPRINT);
  void COPYTOBACKBUFF(TMEMORY* FOOTPRINT);
  void RETRACE();
  void LOCK();
  void UNLOCK();
  void COLOURINFO(MZINTEGER& BPL, MZINTEGER& BPP, uint8_t& RP, uint8_t& RS, uint8_t& GP, uint8_t& GS,
                  uint8_t& BP, uint8_t& BS);
  void FX_BAR(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, MZUINT32 COL);
  void FOOTPRINTBLIT(TMEMORY* FOOTPRINT, TDDSURFACE* SRC, TDDSURFACE* DEST);
  void FASTBLIT(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, MZINTEGER DX, MZINTEGER DY,
                TDDSURFACE* SRC, TDDSURFACE* DEST);
  // A new off-screen surface in the display's format (the caller frees it), or nil.
  TDDSURFACE* CREATESURFACE(MZINTEGER WIDTH, MZINTEGER HEIGHT);
  void SCANMODES(MZENUMPROCEDURE CALLBACK);
  [[noreturn]] void ERROR(const MZSTRING& TXT, MZRESULT HRET);

  // Shows the visible picture through the platform: rows FIRST to LAST, or all
  // of it with -1, -1. Full screen that is the visible surface; in a window the
  // top-left of the off-screen surface, handed over as it is. Every present
  // ends here.
  void present_visible(MZINTEGER FIRST = -1, MZINTEGER LAST = -1);
};

// The driver, made on first use and entered in the termination list.
TDIRECTDRAW* DXDRAW();
void DXDRAWFINALISE();
MZBOOLEAN DXDRAWOPEN();
// Hands one enumerated mode to the procedure; always DDENUMRET_OK.
MZINTEGER ENUMMODECALLBACK(const TDDSURFACEDESC& DESC, MZENUMPROCEDURE CONTEXT);
// The 3-3-2 palette of 8-bit modes.
void build_palette_332(TDDPALETTE& palette);

// ------------------------------------------------------------ test seams

// One surface-to-surface copy, as its source rectangle (right and bottom exclusive).
struct DdrawBlit {
  bool to_window;  // a copy into the window (else a back-buffer copy)
  int32_t x1, y1, x2, y2;
};
// Copies made since recording was switched on (off by default, so that long
// runs keep nothing) or last cleared.
void ddraw_record_blits(bool on);
const std::vector<DdrawBlit>& ddraw_blit_log();
void ddraw_clear_blit_log();
// Marks every surface of the open display lost, as a mode switch elsewhere would.
void ddraw_lose_surfaces();
// Frees the driver without the termination list's help (tests).
void mz8_ddrw_reset();

// Images: pixel rectangles in one pixel format with clipping, drawing, pasting and blending.
#pragma once

#include <cstdint>
#include <cstring>

#include "mz8suite/mz8alpha.h"
#include "mz8suite/mz8color.h"
#include "mz8suite/mz8mem.h"
#include "mz8suite/mz8suite.h"

constexpr MZINTEGER IMAGE_TRANSPARENT = 1;
constexpr MZINTEGER IMAGE_FOOTPRINT = 0x100;
constexpr MZINTEGER IMAGE_LOCKED = 0x1000000;
constexpr MZINTEGER IMAGE_ISVIDEO = 0x2000000;

constexpr MZINTEGER DEFAULT_DEPTH = 32;
constexpr MZINTEGER IMAGE_PCX_SUPPORT = 1;
constexpr MZINTEGER IMAGE_GIF_SUPPORT = 1;
constexpr MZINTEGER IMAGE_BMP_SUPPORT = 1;
constexpr MZINTEGER IMAGE_ICO_SUPPORT = 0;
constexpr MZINTEGER IMAGE_JPG_SUPPORT = 0;
constexpr MZINTEGER RES = 12;
constexpr MZINTEGER RESMASK = 4095;
constexpr MZINTEGER CIRCMULT = 10;

// Largest side of an image; larger requests are refused as allocation failures.
constexpr MZINTEGER IMAGE_MAX_SIDE = 16384;

// One row of the footprint table: the leftmost and rightmost changed columns.
struct TFOOTPRINTROW {
  int32_t X1;
  int32_t X2;
};

class TIMAGE;

// The image whose pixel format new images take (the screen image while one is
// open; nil otherwise, and new images are then 32-bit true colour).
extern TIMAGE* DEFAULTIMAGE;

// Puts the unit's state back as at start-up (for tests).
void reset_images();

class TIMAGE : public TMZCLASS {
 public:
  MZINTEGER MYDEPTH = 0;
  TPALETTE* MYPALETTE = nullptr;
  TMEMORY* FOOTPRINTMEM = nullptr;
  MZINTEGER MYIMAGEFLAGS = 0;
  MZINTEGER MYLOCKCOUNT = 0;
  MZINTEGER MYWIDTH = 0;
  MZINTEGER MYHEIGHT = 0;
  MZINTEGER MYPIXELSHIFT = 0;
  MZINTEGER MYPIXELSIZE = 0;
  MZINTEGER MYPITCH = 0;
  MZINTEGER MYTOTALSIZE = 0;
  MZINTEGER CLIPX1 = 0, CLIPY1 = 0, CLIPX2 = -1, CLIPY2 = -1;
  TMEMORY* MEMORY = nullptr;
  TCOLOUR TRANSPARENT = 0;

  // ---- creation and destruction

  // A new image of XSIZE x YSIZE in the default format with zeroed pixels. A
  // side of 0 makes an empty image (no pixel memory; drawing on it, pasting it
  // and pasting onto it do nothing). Negative sides, sides above IMAGE_MAX_SIDE
  // and failed allocations raise FATALCODE with MZERROR_MEM_ALLOCFAILED.
  TIMAGE(MZINTEGER XSIZE, MZINTEGER YSIZE);
  // The image part alone, in the default format, with no pixel memory: for the
  // screen image (whose memory is its surface) and for loaders that size their
  // image later with RESIZE.
  struct NoPixelMemory {};
  TIMAGE(MZINTEGER XSIZE, MZINTEGER YSIZE, NoPixelMemory);
  // A copy of SOURCE in the default format (converted when formats differ).
  static TIMAGE* DUPLICATE(TIMAGE* SOURCE);
  ~TIMAGE() override;
  MZSTRING MZDESCRIPTION() override;

  // A new size in the default format; the old pixels are gone, the new ones
  // zero. Sides are checked as by the constructor.
  void RESIZE(MZINTEGER XSIZE, MZINTEGER YSIZE);

  void INITFIELDS(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER BITS) {
    INITFIELDS(XSIZE, YSIZE, BITS, ((BITS + 7) / 8) * XSIZE);
  }
  virtual void INITFIELDS(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER BITS, MZINTEGER LPITCH);
  virtual void INITMEMORY();

  // ---- clip rectangle (both corners included)

  void CLIPREGION(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2);
  void GETCLIPREGION(MZINTEGER& X1, MZINTEGER& Y1, MZINTEGER& X2, MZINTEGER& Y2) const {
    X1 = CLIPX1;
    Y1 = CLIPY1;
    X2 = CLIPX2;
    Y2 = CLIPY2;
  }
  void VARCLIPREGION(MZINTEGER& X1, MZINTEGER& Y1, MZINTEGER& X2, MZINTEGER& Y2) const;

  // ---- locking

  virtual void LOCK();
  virtual void UNLOCK();
  void LOCKASM() { LOCK(); }
  void UNLOCKASM() { UNLOCK(); }

  // ---- pixels

  // Stores COL unconverted inside the clip rectangle.
  void PUTPIXEL(MZINTEGER X, MZINTEGER Y, TCOLOUR COL) {
    if (X < CLIPX1 || X > CLIPX2 || Y < CLIPY1 || Y > CLIPY2) return;
    uint8_t* base = pixels();
    if (!base) return;
    store_pixel(base + MEMOFFSET(X, Y), MYPIXELSIZE, COL);
    if (MYIMAGEFLAGS & IMAGE_FOOTPRINT) FOOTPRINT2(X, Y);
  }
  // The pixel as a device colour (type 1); 0x1000000 outside the clip.
  TCOLOUR GETPIXEL(MZINTEGER X, MZINTEGER Y);
  MZINTEGER MEMOFFSET(MZINTEGER X, MZINTEGER Y) const { return X * MYPIXELSIZE + Y * MYPITCH; }
  uint8_t* DIRECTPTR(MZINTEGER X, MZINTEGER Y) {
    return static_cast<uint8_t*>(MEMORY->GETDIRECTPTR()) + MEMOFFSET(X, Y);
  }
  uint16_t DIRECTSEL() const { return 0; }

  // ---- colours of this image's format

  TCOLOUR RGB(uint8_t R, uint8_t G, uint8_t B) const { return MYPALETTE->RGB(R, G, B); }
  uint32_t RGBBITMAP(TCOLOUR COL) const { return MYPALETTE->BITMAPCOLOUR(COL); }
  TCOLOUR RGBDIRECT(TCOLOUR COL) const { return MYPALETTE->BITMAPCOLOUR(COL) | 0x1000000u; }

  // ---- flags and footprint

  void SETFLAG(MZINTEGER FLAG, MZBOOLEAN VALUE);
  void FOOTPRINT(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2);
  void FOOTPRINT2(MZINTEGER X, MZINTEGER Y) {
    TFOOTPRINTROW* rows = footprint_rows();
    if (!rows || Y < 0 || Y >= footprint_count()) return;
    if (X < rows[Y].X1) rows[Y].X1 = X;
    if (X > rows[Y].X2) rows[Y].X2 = X;
  }
  void FOOTPRINTCLEAR();
  void FOOTPRINTPASTE(TIMAGE* DEST, MZINTEGER DX, MZINTEGER DY);
  // The footprint table (nil without one) and its number of rows.
  TFOOTPRINTROW* footprint_rows() const {
    return FOOTPRINTMEM ? reinterpret_cast<TFOOTPRINTROW*>(FOOTPRINTMEM->GETDIRECTPTR()) : nullptr;
  }
  MZINTEGER footprint_count() const {
    return FOOTPRINTMEM ? MZINTEGER(FOOTPRINTMEM->MYSIZE / MZINTEGER(sizeof(TFOOTPRINTROW))) : 0;
  }

  // ---- drawing primitives

  virtual void BAR(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL);
  virtual void BAR2(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL);
  virtual void CLS(TCOLOUR COL);
  void HLINE(MZINTEGER X1, MZINTEGER Y, MZINTEGER X2, TCOLOUR COL);
  void VLINE(MZINTEGER X, MZINTEGER Y1, MZINTEGER Y2, TCOLOUR COL);
  void LINE(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL);
  void BEVEL(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL1, TCOLOUR COL2);
  void BOX(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL) { BEVEL(X1, Y1, X2, Y2, COL, COL); }
  void CIRCLE(MZINTEGER X, MZINTEGER Y, MZINTEGER RADIUS, TCOLOUR COL);
  void XORPIXEL(MZINTEGER X, MZINTEGER Y, TCOLOUR COL);
  void XORBAR(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL);
  void XORBAR2(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL);
  void FILL_STARBURST(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, MZINTEGER STARX, MZINTEGER STARY,
                      TCOLOUR STARCOL, TCOLOUR BACKCOL);

  // ---- copies (this image is the source, TARGET or DEST the destination)

  void PASTE(TIMAGE* TARGET, MZINTEGER DX, MZINTEGER DY) { COPYREGION(0, 0, MYWIDTH - 1, MYHEIGHT - 1, TARGET, DX, DY); }
  void PASTE_REGION(TIMAGE* TARGET, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, MZINTEGER DX,
                    MZINTEGER DY) {
    COPYREGION(X1, Y1, X2, Y2, TARGET, DX, DY);
  }
  void PASTE_AREA(TIMAGE* TARGET, MZINTEGER DX1, MZINTEGER DY1, MZINTEGER DX2, MZINTEGER DY2, MZINTEGER OFFX = 0,
                  MZINTEGER OFFY = 0) {
    COPYUNIVERSAL(0, 0, MYWIDTH - 1, MYHEIGHT - 1, TARGET, DX1, DY1, DX2, DY2, OFFX, OFFY);
  }
  void PASTE_SCALE(TIMAGE* TARGET, MZINTEGER DX1, MZINTEGER DY1, MZINTEGER DX2, MZINTEGER DY2) {
    COPYSCALE(0, 0, MYWIDTH - 1, MYHEIGHT - 1, TARGET, DX1, DY1, DX2, DY2);
  }
  void PASTE_SCALE(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TIMAGE* TARGET, MZINTEGER DX1,
                   MZINTEGER DY1, MZINTEGER DX2, MZINTEGER DY2) {
    COPYSCALE(X1, Y1, X2, Y2, TARGET, DX1, DY1, DX2, DY2);
  }
  // A new image (default format) holding the region, pasted with transparency;
  // an empty region (X2 < X1 or Y2 < Y1) gives an image with a side of 0.
  TIMAGE* PRESERVE(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2);

  // ---- blending

  void TINT(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL, TALPHAPIXEL OPACITY);
  void TRANSLUCENT(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TIMAGE* TARGET, MZINTEGER DX,
                   MZINTEGER DY, TALPHAPIXEL OPACITY) {
    COPYTRANSLUCENT(X1, Y1, X2, Y2, TARGET, DX, DY, OPACITY);
  }
  void ALPHA_TINT(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TALPHAMAP* ALPHAMAP, MZINTEGER AX1,
                  MZINTEGER AY1, TCOLOUR COL);
  void ALPHA_TINT(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TALPHAMAP* ALPHAMAP, TCOLOUR COL) {
    ALPHA_TINT(X1, Y1, X2, Y2, ALPHAMAP, 0, 0, COL);
  }
  void ALPHA_TEXTURE(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TALPHAMAP* ALPHAMAP, MZINTEGER AX1,
                     MZINTEGER AY1, TIMAGE* TEXTURE, MZINTEGER TX1, MZINTEGER TY1);

  // ---- operations of the image layer defined by other units: file loading
  // and conversion (the loader unit) and one-line text (the fonts unit).

  static TIMAGE* LOADIMAGE(const MZFILEPATH& FILENAME);
  static TIMAGE* LOADMEMIMAGE(TMEMORY* MEM);
  void SAVEIMAGE(const MZFILEPATH& FILENAME);
  TALPHAMAP* CONVERT_ALPHA(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, MZINTEGER ZDEPTH);
  void CONVERT_DEPTH();
  void WRITEXY(MZINTEGER X, MZINTEGER Y, const MZSTRING& TXT, TCOLOUR COL);
  void WRITEXY(MZINTEGER X, MZINTEGER Y, const MZSTRING& TXT, TCOLOUR COL, TCOLOUR COL2);

  // ---- raw access for the pixel loops

  // The pixel bytes, or nil when the image has no usable memory (never
  // allocated, or the screen image while unlocked): nothing is drawn then.
  uint8_t* pixels() const {
    if (!MEMORY) return nullptr;
    auto* p = static_cast<uint8_t*>(MEMORY->GETDIRECTPTR());
    return p && MEMORY->MYSIZE >= MYTOTALSIZE && MYTOTALSIZE > 0 ? p : nullptr;
  }
  static uint32_t load_pixel(const uint8_t* p, MZINTEGER size) {
    switch (size) {
      case 4: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
      }
      case 3: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
      case 2: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
      }
      default: return *p;
    }
  }
  static void store_pixel(uint8_t* p, MZINTEGER size, uint32_t v) {
    switch (size) {
      case 4: std::memcpy(p, &v, 4); break;
      case 3:
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
        break;
      case 2: {
        uint16_t w = uint16_t(v);
        std::memcpy(p, &w, 2);
        break;
      }
      default: *p = uint8_t(v); break;
    }
  }
  // True when raw pixels of this image can be copied into DEST unchanged.
  bool same_format(const TIMAGE* DEST) const {
    return MYPALETTE->SIGNATURE == DEST->MYPALETTE->SIGNATURE && MYPIXELSIZE == DEST->MYPIXELSIZE;
  }

 protected:
  void INITBASIC(MZINTEGER XSIZE, MZINTEGER YSIZE);
  void COPYREGION(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TIMAGE* DEST, MZINTEGER DX1,
                  MZINTEGER DY1);
  void VARCLIPPING(MZINTEGER& X1, MZINTEGER& Y1, MZINTEGER& X2, MZINTEGER& Y2, TIMAGE* TARGET, MZINTEGER& DX,
                   MZINTEGER& DY);
  void COPYTRANSPARENT(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TIMAGE* DEST, MZINTEGER DX1,
                       MZINTEGER DY1);
  void COPYPIXELS(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TIMAGE* DEST, MZINTEGER DX,
                  MZINTEGER DY);
  void COPYUNIVERSAL(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TIMAGE* TARGET, MZINTEGER DX1,
                     MZINTEGER DY1, MZINTEGER DX2, MZINTEGER DY2, MZINTEGER TOFSX, MZINTEGER TOFSY);
  void COPYSCALE(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TIMAGE* TARGET, MZINTEGER DX1,
                 MZINTEGER DY1, MZINTEGER DX2, MZINTEGER DY2);
  void COPYTRANSLUCENT(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TIMAGE* TARGET, MZINTEGER DX1,
                       MZINTEGER DY1, TALPHAPIXEL OPACITY);

 private:
  void make_footprint_table();
};

// A clip rectangle: its corners, both included.
struct ClipRect {
  MZINTEGER x1 = 0, y1 = 0, x2 = -1, y2 = -1;
};

// The clip rectangle of an image kept when the scope is made, set to another one if asked, and put
// back when the scope ends, however it is left (a throw too).
class ClipScope {
 public:
  explicit ClipScope(TIMAGE* IMG) : own_(IMG), where_(&own_) { keep(); }
  ClipScope(TIMAGE* IMG, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2) : ClipScope(IMG) {
    set(X1, Y1, X2, Y2);
  }
  // For an image a variable names that may be made anew meanwhile (a back buffer): the clip is
  // kept from the image IMAGE names now and put back on the one it names when the scope ends.
  static ClipScope following(TIMAGE* const& IMAGE) { return ClipScope(&IMAGE); }
  ~ClipScope() { leave(); }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

  // The clip as it was when the scope was made.
  const ClipRect& kept() const { return kept_; }
  void set(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2) {
    if (TIMAGE* img = *where_) img->CLIPREGION(X1, Y1, X2, Y2);
  }
  // Puts the kept clip back now, before the scope ends; the end then leaves the image alone.
  void leave() {
    if (left_) return;
    left_ = true;
    if (TIMAGE* img = *where_; img && held_) img->CLIPREGION(kept_.x1, kept_.y1, kept_.x2, kept_.y2);
  }
  // Puts nothing back: the image is no longer the one the clip was kept from.
  void forget() { left_ = true; }

 private:
  explicit ClipScope(TIMAGE* const* WHERE) : where_(WHERE) { keep(); }
  void keep() {
    held_ = *where_ != nullptr;
    if (held_) (*where_)->GETCLIPREGION(kept_.x1, kept_.y1, kept_.x2, kept_.y2);
  }

  TIMAGE* own_ = nullptr;
  TIMAGE* const* where_;
  ClipRect kept_;
  bool held_ = false, left_ = false;
};

// The clip rectangle of an image widened to the whole image for one scope.
class WholeClipScope : public ClipScope {
 public:
  explicit WholeClipScope(TIMAGE* img) : ClipScope(img, 0, 0, img->MYWIDTH - 1, img->MYHEIGHT - 1) {}
};

// TIMAGE.CREATE(WIDTH, HEIGHT).
TIMAGE* CREATEIMAGE(MZINTEGER WIDTH, MZINTEGER HEIGHT);

// mz8graph: the software cursor, the display-mode list and screen storage, companions of the screen image.
#include <algorithm>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8state.h"
#include "mz8suite/mz8win32.h"

namespace {

TVIDEOMODELIST* modelist = nullptr;

// Frees an image the cursor owned; the shell's cursor image must not be left
// pointing at it.
void free_cursor_image(TIMAGE*& image) {
  if (image && image == MPT2IMAGE) MPT2IMAGE = nullptr;
  MZFREECLASS(image);
}

}  // namespace

// ------------------------------------------------------------ software cursor

TVIDEOCURSOR::TVIDEOCURSOR(TIMAGE* DEST) : CANVAS(DEST) {}

TVIDEOCURSOR::~TVIDEOCURSOR() {
  if (VISIBLE) HIDECURSOR();
  MZFREECLASS(BACKDROP);
  MZFREECLASS(SHADOW);
  free_cursor_image(IMAGE);
}

void TVIDEOCURSOR::SETIMAGE(TIMAGE* NEWIMAGE) {
  // The image already held stays: freeing it would leave the cursor holding a freed image.
  if (NEWIMAGE != IMAGE) {
    if (VISIBLE) HIDECURSOR();
    free_cursor_image(IMAGE);
    IMAGE = NEWIMAGE;
  }
  UPDATE();
}

void TVIDEOCURSOR::MAKEIMAGE() {
  auto* img = new TIMAGE(12, 16);
  const TCOLOUR magenta = img->RGB(255, 0, 255);
  const TCOLOUR white = img->RGB(255, 255, 255);
  const TCOLOUR black = img->RGB(0, 0, 0);
  img->TRANSPARENT = magenta;
  img->CLS(magenta);
  img->SETFLAG(IMAGE_TRANSPARENT, true);
  for (MZINTEGER i = 0; i <= 10; i++) {
    for (MZINTEGER x = 1; x <= i; x++) img->PUTPIXEL(x, i, white);
    img->PUTPIXEL(0, i, black);
    img->PUTPIXEL(i + 1, i, black);
  }
  for (MZINTEGER x = 0; x <= 11; x++) img->PUTPIXEL(x, 11, black);
  for (MZINTEGER i = 0; i <= 3; i++) {
    const MZINTEGER h = i / 2;
    for (MZINTEGER x = h + 5; x <= h + 7; x++) img->PUTPIXEL(x, 11 + i, white);
    img->PUTPIXEL(h + 4, 11 + i, black);
    img->PUTPIXEL(h + 8, 11 + i, black);
  }
  for (MZINTEGER x = 6; x <= 9; x++) img->PUTPIXEL(x, 15, black);
  SETIMAGE(img);
}

void TVIDEOCURSOR::UPDATE() {
  if (!IMAGE) return;
  if (VISIBLE) HIDECURSOR();
  MZINTEGER w = IMAGE->MYWIDTH, h = IMAGE->MYHEIGHT;
  if (SHADOW) {
    w = std::max(w, SHADOW->MYWIDTH) + SHADOWOFSX;
    h = std::max(h, SHADOW->MYHEIGHT) + SHADOWOFSY;
    // A shadow offset up or left must not make the backdrop smaller than the image.
    w = std::max(w, IMAGE->MYWIDTH);
    h = std::max(h, IMAGE->MYHEIGHT);
  }
  if (BACKDROP && (BACKDROP->MYWIDTH != w || BACKDROP->MYHEIGHT != h)) MZFREECLASS(BACKDROP);
  if (!BACKDROP) BACKDROP = new TIMAGE(w, h);
}

void TVIDEOCURSOR::HIDECURSOR() {
  if (!VISIBLE || !BACKDROP || !CANVAS) return;
  VISIBLE = false;
  BACKDROP->PASTE(CANVAS, XPOS, YPOS);
}

void TVIDEOCURSOR::SHOWCURSOR(MZINTEGER X, MZINTEGER Y) {
  if (VISIBLE) HIDECURSOR();
  if (!IMAGE || !CANVAS) return;
  if (!BACKDROP) UPDATE();
  XPOS = X + XPOS_DISPLACE;
  YPOS = Y + YPOS_DISPLACE;
  // The canvas is saved whole, whatever its transparency setting says.
  const MZINTEGER flags = CANVAS->MYIMAGEFLAGS;
  CANVAS->MYIMAGEFLAGS &= ~IMAGE_TRANSPARENT;
  CANVAS->PASTE_REGION(BACKDROP, XPOS, YPOS, XPOS + BACKDROP->MYWIDTH - 1, YPOS + BACKDROP->MYHEIGHT - 1, 0, 0);
  CANVAS->MYIMAGEFLAGS = flags;
  if (SHADOW) {
    if (SHADOWOPACITY < 255)
      SHADOW->TRANSLUCENT(0, 0, SHADOW->MYWIDTH - 1, SHADOW->MYHEIGHT - 1, CANVAS, XPOS + SHADOWOFSX,
                          YPOS + SHADOWOFSY, SHADOWOPACITY);
    else
      SHADOW->PASTE(CANVAS, XPOS + SHADOWOFSX, YPOS + SHADOWOFSY);
  }
  IMAGE->PASTE(CANVAS, XPOS, YPOS);
  VISIBLE = true;
}

void TVIDEOCURSOR::SETDISPLACEMENT(MZINTEGER X, MZINTEGER Y) {
  XPOS_DISPLACE = X;
  YPOS_DISPLACE = Y;
}

void TVIDEOCURSOR::SIMPLESHADOW() {
  if (!IMAGE) return;
  if (VISIBLE) HIDECURSOR();
  MZFREECLASS(SHADOW);
  SHADOW = TIMAGE::DUPLICATE(IMAGE);
  const TCOLOUR magenta = SHADOW->RGB(255, 0, 255);
  const TCOLOUR black = SHADOW->RGB(0, 0, 0);
  SHADOW->TRANSPARENT = magenta;
  SHADOW->SETFLAG(IMAGE_TRANSPARENT, true);
  for (MZINTEGER y = 0; y < SHADOW->MYHEIGHT; y++)
    for (MZINTEGER x = 0; x < SHADOW->MYWIDTH; x++)
      if (SHADOW->GETPIXEL(x, y) != magenta) SHADOW->PUTPIXEL(x, y, black);
  SHADOWOPACITY = 64;
  // The backdrop must cover the shadow too, or its pixels would stay behind.
  UPDATE();
}

// ------------------------------------------------------------ display-mode list

TVIDEOMODELIST::TVIDEOMODELIST() : MODELIST(new TARRAY(ARRAY_FLEXIBLE)) {}

TVIDEOMODELIST::~TVIDEOMODELIST() {
  CLEARMODELIST();
  delete MODELIST;
  if (modelist == this) modelist = nullptr;
}

MZINTEGER TVIDEOMODELIST::MODECOUNT() { return MODELIST->HIGHINDEX; }

PVIDEOMODE TVIDEOMODELIST::MODEINFO(MZINTEGER IDX) {
  if (IDX < 1 || IDX > MODECOUNT()) return nullptr;
  return static_cast<PVIDEOMODE>(MODELIST->READDATA(IDX));
}

PVIDEOMODE TVIDEOMODELIST::MODEAVAIL(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER BPP) {
  PVIDEOMODE best = nullptr;
  for (MZINTEGER i = 1; i <= MODECOUNT(); i++) {
    PVIDEOMODE m = MODEINFO(i);
    if (!m || m->WIDTH != XSIZE || m->HEIGHT != YSIZE) continue;
    if (BPP != 0) {
      if (m->DEPTH == BPP) return m;
    } else if (!best || m->DEPTH > best->DEPTH) {
      best = m;
    }
  }
  return best;
}

void TVIDEOMODELIST::ADDMODE(PVIDEOMODE VIDEOMODEPTR) {
  if (!VIDEOMODEPTR) return;
  const MZINTEGER before = MODECOUNT();
  MODELIST->WRITEDATA(before + 1, VIDEOMODEPTR);
  // A record the list could not take is not kept by anyone else.
  if (MODECOUNT() == before) delete VIDEOMODEPTR;
}

void TVIDEOMODELIST::SCANMODELIST() {
  CLEARMODELIST();
  DXDRAW()->SCANMODES(ADDVIDEOMODE);
}

void TVIDEOMODELIST::CLEARMODELIST() {
  while (MODECOUNT() > 0) {
    delete static_cast<PVIDEOMODE>(MODELIST->READDATA(1));
    MODELIST->REMOVE(1);
  }
}

TVIDEOMODELIST* VIDEOMODELIST() {
  if (!modelist) {
    modelist = new TVIDEOMODELIST();
    MZ8AUTOTERMINATE(modelist);
    modelist->SCANMODELIST();
  }
  return modelist;
}

void ADDVIDEOMODE(PVIDEOMODE VIDEOMODEPTR) { VIDEOMODELIST()->ADDMODE(VIDEOMODEPTR); }

// ------------------------------------------------------------ screen storage

TVIDEOSTORAGE::TVIDEOSTORAGE(MZBOOLEAN PRESERVE_CONTENTS) {
  STOREDIMAGE = nullptr;
  if (!VIDEOACTIVE()) {
    HANDLECURSOR = nullptr;
    STOREDFLAGS = 0;
    return;
  }
  TVIDEO* screen = VIDEO();
  STOREDIMAGE = new TIMAGE(screen->MYWIDTH, screen->MYHEIGHT);
  HANDLECURSOR = screen->CURSOR;
  if (HANDLECURSOR) STORAGENOTES = HANDLECURSOR->CANVAS == screen ? STORAGE_VIDEOCANVAS : 0;
  if (PRESERVE_CONTENTS) {
    screen->PASTE(STOREDIMAGE, 0, 0);
    STORAGENOTES |= STORAGE_PRESERVED;
  }
  STOREDFLAGS = screen->DISPLAYFLAGS;
  screen->CURSOR = nullptr;
  // The cursor must not draw into the closed screen while it is kept here.
  if (HANDLECURSOR && (STORAGENOTES & STORAGE_VIDEOCANVAS)) {
    HANDLECURSOR->VISIBLE = false;
    HANDLECURSOR->CANVAS = nullptr;
  }
  CLOSEGRAPHICS();
}

TVIDEOSTORAGE::~TVIDEOSTORAGE() {
  if (!STOREDIMAGE) return;
  // A destructor cannot pass the error on; a screen that fails to open shows
  // up as no screen, as after a returned error code.
  try {
    OPENGRAPHICS(STOREDIMAGE->MYWIDTH, STOREDIMAGE->MYHEIGHT, STOREDIMAGE->MYDEPTH, STOREDFLAGS);
  } catch (const EMZ8EXCEPTION&) {
  }
  if (VIDEOACTIVE()) {
    TVIDEO* screen = VIDEO();
    MZFREECLASS(screen->CURSOR);
    screen->CURSOR = HANDLECURSOR;
    if (HANDLECURSOR && (STORAGENOTES & STORAGE_VIDEOCANVAS)) HANDLECURSOR->CANVAS = screen;
    if (STORAGENOTES & STORAGE_PRESERVED) {
      STOREDIMAGE->PASTE(screen, 0, 0);
      if (STOREDFLAGS & VIDEO_BUFFER) {
        VIDEOUPDATE();
        // The present may have closed graphics (the window's close callback).
        if (VIDEOACTIVE()) STOREDIMAGE->PASTE(VIDEO(), 0, 0);
      }
    }
  } else {
    // The screen could not come back: nobody else holds the cursor.
    delete HANDLECURSOR;
  }
  HANDLECURSOR = nullptr;
  MZFREECLASS(STOREDIMAGE);
}

// ------------------------------------------------------------ reset

namespace {
const UnitReset graph_teardown(mz8suite_units(), mz8graph_reset);
// The screen unit's globals (defined in mz8graph.cpp with their start values).
const UnitState graph_state(mz8suite_units(), VIDEO123, SIZED1);
}  // namespace

void mz8graph_reset() {
  CLOSEGRAPHICS();
  if (modelist) {
    MZ8STOPTERMINATE(modelist);
    delete modelist;
  }
  graph_state.restore();
  mz8_ddrw_reset();
}

// Video layer: the screen image over the display driver, with the software cursor, the display-mode list and screen storage.
#pragma once

#include "mz8suite/features/mz8_ddrw.h"
#include "mz8suite/mz8array.h"
#include "mz8suite/mz8image.h"

// ------------------------------------------------------------ video flags

constexpr MZINTEGER VIDEO_BUFFER = 2;
constexpr MZINTEGER VIDEO_BUFFER_COPY = 4;
constexpr MZINTEGER VIDEO_BUFFER_SMART = 8;
constexpr MZINTEGER VIDEO_NOVSYNC = 256;
constexpr MZINTEGER VIDEO_MOUSE_ACTIVE = 4096;
constexpr MZINTEGER VIDEO_MOUSE_CURSOR = 8192;
constexpr MZINTEGER VIDEO_MOUSE = VIDEO_MOUSE_ACTIVE + VIDEO_MOUSE_CURSOR;
constexpr MZINTEGER VIDEO_KEEP_LOCKED = 0x8000000;
constexpr MZINTEGER VIDEO_DEPTH_ALLOW = 0x10000000;
constexpr MZINTEGER VIDEO_HALT_ON_ERROR = 0x20000000;
constexpr MZINTEGER VIDEO_DIRECTX_WINDOW = 0x40000000;
constexpr MZINTEGER VIDEO_OPTIMAL = VIDEO_DEPTH_ALLOW + VIDEO_BUFFER_SMART + VIDEO_BUFFER;
// The game's screen: another depth allowed, mouse and cursor; full screen, or in a window.
constexpr MZINTEGER VIDEO_GAME_FULLSCREEN = VIDEO_DEPTH_ALLOW + VIDEO_MOUSE;
constexpr MZINTEGER VIDEO_GAME_WINDOWED = VIDEO_GAME_FULLSCREEN + VIDEO_DIRECTX_WINDOW;

constexpr MZINTEGER STORAGE_VIDEOCANVAS = 1;
constexpr MZINTEGER STORAGE_PRESERVED = 2;

// The toolkit's screen-sized composition image; made and rebuilt by the toolkit.
extern TIMAGE* VIDEO123;
// Set to 0 on every open (and by the toolkit after a resize); nothing reads it.
extern MZINTEGER SIZED1;

class TVIDEOCURSOR;

// ------------------------------------------------------------ the screen image

// A screen image: its pixels are the display's drawing surface while locked;
// it never has pixel memory of its own.
class TVIDEO : public TIMAGE {
 public:
  MZINTEGER DISPLAYFLAGS = 0;
  MZINTEGER DISPLAYTYPE = DISPLAYTYPE_NULL;
  MZINTEGER KEYFRAMECOUNT = 0;
  TVIDEOCURSOR* CURSOR = nullptr;  // owned

  // The image part alone; CREATE opens the display.
  TVIDEO(MZINTEGER XSIZE, MZINTEGER YSIZE);
  // Frees the cursor; the derived class has closed the display.
  ~TVIDEO() override;

  // Becomes the default image, adjusts the flags, opens the display, sets up the
  // mouse and the cursor. Errors leave the image half made for the caller to free.
  void CREATE(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER BPP, MZINTEGER VIDFLAGS);
  // With VIDEO_BUFFER_SMART marks the whole image changed.
  void FORCEREDRAW();

  void INITMEMORY() override {}
  virtual void SURFACELOCK(MZBOOLEAN ISLOCKED) { (void)ISLOCKED; }
  virtual void SURFACEFLIP() = 0;
  virtual void OPENVIDEO(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER BPP, MZINTEGER VIDFLAGS) = 0;
  virtual void CLOSEVIDEO() = 0;
  virtual MZBOOLEAN GETDISPLAYLOCK() { return true; }
  virtual MZINTEGER GETREFRESHRATE() { return 0; }
};

// The screen image over the display driver.
class TVIDEO_DIRECTX : public TVIDEO {
 public:
  using TVIDEO::TVIDEO;
  ~TVIDEO_DIRECTX() override;

  void BAR(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL) override;
  void CLS(TCOLOUR COL) override;
  void LOCK() override;
  void UNLOCK() override;
  void SURFACELOCK(MZBOOLEAN ISLOCKED) override;
  void SURFACEFLIP() override;
  void OPENVIDEO(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER BPP, MZINTEGER VIDFLAGS) override;
  void CLOSEVIDEO() override;
  MZBOOLEAN GETDISPLAYLOCK() override;
  MZINTEGER GETREFRESHRATE() override { return 0; }

 private:
  // After a hardware fill: the memory follows the renewed lock's address.
  void reattach_after_fill();
};

// ------------------------------------------------------------ unit procedures

MZRESULT OPENGRAPHICS(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER BPP, MZINTEGER FLAGS);
MZRESULT CLOSEGRAPHICS();
// The open screen image; MZERROR_GRAPH_NOTOPEN when there is none.
TVIDEO* VIDEO();
MZBOOLEAN VIDEOACTIVE();
void VIDEOLOCK();
void VIDEOUNLOCK();
void VIDEOUPDATE();
void VIDEOFORCE();
TCOLOUR VIDEORGB(uint8_t R, uint8_t G, uint8_t B);
void FORCE_VIDEOLOCK();
void FORCE_VIDEOUNLOCK();
void CLOSEGRAPHICSDXSTUB();

// ------------------------------------------------------------ software cursor

class TVIDEOCURSOR : public TMZCLASS {
 public:
  TIMAGE* IMAGE = nullptr;     // owned
  TIMAGE* SHADOW = nullptr;    // owned
  TIMAGE* BACKDROP = nullptr;  // owned: the canvas pixels under the drawn pointer
  uint8_t SHADOWOPACITY = 255;
  MZINTEGER SHADOWOFSX = 1;
  MZINTEGER SHADOWOFSY = 2;
  MZINTEGER XPOS = 0, YPOS = 0;
  MZINTEGER XPOS_DISPLACE = 0, YPOS_DISPLACE = 0;
  MZBOOLEAN VISIBLE = false;
  TIMAGE* CANVAS = nullptr;  // not owned

  explicit TVIDEOCURSOR(TIMAGE* DEST);
  ~TVIDEOCURSOR() override;

  virtual void MAKEIMAGE();
  virtual void UPDATE();
  virtual void HIDECURSOR();
  virtual void SHOWCURSOR(MZINTEGER X, MZINTEGER Y);
  virtual void SETDISPLACEMENT(MZINTEGER X, MZINTEGER Y);
  // Takes ownership of NEWIMAGE and frees the previous image.
  void SETIMAGE(TIMAGE* NEWIMAGE);
  void SIMPLESHADOW();
};

// ------------------------------------------------------------ display-mode list

class TVIDEOMODELIST : public TMZCLASS {
 public:
  TARRAY* MODELIST;  // PVIDEOMODE entries from 1, owned

  TVIDEOMODELIST();
  ~TVIDEOMODELIST() override;

  // The first mode of that size and depth; with BPP 0 the deepest of that size
  // (the first listed among equals); nil when none.
  PVIDEOMODE MODEAVAIL(MZINTEGER XSIZE, MZINTEGER YSIZE, MZINTEGER BPP);
  MZINTEGER MODECOUNT();
  PVIDEOMODE MODEINFO(MZINTEGER IDX);
  void ADDMODE(PVIDEOMODE VIDEOMODEPTR);
  void SCANMODELIST();
  void CLEARMODELIST();
};

// The list, scanned from the driver on the first call.
TVIDEOMODELIST* VIDEOMODELIST();
void ADDVIDEOMODE(PVIDEOMODE VIDEOMODEPTR);

// ------------------------------------------------------------ screen storage

// Closes the screen, keeping its mode, flags, cursor and (optionally) pixels;
// destroying it opens the screen again with them.
class TVIDEOSTORAGE : public TMZCLASS {
 public:
  TIMAGE* STOREDIMAGE = nullptr;
  MZINTEGER STOREDFLAGS = 0;
  MZINTEGER STORAGENOTES = 0;
  TVIDEOCURSOR* HANDLECURSOR = nullptr;

  explicit TVIDEOSTORAGE(MZBOOLEAN PRESERVE_CONTENTS);
  ~TVIDEOSTORAGE() override;
};

// Closes graphics, frees the mode list and the driver, and clears the unit's globals (tests).
void mz8graph_reset();

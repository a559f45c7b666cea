// Fonts: the TFONT interface, bitmap fonts with the built-in system font, and LOADFONT.
#pragma once

#include <cstdint>

#include "mz8suite/mz8alpha.h"
#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"

class TIMAGE;

constexpr MZFLAGS FONT_NORMAL = 0;
constexpr MZFLAGS FONT_ANTIALIAS = 1;
constexpr MZFLAGS FONT_FIXEDSIZE = 0x10000;

// A font: its character size, flags, text measures and text drawing into an image.
class TFONT : public TMZCLASS {
 public:
  ~TFONT() override = default;

  virtual void SETFONTSIZE(MZINTEGER FONTX, MZINTEGER FONTY);
  virtual void SETFONTFLAGS(::MZFLAGS FLAGS, MZBOOLEAN VALUE);
  virtual MZINTEGER TEXTHEIGHT(const MZSTRING& TXT);
  virtual MZINTEGER TEXTWIDTH(const MZSTRING& TXT);
  // TXT with the top-left corner of its first cell at (X, Y) of TARGET.
  virtual void WRITEIMAGE(TIMAGE* TARGET, MZINTEGER X, MZINTEGER Y, const MZSTRING& TXT, TCOLOUR COL) = 0;
  virtual void WRITETEXTURE(TIMAGE* TARGET, MZINTEGER X, MZINTEGER Y, const MZSTRING& TXT, TIMAGE* TEXTURE,
                            MZINTEGER TX, MZINTEGER TY) = 0;

  MZINTEGER CHARSIZEX = 0;
  MZINTEGER CHARSIZEY = 0;
  ::MZFLAGS FONTFLAGS = 0;

 protected:
  // TFONT.CREATE: flags 0, then the size. Derived constructors that need their
  // own SETFONTSIZE call it themselves once they are set up.
  TFONT(MZINTEGER FONTX, MZINTEGER FONTY);
  TFONT() = default;
};

// A font whose glyphs are cells of a one-bit alpha map: the glyph of code c
// occupies map rows 16c to 16c + 15 from column 0.
class TFONT_BITMAP : public TFONT {
 public:
  // The built-in 8 x 16 system font.
  static TFONT_BITMAP* SYSTEMFONT();
  // A font of the fixed size FONTX x FONTY without glyphs; the file is not read.
  static TFONT_BITMAP* LOAD_RAW(const MZFILEPATH& FILENAME, MZINTEGER FONTX, MZINTEGER FONTY);
  ~TFONT_BITMAP() override;

  void WRITEIMAGE(TIMAGE* TARGET, MZINTEGER X, MZINTEGER Y, const MZSTRING& TXT, TCOLOUR COL) override;
  void WRITETEXTURE(TIMAGE* TARGET, MZINTEGER X, MZINTEGER Y, const MZSTRING& TXT, TIMAGE* TEXTURE, MZINTEGER TX,
                    MZINTEGER TY) override;

  TALPHAMAP* ALPHAMAP = nullptr;
  MZINTEGER BYTESPERCHAR = 0;

 private:
  TFONT_BITMAP(MZINTEGER FONTX, MZINTEGER FONTY) : TFONT(FONTX, FONTY) {}
};

// The built-in font's 4096 bytes: 256 glyphs of 16 rows, most significant bit leftmost.
extern const uint8_t SYSFONT[4096];

// The system font (made on first use and kept to program end) and the font of
// TIMAGE.WRITEXY, which is the system font.
extern TFONT* FONT_SYSTEM;
extern TFONT* DEFAULTFONT;

// Names ending in .ttf or .qtf (any case) open as TrueType (nil when the face
// cannot be opened); any other name gives a bitmap font of X x Y without glyphs.
TFONT* LOADFONT(const MZFILEPATH& FILENAME, MZINTEGER X, MZINTEGER Y);





// Makes the system font when it is not there yet (unit start-up).
void mz8fonts_init();

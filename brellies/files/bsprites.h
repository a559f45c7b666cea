// The game's sprite table and glyph sets read from their sheets, and the glyph-text writer.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

class TIMAGE;

constexpr MZINTEGER SPRITEMAX = 2000;
constexpr MZINTEGER FONTMAX = 256;

// Slot k holds the image of kind k (nil when empty); sizes as read from the sheet.
extern TIMAGE* SPRITEP[SPRITEMAX + 1];
extern uint8_t SPRITEW[SPRITEMAX + 1], SPRITEH[SPRITEMAX + 1];
// The opaque box of each sheet image, corners included; an image without an
// opaque pixel keeps X1 = W - 1, Y1 = H - 1, X2 = Y2 = 0.
extern MZINTEGER SPRITEX1[SPRITEMAX + 1], SPRITEY1[SPRITEMAX + 1];
extern MZINTEGER SPRITEX2[SPRITEMAX + 1], SPRITEY2[SPRITEMAX + 1];
extern MZINTEGER SPRITEN;          // the image count of the sheet read last
extern MZSTRING SPRITEFILENAME;    // the sprite sheet under MAINDIR

// Glyph set 1 (full size) and 2 (half size): 1-26 A-Z, 27-35 digits 1-9, 36 digit 0.
extern TIMAGE* FONTP[FONTMAX + 1];
extern uint8_t FONTW[FONTMAX + 1], FONTH[FONTMAX + 1];
extern TIMAGE* FONT2P[FONTMAX + 1];
extern uint8_t FONT2W[FONTMAX + 1], FONT2H[FONTMAX + 1];

// The glyph sheet's path under MAINDIR.
extern const char* const GLYPHFILENAME;

// Reads MAINDIR + SPRITEFILENAME into the sprite table and fills the copy slots
// TILE_COLOURED_FIRST to KIND_RECOLOURED_LAST. 0 on success; a sheet that cannot
// be read, ends early, holds more than 2000 images or lacks a copy source shows
// the re-install message and ends the program with EXITCODE_REFUSED.
MZINTEGER LOADSPRITES();
// Reads the glyph sheet MAINDIR + FONTNAME into both glyph sets; failures as
// LOADSPRITES, and every glyph 1 to 36 must be there with both sides above 0.
MZINTEGER LOADQFONT(const MZSTRING& FONTNAME);
// Turns every pixel whose brightest channel is below 127 black.
void MAKETRANSPARENTLOWERTHIRD(TIMAGE*& DST);
// Upper-case text in glyph set FONT (1 or 2) with its glyph tops on Y; Z has no effect.
void QFXTEXT(TIMAGE* DST, MZINTEGER FONT, MZINTEGER X, MZINTEGER Y, const MZSTRING& S, MZINTEGER Z);
// The pen position after QFXTEXT's text (X when FONT is neither 1 nor 2).
MZINTEGER qfxtext_end(MZINTEGER FONT, MZINTEGER X, const MZSTRING& S);

// The copy slots' sources: the sprite the table copies into SLOT (TILE_COLOURED_FIRST
// to KIND_RECOLOURED_LAST), or 0 for any other slot.
MZINTEGER copy_source(MZINTEGER SLOT);
// Frees every sprite and glyph image (the shutdown and the tests).
void free_sprites_and_glyphs();

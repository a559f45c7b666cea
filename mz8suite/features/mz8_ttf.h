// TrueType fonts: TFONT_TRUETYPE over FreeType, with a per-glyph cache of rendered coverage maps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "mz8suite/mz8fonts.h"

// Byte of a text to Unicode code point: code page 437 with the system's own differences.
extern const uint16_t ASCIITOUNICODE[256];

// FreeType's five grey levels as the raster holds them, and what the cache makes of them.
extern uint8_t TTF_RASTER_PALETTE[5];
constexpr int TTF_RESOLUTION = 96;
// The largest font file read: the biggest faces a desktop has hold some tens of MB; a larger file
// is one that cannot be read.
constexpr size_t kMaxFontFileBytes = size_t(64) << 20;

// One rendered glyph: a raster of 2 em x (em + 2) pixels with the font's added rows above and
// below, the first buffer row the top.
struct TTRUETYPERASTER {
  MZINTEGER ROWS = 0, COLS = 0, WIDTH = 0, FLOW = 0;
  std::vector<uint8_t> BUFFER;
  MZINTEGER SIZE = 0;
};

struct TTRUETYPEGLYPH {
  bool LOADED = false;
  TTRUETYPERASTER RASTERMAP;
  MZINTEGER WIDTH = 0;
  MZINTEGER ADVANCE = 0;
  std::unique_ptr<TALPHAMAP> ALPHAMAP;  // a view of RASTERMAP.BUFFER
  MZINTEGER HEIGHT = 0;
};
using PTRUETYPEGLYPH = TTRUETYPEGLYPH*;

struct TtfFaceData;  // the FreeType objects

class TFONT_TRUETYPE : public TFONT {
 public:
  // The font at FONTX x FONTY points, or nil when the file is missing or not a
  // TrueType (sfnt outline) face.
  static TFONT_TRUETYPE* LOAD_TTF(const MZFILEPATH& FILENAME, MZINTEGER FONTX, MZINTEGER FONTY);
  ~TFONT_TRUETYPE() override;

  void SETFONTSIZE(MZINTEGER FONTX, MZINTEGER FONTY) override;
  void SETFONTFLAGS(::MZFLAGS FLAGS, MZBOOLEAN VALUE) override;
  MZINTEGER TEXTHEIGHT(const MZSTRING& TXT) override;
  MZINTEGER TEXTWIDTH(const MZSTRING& TXT) override;
  void WRITEIMAGE(TIMAGE* TARGET, MZINTEGER X, MZINTEGER Y, const MZSTRING& TXT, TCOLOUR COL) override;
  void WRITETEXTURE(TIMAGE* TARGET, MZINTEGER X, MZINTEGER Y, const MZSTRING& TXT, TIMAGE* TEXTURE, MZINTEGER TX,
                    MZINTEGER TY) override;

  // Renders the glyph into its cache entry when it is not loaded yet.
  void ASSERTGLYPH(MZINTEGER GLYPHIDX);
  void CLEARGLYPHS();
  // The glyph index of a text byte; -1 for one outside the face.
  MZINTEGER glyph_index(uint8_t ch) const;

  MZINTEGER NUM_GLYPHS = 0;
  MZINTEGER X_PPEM = 0, Y_PPEM = 0;  // pixels per em at the current size
  // Rows added to every glyph raster above and below the em's Y_PPEM + 2 for the face's whole
  // extent at this size; a text drawn at Y covers rows Y - RASTER_ABOVE on.
  MZINTEGER RASTER_ABOVE = 0, RASTER_BELOW = 0;
  bool HAS_CHARMAP = false;
  std::vector<TTRUETYPEGLYPH> GLYPHTABLE;

 private:
  TFONT_TRUETYPE() = default;
  void size_raster();
  // VISIT(glyph) for each text byte the face has a glyph for, in order, the glyph loaded first.
  template <class Visit>
  void for_each_glyph(const MZSTRING& TXT, Visit visit);
  std::unique_ptr<TtfFaceData> face_;
};

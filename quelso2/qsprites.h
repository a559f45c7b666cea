// The toolkit's built-in images read from its sprite sheet, and square icon sheets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mz8suite/mz8types.h"
#include "platform/platform.h"

class TIMAGE;

// ---------------------------------------------------------------- sheet records

// One sprite record of a .qsp sheet: its size, its two position values and its pixels as red,
// green, blue bytes, rows top to bottom.
struct SheetSprite {
  MZINTEGER W = 0, H = 0;
  MZINTEGER PX = 0, PY = 0;
  std::vector<uint8_t> RGB;
};

// Reads a sheet as a byte stream, from a file or from memory. Every read that runs past the end
// raises the library's exception, so a cut-off sheet fails like any other unreadable one.
class SheetReader {
 public:
  explicit SheetReader(platform::File& file) : file_(&file) {}
  SheetReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // The 4 leading bytes (ignored) and the record count.
  MZINTEGER read_count();
  // The next record. A side of 0 raises unless ALLOW_EMPTY (the record is then an empty image).
  void read_sprite(SheetSprite& out, bool allow_empty = false);

 private:
  void read(void* dst, size_t n);
  platform::File* file_ = nullptr;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0, pos_ = 0;
};

// ---------------------------------------------------------------- the toolkit's images

constexpr MZINTEGER MAXQIMAGEN = 256;
constexpr MZINTEGER QIMAGES_EXPECTED = 200;
// QIMAGE[1..QIMAGEN] are the sheet's records; QIMAGE[0] a 10 x 10 image each load makes.
extern TIMAGE* QIMAGE[MAXQIMAGEN + 1];
extern MZINTEGER QIMAGEN;
// When set, the sheet must hold exactly 200 images.
extern MZBOOLEAN CHECKIMAGESN;

// Whether built-in image I is drawn with black as its transparent colour.
bool qimage_transparent(MZINTEGER I);

// Reads "data\quelso.qsp" under MAINDIR into QIMAGE in the back buffer's format; 0 on success.
// No open screen is fatal; an unreadable sheet is reported and ends the program in order.
MZINTEGER LOADIMAGES();
void UNLOADIMAGES();

// ---------------------------------------------------------------- square icon sheets

constexpr MZINTEGER MAXSPN = 1100;
extern TIMAGE* SPP[MAXSPN + 1];
extern MZINTEGER SPPX[MAXSPN + 1], SPPY[MAXSPN + 1];
extern MZINTEGER SPA[MAXSPN + 1];  // average colour, a device colour of the back buffer
extern MZINTEGER SPN;

// Reads the sheet FILENAME into SPP; 0 on success, failures as LOADIMAGES.
MZINTEGER LOADSQUARES(const MZSTRING& FILENAME);
void UNLOADSQUARES();


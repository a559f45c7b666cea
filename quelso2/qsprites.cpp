// The toolkit's built-in images read from its sprite sheet, and square icon sheets.
#include "quelso2/qsprites.h"

#include <cstring>

#include "mz8suite/convert.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/reg.h"
#include "quelso2/qcolour.h"
#include "quelso2/qfiles.h"
#include "quelso2/qreset.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

// Reads two kinds of sprite sheet into global image tables through one SheetReader: a count first,
// then a header and pixels for each record. LOADIMAGES fills QIMAGE from the fixed toolkit sheet,
// and LOADSQUARES fills SPP from a named sheet along with positions and average colours. Loaded
// sprites start at index 1; index 0 holds a small image made here. Both loaders need active video,
// free the previous set first, and treat a bad sheet as a total failure: partial results are
// dropped, a message is shown and the program is told to exit.
TIMAGE* QIMAGE[MAXQIMAGEN + 1] = {};
MZINTEGER QIMAGEN = 0;
MZBOOLEAN CHECKIMAGESN = true;

TIMAGE* SPP[MAXSPN + 1] = {};
MZINTEGER SPPX[MAXSPN + 1] = {}, SPPY[MAXSPN + 1] = {};
MZINTEGER SPA[MAXSPN + 1] = {};
MZINTEGER SPN = 0;

namespace {

const char* const kSheetName = "data\\quelso.qsp";

// A check of the sheet failed; it has been reported already.
struct SheetRefused {};

void free_image(TIMAGE*& img) {
  delete img;
  img = nullptr;
}

// Makes a W x H image of a record, pixels put as device colours of the back buffer. The
// average of the pixels goes to SUM when asked.
TIMAGE* image_of(const SheetSprite& s, int64_t* sum = nullptr) {
  // The caller owns the new image. SUM receives channel totals, not averages, and must arrive
  // zeroed; the caller does the division.
  auto* img = new TIMAGE(s.W, s.H);
  const uint8_t* p = s.RGB.data();
  for (MZINTEGER y = 0; y < s.H; ++y)
    for (MZINTEGER x = 0; x < s.W; ++x, p += 3) {
      img->PUTPIXEL(x, y, img->RGB(p[0], p[1], p[2]));
      if (sum) {
        sum[0] += p[0];
        sum[1] += p[1];
        sum[2] += p[2];
      }
    }
  return img;
}

void free_qimages() {
  // Goes through the whole table rather than up to QIMAGEN, which may hold a rejected count or
  // exceed the number of images made before a failure. Slot 0 is left for its own handling.
  for (MZINTEGER i = 1; i <= MAXQIMAGEN; ++i) free_image(QIMAGE[i]);
  QIMAGEN = 0;
}

void free_squares() {
  for (TIMAGE*& img : SPP) free_image(img);
  SPN = 0;
}

}  // namespace

// ---------------------------------------------------------------- SheetReader

void SheetReader::read(void* dst, size_t n) {
  // The reader has two sources, an open file or a memory block. In both, a short read is fatal, so
  // a truncated sheet never passes as a complete one.
  if (file_) {
    if (file_->read(dst, n) != static_cast<long long>(n)) FATAL("sheet ends before its records do");
    return;
  }
  // Written as a subtraction because pos_ + n could wrap round for a huge n; it relies on pos_
  // never exceeding size_.
  if (n > size_ - pos_) FATAL("sheet ends before its records do");
  std::memcpy(dst, data_ + pos_, n);
  pos_ += n;
}

MZINTEGER SheetReader::read_count() {
  uint8_t head[6];
  read(head, sizeof head);
  // The count is the last two bytes of the six, low byte first: 44 and 1 give 300. The four bytes
  // before it are consumed but not used.
  return MZINTEGER(head[4]) | MZINTEGER(head[5]) << 8;
}

void SheetReader::read_sprite(SheetSprite& out, bool allow_empty) {
  uint8_t head[6];
  read(head, sizeof head);
  // Sides are single bytes, so a sprite is at most 255 by 255; the positions are 16-bit, low byte
  // first.
  out.W = head[0];
  out.H = head[1];
  out.PX = MZINTEGER(head[2]) | MZINTEGER(head[3]) << 8;
  out.PY = MZINTEGER(head[4]) | MZINTEGER(head[5]) << 8;
  if (!allow_empty && (out.W == 0 || out.H == 0)) FATAL("sheet record of size 0");
  // Three bytes per pixel: a 16 by 16 sprite reads 768. The buffer is resized for each record, so
  // one SheetSprite can serve a whole sheet.
  out.RGB.resize(size_t(out.W) * size_t(out.H) * 3);
  read(out.RGB.data(), out.RGB.size());
}

// ---------------------------------------------------------------- the toolkit's images

bool qimage_transparent(MZINTEGER I) {
  static constexpr MZINTEGER ranges[][2] = {{1, 7},     {10, 10},   {12, 12},   {18, 18},   {20, 45},
                                            {51, 78},   {81, 82},   {87, 109},  {120, 129}, {134, 159},
                                            {169, 200}};
  // Both ends of a range are included: 7 is transparent, 8 is not.
  for (const auto& r : ranges)
    if (I >= r[0] && I <= r[1]) return true;
  return false;
}

MZINTEGER LOADIMAGES() {
  if (!VIDEOACTIVE()) FATAL("LoadImages: videoActive=FALSE");
  free_qimages();
  // The sheet name is relative, so the current folder has to be set before the file is opened.
  SETCURRENTDIR(MAINDIR);
  bool failed = false;
  platform::File file;
  try {
    if (!file.open(kSheetName, platform::File::Read)) FATAL(MZSTRING("cannot open ") + kSheetName);
    SheetReader reader(file);
    QIMAGEN = reader.read_count();
    // Must come before the loop, which writes QIMAGE[i] up to this count and would run past the
    // table.
    if (QIMAGEN > MAXQIMAGEN) {
      QRUNTIMEERROR(MZSTRING("LoadImages: too many sprites ") + MAINDIR + kSheetName);
      throw SheetRefused{};
    }
    if (CHECKIMAGESN && QIMAGEN != QIMAGES_EXPECTED) {
      QRUNTIMEERROR("LoadImages: qImageN<>200");
      throw SheetRefused{};
    }
    SheetSprite s;
    for (MZINTEGER i = 1; i <= QIMAGEN; ++i) {
      reader.read_sprite(s);
      QIMAGE[i] = image_of(s);
    }
  } catch (...) {
    // Whatever went wrong is reduced to a flag, so the file is closed and the images are freed in
    // one place below.
    failed = true;
  }
  if (failed) QRUNTIMEERROR("LoadImages: exception occured");
  file.close();
  if (failed) {
    free_qimages();  // nothing of the sheet is used
    QMESSAGEWND5(-1, -1,
                 "/hError loading data\\quelso.qsp/nThere was an error while reading the file/n  "
                 "data\\quelso.qsp/nthe file may be lost or corrupt./nPlease re-install the software to "
                 "fix this problem.",
                 MZSTRING(), MZSTRING(), MZSTRING(), MZSTRING());
    EXITQUELSO(EXITCODE_REFUSED);
  }
  free_image(QIMAGE[0]);
  QIMAGE[0] = new TIMAGE(10, 10);
  for (MZINTEGER i = 1; i <= QIMAGEN; ++i)
    if (qimage_transparent(i)) {
      // Black is the colour left out when these images are drawn. After a failure QIMAGEN is 0, so
      // this loop touches nothing.
      QIMAGE[i]->TRANSPARENT = QBLACK;
      QIMAGE[i]->SETFLAG(IMAGE_TRANSPARENT, true);
    }
  return 0;
}

void UNLOADIMAGES() {
  // Cleared before the images go. QIMAGE[0] survives until the teardown or the next load replaces
  // it.
  INIT2COMPLETE = false;
  free_qimages();
}

// ---------------------------------------------------------------- square icon sheets

MZINTEGER LOADSQUARES(const MZSTRING& FILENAME) {
  if (!VIDEOACTIVE()) FATAL("LoadSquares: videoActive=FALSE");
  free_squares();
  bool failed = false;
  platform::File file;
  try {
    if (!file.open(FILENAME.view(), platform::File::Read)) FATAL("cannot open " + FILENAME);
    SheetReader reader(file);
    SPN = reader.read_count();
    if (SPN > MAXSPN) {
      QRUNTIMEERROR("LoadSquares: too many sprites " + FILENAME);
      // Reset at once, since the count has already been stored and is too large for the table.
      SPN = 0;
      throw SheetRefused{};
    }
    SheetSprite s;
    for (MZINTEGER i = 1; i <= SPN; ++i) {
      reader.read_sprite(s);  // a side of 0 fails here, before the average divides by it
      SPPX[i] = s.PX;
      SPPY[i] = s.PY;
      int64_t sum[3] = {0, 0, 0};
      SPP[i] = image_of(s, sum);
      // Dividing by W and then by H truncates to the same value as dividing by the area: a total
      // of 101 over 2 by 2 pixels gives 50, then 25.
      SPA[i] = MZINTEGER(video_rgb(MZINTEGER(sum[0] / s.W / s.H), MZINTEGER(sum[1] / s.W / s.H),
                                   MZINTEGER(sum[2] / s.W / s.H)));
    }
  } catch (...) {
    failed = true;
  }
  if (failed) {
    QRUNTIMEERROR("LoadSquares: exception occured");
    free_squares();
  }
  free_image(SPP[0]);
  SPP[0] = new TIMAGE(1, 1);
  SPP[0]->CLS(QBLACK);
  file.close();
  if (failed) {
    const MZSTRING name = FORMESSAGE(FILENAME);
    QMESSAGEWND5(-1, -1, "/hError loading ", name, "/nThere was an error while reading the file/n", name,
                 "/nthe file may be lost or corrupt./nPlease re-install the software to fix this problem.");
    EXITQUELSO(EXITCODE_REFUSED);
  }
  return 0;
}

void UNLOADSQUARES() {
  free_image(SPP[0]);
  for (MZINTEGER i = 1; i <= SPN; ++i) {
    if (!SPP[i]) {
      // A gap within the counted range is reported and skipped, so the remaining images are still
      // freed.
      QRUNTIMEERROR("unloadSquares ->/nloop = " + I2S(i) + "/nimage=NIL");
      continue;
    }
    free_image(SPP[i]);
  }
  // With the count at 0, a second call finds nothing to free or report.
  SPN = 0;
}

namespace {

void free_sheets() {
  free_qimages();
  free_image(QIMAGE[0]);
  free_squares();
  // The loaders and UNLOADSQUARES leave old positions and averages in place; only this teardown
  // clears them.
  for (MZINTEGER i = 0; i <= MAXSPN; ++i) SPPX[i] = SPPY[i] = SPA[i] = 0;
}

const UnitReset sprites_teardown(quelso2_units(), free_sheets);
const UnitState sprites_state(quelso2_units(), CHECKIMAGESN);

}  // namespace

// Picture files loaded by their extension, and pictures fitted to the screen or to a box.
#include "quelso2/qimgload.h"

#include <algorithm>
#include <cmath>

#include "mz8suite/features/mz8_imgsink.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8imgload.h"
#include "quelso2/myjpeg.h"
#include "quelso2/qfiles.h"
#include "quelso2/qos.h"
#include "quelso2/qreset.h"
#include "quelso2/qscale.h"

MZINTEGER MYLOADIMAGEERROR = MYLOAD_OK;

namespace {

bool one_of(const MZSTRING& ext, std::initializer_list<const char*> list) {
  return std::any_of(list.begin(), list.end(), [&](const char* e) { return ext.view() == e; });
}

// A fitted side: the picture's side divided by the ratio, never below one pixel.
MZINTEGER fitted(MZINTEGER side, double r) { return std::max<MZINTEGER>(1, MZINTEGER(std::trunc(side / r))); }

}  // namespace

TIMAGE* MYLOADIMAGE(const MZSTRING& FILENAME) {
  MYLOADIMAGEERROR = MYLOAD_OK;
  if (!FILEEXISTS(FILENAME) || GETHUGEFILESIZE(FILENAME) == 0) return nullptr;
  // Reading needs no write access, so a read-only file is read as it is; MYATTRIBUTES keeps
  // what the toolkit has always left there.
  const MZINTEGER attributes = file_attributes(FILENAME);
  if (attributes != -1) MYATTRIBUTES = attributes & ~FILE_ATTR_READONLY;
  const MZSTRING ext = ANSIUPPERCASE(EXTRACTFILEEXT(FILENAME));
  TIMAGE* result = nullptr;
  if (one_of(ext, {".JPG", ".JPE", ".JPEG", ".JFIF", ".JIF", ".QTG"})) {
    if (!READ_JPEG_FILE(result, FILENAME)) {
      result = nullptr;
      MYLOADIMAGEERROR = MYLOAD_JPEG;
    }
  } else if (one_of(ext, {".BMP", ".BMQ", ".GIF", ".PCX"})) {
    try {
      result = LOADIMAGE(FILENAME);
    } catch (...) {
      result = nullptr;
      MYLOADIMAGEERROR = MYLOAD_LIBRARY;
    }
  } else {
    MYLOADIMAGEERROR = MYLOAD_EXTENSION;
  }
  return result;
}

TIMAGE* load_screen_picture(const MZSTRING& FILENAME) {
  ImageSideLimit limit(SCREEN_PICTURE_MAX_SIDE);
  return MYLOADIMAGE(FILENAME);
}

void LOADMYSCREENIMAGE(TIMAGE*& TITLEIMAGE, const MZSTRING& FNAME) {
  TIMAGE* t = load_screen_picture(FNAME);
  TITLEIMAGE = t;
  if (!t || !VIDEO123) return;
  double r = 1.0;
  if (t->MYWIDTH > VIDEO123->MYWIDTH) r = double(t->MYWIDTH) / VIDEO123->MYWIDTH;
  if (t->MYHEIGHT / r > VIDEO123->MYHEIGHT) r = double(t->MYHEIGHT) / VIDEO123->MYHEIGHT;
  if (r <= 1.0) return;
  auto* fit = new TIMAGE(fitted(t->MYWIDTH, r), fitted(t->MYHEIGHT, r));
  QSCALEIMAGE(t, fit);
  delete t;
  TITLEIMAGE = fit;
}

void LOADMYSCREENIMAGE2(TIMAGE*& TITLEIMAGE, const MZSTRING& FNAME, MZINTEGER W, MZINTEGER H) {
  TITLEIMAGE = nullptr;
  TIMAGE* t = MYLOADIMAGE(FNAME);
  if (!t) return;
  W = std::max<MZINTEGER>(W, 1);
  H = std::max<MZINTEGER>(H, 1);
  double r = double(t->MYWIDTH) / W;
  if (t->MYHEIGHT / r > H) r = double(t->MYHEIGHT) / H;
  auto* fit = new TIMAGE(fitted(t->MYWIDTH, r), fitted(t->MYHEIGHT, r));
  t->PASTE_SCALE(fit, 0, 0, fit->MYWIDTH - 1, fit->MYHEIGHT - 1);
  delete t;
  TITLEIMAGE = fit;
}

namespace {
const UnitState imgload_state(quelso2_units(), MYLOADIMAGEERROR);
}  // namespace

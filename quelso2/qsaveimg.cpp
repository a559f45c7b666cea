// Images saved as JPEG or 24-bit BMP files, with the save-error message window.
#include "quelso2/qsaveimg.h"

#include <exception>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8image.h"
#include "quelso2/myio.h"
#include "quelso2/myjpeg.h"
#include "quelso2/qfiles.h"
#include "quelso2/qfolders.h"
#include "quelso2/qvideo_globals.h"

namespace {

constexpr char kBmpSaveError[] = "error #1 saving BMP file";

// The folder made and the read-only question asked; false when the caller
// must not write (the user kept the file, or its mark could not be removed).
bool ready_to_write(const MZSTRING& FILENAME) {
  // A file in the current folder has no folder to make.
  const MZSTRING folder = EXTRACTFILEPATH(FILENAME);
  if (!folder.empty()) QCREATEDIRECTORY(folder);
  return !CHECKFORREADONLY(FILENAME, "File", "overwrite");
}

}  // namespace

void FILESAVEMESSAGE(const MZSTRING& PATHNAME, const MZSTRING& FILENAME) {
  QMESSAGEWND5(-3, -1, "/hError Saving File!/nUnable to save the file:/n/n ", FORMESSAGE(PATHNAME),
               FORMESSAGE(FILENAME),
               "/n/nMaybe the disk does not have enough free space./nFree some disk space and try again,",
               "/nor try saving the file to a different location.");
}

void SAVEMYIMAGE(TIMAGE* SRC, const MZSTRING& FILENAME) {
  if (!SRC || SRC->MYWIDTH <= 0 || SRC->MYHEIGHT <= 0) FATAL(kBmpSaveError);
  const MZINTEGER w = SRC->MYWIDTH, h = SRC->MYHEIGHT;
  const MZINTEGER pad = (4 - (3 * w) % 4) % 4;
  const int64_t size = 54 + int64_t(h) * (3 * int64_t(w) + pad);
  if (size > 0x7FFFFFFF) FATAL(kBmpSaveError);
  FieldFile f;
  try {
    // The file reaches the disk only at commit, atomically: a failure leaves
    // the old file and no partial one.
    f.create(FILENAME.view());
    f.put('B');
    f.put('M');
    WRITEINT2(f, MZINTEGER(size));
    WRITEWORD2(f, 0);
    WRITEWORD2(f, 0);
    WRITEINT2(f, 54);
    WRITEINT2(f, 40);
    WRITEINT2(f, w);
    WRITEINT2(f, h);
    WRITEWORD2(f, 1);
    WRITEWORD2(f, 24);
    WRITEINT2(f, 0);
    WRITEINT2(f, 0);
    WRITEINT2(f, 3000);
    WRITEINT2(f, 3000);
    WRITEINT2(f, 0);
    WRITEINT2(f, 0);
    const WholeClipScope whole(SRC);
    for (MZINTEGER y = h - 1; y >= 0; --y) {
      for (MZINTEGER x = 0; x < w; ++x) {
        uint32_t p = SRC->GETPIXEL(x, y);
        f.put(uint8_t(blue_of(p)));
        f.put(uint8_t(green_of(p)));
        f.put(uint8_t(red_of(p)));
      }
      for (MZINTEGER i = 0; i < pad; ++i) f.put(0);
    }
    f.check();
    f.commit();
  } catch (const std::exception&) {
    f.close();
    FATAL(kBmpSaveError);
  }
}

MZINTEGER MYSAVEJPEG(TIMAGE* SRC, const MZSTRING& FILENAME, MZINTEGER COMPRESSION) {
  if (!ready_to_write(FILENAME)) return -1;
  bool ok = false;
  if (SRC && SRC->MYWIDTH > 0 && SRC->MYHEIGHT > 0) {
    const WholeClipScope whole(SRC);
    ok = WRITE_JPEG_FILE(SRC, FILENAME, COMPRESSION);
  }
  if (ok) return 0;
  // The writer replaces files atomically: nothing is left to delete.
  FILESAVEMESSAGE(FILENAME, "");
  return -1;
}

MZINTEGER MYSAVEBMP(const MZSTRING& FILENAME, TIMAGE* SRC) {
  if (!ready_to_write(FILENAME)) return -1;
  try {
    SAVEMYIMAGE(SRC, FILENAME);
    return 0;
  } catch (...) {
    FILESAVEMESSAGE(FILENAME, "");
    return 1;
  }
}

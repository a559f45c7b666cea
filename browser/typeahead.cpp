// The browse dialog's type-ahead search: keys typed in quick succession select the next entry
// whose name begins with them.
#include "browser/browsedialog.h"
#include "mz8suite/mz8timer.h"
#include "platform/platform.h"
#include "quelso2/afile.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/quelso2.h"

namespace {

// Keys closer together than this extend the prefix.
constexpr double KEY_PAUSE = 1.1;

char upper_az(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// A name shorter than the prefix is compared whole, and so never matches.
bool begins_with(const MZSTRING& name, const MZSTRING& prefix) {
  if (name.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (upper_az(name[i]) != upper_az(prefix[i])) return false;
  return true;
}

}  // namespace

MZINTEGER BrowseDialog::FINDFILEATKEY(uint8_t KEY) {
  int A = 0;
  const bool extend = KEYTIMER && KEYTIMER->GETELAPSED() < KEY_PAUSE;
  if (extend) {
    KEYSTR += char(KEY);
    A = 1;
  } else {
    KEYSTR = MZSTRING(std::string(1, char(KEY)));
  }
  if (KEYTIMER) KEYTIMER->RESTART();
  MZINTEGER STOPAT = FILEP2;
  if (FILEP2 < 0 || FILEP2 >= FILECOUNT) STOPAT = FILEP2 = 0;
  if (FILECOUNT <= 0) {
    platform::beep();
    return 0;
  }
  for (;;) {
    if (A == 2) A = 0;
    if (A == 1) A = 2;
    else ++FILEP2;
    if (FILEP2 >= FILECOUNT) FILEP2 = 0;
    if (begins_with(AGET(FILEP2 + 1), KEYSTR)) break;
    if (FILEP2 == STOPAT && A != 2) {
      platform::beep();
      return 0;
    }
  }
  if (FILEP2 < FILEVIEWY) FILEVIEWY = FILEP2;
  if (FILEP2 > FILEVIEWY + FILESSHOWN - 1) FILEVIEWY = FILEP2 - FILESSHOWN + 1;
  COUNT2PREV = 5.0 / 17.0;
  if (BROWSERTIMER) BROWSERTIMER->RESTART();
  COUNT2PREVBOOL = true;
  if (AGETN(FILEP2 + 1) != KIND_FOLDER) WNDREC->FILENAME = AGET(FILEP2 + 1);
  return 1;
}

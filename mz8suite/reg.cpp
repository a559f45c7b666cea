// reg: where things are: the program folder, the user's special folders, the
// desktop's resolution, and the registry routines (no registry on this system).
#include "mz8suite/reg.h"

#include <cctype>
#include <string>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8os.h"
#include "mz8suite/mz8state.h"
#include "platform/platform.h"

MZSTRING MAINDIR;
MZSTRING MAINFOLDER;
MZSTRING DESIGNDIRECTORY;
MZSTRING DEVDIR;
MZSTRING ROOTDIR;
MZSTRING DESKDIR;
MZSTRING FONTSDIR;
MZSTRING DOCUMENTSDIR;
MZINTEGER WINXRES = 0, WINYRES = 0, WINBPP = 0;
MZINTEGER WINREFRESH = 0, HDC1 = 0, HWND1 = 0;
TREGRECT MYRECT2 = {0, 0, 0, 0};

MZSTRING folder_name_of(const MZSTRING& dir) {
  std::string s = dir.str();
  if (!s.empty() && s.back() == '\\') s.pop_back();
  size_t slash = s.rfind('\\');
  return MZSTRING(slash == std::string::npos ? s : s.substr(slash + 1));
}

MZSTRING GETSPECIALPATH(MZINTEGER N) {
  platform::SpecialFolder f;
  switch (N) {
    case 5: f = platform::SpecialFolder::Documents; break;
    case 0:
    case 16: f = platform::SpecialFolder::Desktop; break;
    case 20: f = platform::SpecialFolder::Fonts; break;
    case 39: f = platform::SpecialFolder::Pictures; break;
    case 40: f = platform::SpecialFolder::Home; break;
    default: return "";
  }
  std::string s = platform::special_folder(f);
  // The shell gives folders without a trailing separator, roots aside.
  if (s.size() > 1 && s.back() == '\\') s.pop_back();
  return MZSTRING(s);
}

MZSTRING GETWINREGSTR(uint32_t, const MZSTRING&, const MZSTRING&) { FATAL("getWinRegStr error 1"); }

uint32_t GETWINREGDWORD(uint32_t, const MZSTRING&, const MZSTRING&) { FATAL("getWinRegDWORD error 1"); }

void SETWINREGSTR(uint32_t, const MZSTRING&, const MZSTRING&, const MZSTRING&) {}

void FLUSHKEY(uint32_t, const MZSTRING&) {}

MZINTEGER SETWALLPAPER(const MZSTRING&, MZINTEGER, MZINTEGER) { return 0; }

MZSTRING I2S(MZINTEGER SI) { return I2S(int64_t{SI}); }

namespace {

// The desktop mode takes the place of the display adapter's registry values
// and of the display's device capabilities alike.
void read_desktop_mode() {
  platform::DisplayMode m = platform::desktop_mode();
  if (m.width > 0 && m.height > 0 && m.bpp > 0) {
    WINXRES = m.width;
    WINYRES = m.height;
    WINBPP = m.bpp;
  }
}

}  // namespace

void MYGETWINRES2() { read_desktop_mode(); }

namespace {

// The folders need no display; they are read at start-up before main.
void read_folders() {
  DEVDIR = "\\";
  std::string root = DEVDIR.str().substr(0, 3);
  for (char& c : root) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ROOTDIR = root;
  DESKDIR = GETSPECIALPATH(16);
  FONTSDIR = GETSPECIALPATH(20);
  DOCUMENTSDIR = GETSPECIALPATH(5);
}

void read_program_folder() {
  MAINDIR = DIR_APPHOME();
  if (MAINDIR.empty() || MAINDIR[MAINDIR.size() - 1] != '\\') MAINDIR += '\\';
  MAINFOLDER = folder_name_of(MAINDIR);
  DESIGNDIRECTORY = MAINDIR + "designs\\";
}

// Before main: everything but the desktop mode, which needs the display and so
// waits for reg_startup after the platform has started.
const bool folders_read = (read_program_folder(), read_folders(), true);

// Recorded once the folders are read: those are the values a reset puts back.
const UnitState reg_state(mz8suite_units(), MAINDIR, MAINFOLDER, DESIGNDIRECTORY, DEVDIR, ROOTDIR, DESKDIR,
                          FONTSDIR, DOCUMENTSDIR, WINXRES, WINYRES, WINBPP, WINREFRESH, HDC1, HWND1,
                          MYRECT2);

}  // namespace

void MYGETWINRES() {
  read_folders();
  WINXRES = WINYRES = WINBPP = 0;
  read_desktop_mode();
}

void reg_startup() {
  read_program_folder();
  MYGETWINRES();
  if (WINXRES == 0 || WINYRES == 0 || WINBPP == 0) MYGETWINRES2();
}

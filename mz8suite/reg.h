// reg: where things are: the program folder, the user's special folders, the
// desktop's resolution, and the registry routines (no registry on this system).
#pragma once

#include <cstdint>

#include "mz8suite/convert.h"
#include "mz8suite/mz8types.h"

extern MZSTRING MAINDIR;          // the program's folder, with its trailing "\"
extern MZSTRING MAINFOLDER;       // the last component of MAINDIR
extern MZSTRING DESIGNDIRECTORY;  // MAINDIR + "designs\"
extern MZSTRING DEVDIR;           // the system folder: the file-system root here
extern MZSTRING ROOTDIR;          // its root, lower case
extern MZSTRING DESKDIR;          // desktop folder, without a trailing "\"
extern MZSTRING FONTSDIR;         // fonts folder, without a trailing "\"
extern MZSTRING DOCUMENTSDIR;     // documents folder, without a trailing "\"
extern MZINTEGER WINXRES, WINYRES, WINBPP;  // desktop mode; 0 when none was obtained
extern MZINTEGER WINREFRESH, HDC1, HWND1;
struct TREGRECT { MZINTEGER LEFT, TOP, RIGHT, BOTTOM; };
extern TREGRECT MYRECT2;

// Root keys of the registry routines.
constexpr uint32_t HKEY_CURRENT_USER = 0x80000001u;
constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr uint32_t HKEY_CURRENT_CONFIG = 0x80000005u;

// Reads the folders and the desktop mode into the globals.
void MYGETWINRES();
// The fall-back source of the desktop mode.
void MYGETWINRES2();
// The path of a special folder by its shell number (5 documents, 16 desktop,
// 20 fonts, 39 pictures, 40 home), without a trailing "\"; empty for others.
MZSTRING GETSPECIALPATH(MZINTEGER N);
// There is no registry here: every key is missing, so these raise their
// "error 1" and the writers do nothing.
MZSTRING GETWINREGSTR(uint32_t H, const MZSTRING& PATH, const MZSTRING& NAME);
uint32_t GETWINREGDWORD(uint32_t H, const MZSTRING& PATH, const MZSTRING& NAME);
void SETWINREGSTR(uint32_t H, const MZSTRING& PATH, const MZSTRING& NAME, const MZSTRING& DATA);
void FLUSHKEY(uint32_t H, const MZSTRING& PATH);
MZINTEGER SETWALLPAPER(const MZSTRING& PATH, MZINTEGER TILE, MZINTEGER STYLE);
// The 32-bit form of convert.h's I2S, beside it so that a call picks one by its argument's type.
MZSTRING I2S(MZINTEGER SI);

// The unit's start-up: the program folder, the folders, then the desktop mode.
// The folders are read before main already; the desktop mode needs the display,
// so the program calls this once the platform has started (tests call it again
// after changing the surroundings).
void reg_startup();
// The last component of a folder with a trailing "\" (a drive root gives "C:").
MZSTRING folder_name_of(const MZSTRING& dir);

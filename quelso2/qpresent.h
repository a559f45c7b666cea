// The toolkit's present step: pointer and overlays drawn into the back buffer, the back buffer
// (tinted for one frame when asked) shown on the screen, then taken off again; frame timing,
// the present counter and the re-layout hand-shake.
#pragma once

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"

class TTIMER;

// One-shot tint of the next present: amount 0 to 255 (0 or less none) and device colour.
extern MZINTEGER TINTVAL;
extern TCOLOUR TINTCOLOR;
// Presents since the last display test; FAILED_PRESENT marks a failed one.
extern MZINTEGER VIDEO123BUGCOUNTER;
constexpr MZINTEGER FAILED_PRESENT = 2000000000;
// The display test runs at this count, or at the held limit while a mouse button is down.
constexpr MZINTEGER PRESENT_TEST_COUNT = 200000;
constexpr MZINTEGER PRESENT_TEST_COUNT_HELD = 210000;
extern TTIMER* LASTVIDEO123UPDATETIME;
extern double VIDEOMYUPDATEDELAY;  // seconds the last ordinary present step took
extern double RETRACETIME;         // seconds between the ends of the last two ordinary presents
extern double LASTRETRACETIME;
extern MZINTEGER DEPTHREBOOT;      // 1: the back buffer's depth differs from the screen's
extern MZINTEGER DEBUGSTATE;       // not 0: the present step leaves the pointer shape alone
extern MZINTEGER SHOWVIDEO123BUGCOUNTER;
extern MZINTEGER VIDEO123BUGCOUNTER7;

void VIDEOMYUPDATE();
void SETWREBOOT();
void CHECKWREBOOT();
MZBOOLEAN TIMETOUPDATEVIDEO123();
MZBOOLEAN TIMETOUPDATEPROGRESS();

// Called inside the present stage of every present before the screen is touched; a test
// makes it throw to stand for a display that fails there.
using PresentFaultProc = void (*)();
extern PresentFaultProc present_fault_hook;

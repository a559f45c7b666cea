// Window shell: the program's one window, its event procedure and pump, the latched input and the request codes.
#pragma once

#include <cstdint>

#include "mz8suite/mz8suite.h"
#include "mz8suite/mz8types.h"
#include "platform/vkeys.h"

class TFONT;
class TIMAGE;

namespace platform {
struct Event;
}

// ------------------------------------------------------------ window and shell state

extern MZINTEGER WINSHELLHANDLE;  // 0 until the window is made; the toolkit may set it to 0
extern MZINTEGER WINSHELLHINST;
extern MZSTRING WINSHELLAPPTITLE;
extern MZBOOLEAN WINSHELLACTIVE;
extern MZBOOLEAN WINSHELLFULLSCREEN;
extern MZBOOLEAN NORESIZEWINDOW;
extern MZBOOLEAN DONTCREATEWINDOW;  // one-shot: the next windowed access leaves the window alone
extern MZBOOLEAN WINDOWMAXIMIZED;   // one-shot
extern MZBOOLEAN DONT_CLOSE;        // a close only records a request for the frame loops
extern MZBOOLEAN RUNWHILEMINIMIZED;
extern MZINTEGER WINLEFT, WINTOP;   // outer top-left in windowed mode
extern MZINTEGER WINMINX, WINMINY;

// ------------------------------------------------------------ pointers

// A system pointer: 0 is no pointer; the others are the shapes loaded when the window is made.
using MZCURSOR = MZINTEGER;
extern MZCURSOR NORMALCURSOR;
extern MZCURSOR MYCUR_ARROW, MYCUR_WAIT, MYCUR_SIZEALL, MYCUR_SIZEWE, MYCUR_SIZENESW,
    MYCUR_SIZENS, MYCUR_SIZENWSE, MYCUR_CROSS, MYCUR_IBEAM;
extern MZCURSOR MYCUR_NIL;  // the toolkit's "no pointer" kind: shows nothing
extern MZCURSOR CURRENTCURSOR;
extern MZINTEGER SHOWCURSORSTATE;
extern MZBOOLEAN WINSHELL_SHOWSYSCURSOR;

// ------------------------------------------------------------ hooks

using WINSHELLHOOK = void (*)();
extern WINSHELLHOOK WINSHELL_ONERROR, WINSHELL_ONALERT, WINSHELL_ONCLOSE, WINSHELL_ONMOUSE,
    WINSHELL_ONACTIVATE, WINSHELL_ONDEACTIVATE;
extern WINSHELLHOOK HOOK_MZ8GRAPH_UPDATE, HOOK_MZ8GRAPH_LOCK, HOOK_MZ8GRAPH_UNLOCK;

// ------------------------------------------------------------ globals of the video layer, toolkit and game

extern MZINTEGER RESX, RESY, BPP;  // screen mode in use or requested
extern MZINTEGER RESX2, RESY2;     // the client area's current size
extern MZINTEGER VIDFLAGS;
extern MZBOOLEAN USINGWINRES;
extern MZBOOLEAN IGNOREWINRESDIFFERENCE;
extern TFONT* F1;
extern TFONT* F2;
extern TFONT* F3;
extern TFONT* F4;
extern TFONT* F7;
constexpr int MESSAGETEXT_SIZE = 5121;  // indices 0 to 5120, zero-terminated
extern char MESSAGETEXT1[MESSAGETEXT_SIZE];
extern char MESSAGETEXT2[MESSAGETEXT_SIZE];
extern char MESSAGETEXT4[MESSAGETEXT_SIZE];
extern char* MESSAGEP;
extern MZSTRING JPEG_MY_ERROR_BUFFER;
extern TIMAGE* MPT2IMAGE;
extern MZINTEGER QMPT, QMPT0;
extern MZBOOLEAN QMOUSEOVEREDIT;
extern MZINTEGER WREBOOT;
extern MZBOOLEAN OSWIN95, OSWIN98, OSWINME;

// ------------------------------------------------------------ latched input

// A boolean table indexed -4 to 4 (joystick directions and buttons).
struct JOYTABLE {
  bool v[9] = {};
  bool& operator[](int i) { return v[i + 4]; }
  bool operator[](int i) const { return v[i + 4]; }
};

extern MZINTEGER QMXPREP, QMYPREP, QMX, QMY, QMX0, QMY0;
// QMX of a pointer that left the window.
constexpr MZINTEGER POINTER_OFF_WINDOW = 100000;
extern MZINTEGER QMBPREP, QMBPREP2, QMB, QMB0;
extern MZINTEGER QDOUBLECLICKPREP, QDOUBLECLICKX, QDOUBLECLICKY, QDOUBLECLICK;
extern MZINTEGER MBKEY, MBKEY2;

extern bool QKEYSPREP[256], QKEYSPREP2[256], QKEYS[256], QKEYS0[256], QKEYS2[256], QKEYS3[256];
// Shift, Control or Alt held (latched keys).
inline bool any_modifier_held() { return QKEYS[VK_SHIFT] || QKEYS[VK_CONTROL] || QKEYS[VK_MENU]; }
// The key is down in this frame's latch and was up in the one before.
inline bool key_newly_pressed(uint8_t vk) { return QKEYS[vk] && !QKEYS0[vk]; }
extern MZBOOLEAN QKEYPRESSED, QKEYRELEASED;
extern uint32_t QKEY7PREP, QKEY7, QKEY8PREP, QKEY8, QKEY3, QKEY5, QKEY6;
extern unsigned char QKEY, QKEY2;  // NO_KEY: none
// QKEY and QKEY2 when no key was typed.
constexpr unsigned char NO_KEY = 255;
// QKEY2 of the extended keys (QKEY 0): their scan codes.
constexpr unsigned char SC_HOME = 71, SC_UP = 72, SC_PGUP = 73, SC_LEFT = 75, SC_RIGHT = 77, SC_END = 79,
                        SC_DOWN = 80, SC_PGDN = 81, SC_INSERT = 82, SC_DELETE = 83;
extern MZBOOLEAN DONTOPENMENU;
extern MZINTEGER FOCUSKILLED;
extern MZBOOLEAN KEYSPROCESSED;

extern JOYTABLE QJBPREP, QJBPREP2, QJB, QJB0;
extern MZBOOLEAN QJBPRESSED, QJBRELEASED;
extern uint32_t JOYX, JOYY;
extern MZBOOLEAN JOYRIGHT, JOYUP, JOYLEFT, JOYDOWN;
extern MZBOOLEAN JOY1, JOY2, JOY3, JOY4;
extern MZBOOLEAN JOYPRESENT;
struct TJOYCAPS {
  uint32_t XMIN = 0, XMAX = 65535, YMIN = 0, YMAX = 65535;
};
extern TJOYCAPS MYJOYCAPS;

// The request that every loop reads after each toolkit step and sets back to REQUEST_NONE when it
// has acted on it.
extern MZINTEGER QREBOOT;
extern MZINTEGER QREBOOT3;  // a pending REQUEST_DESKTOP, moved into QREBOOT by the next latch
extern MZINTEGER XREBOOT;   // REQUEST_REDRAW after the window was activated or deactivated

// The request codes of QREBOOT.
constexpr MZINTEGER REQUEST_NONE = 0;
constexpr MZINTEGER REQUEST_REDRAW = -1;    // redraw after a screen change
constexpr MZINTEGER REQUEST_CLOSE = -2;     // the user asked to close the window
constexpr MZINTEGER REQUEST_DESKTOP = -3;   // the desktop's display mode changed
constexpr MZINTEGER REQUEST_WINDOW = 1;     // the window was destroyed or restored, or the header's Back
constexpr MZINTEGER REQUEST_MINIMISE = 2;   // the header's minimise button
constexpr MZINTEGER REQUEST_HELP = 3;       // the header's help button

// A close, a destroyed window or a desktop change is pending: the screen that reads it ends and
// leaves the request to the screens below.
inline bool leave_request_pending() {
  return QREBOOT == REQUEST_DESKTOP || QREBOOT == REQUEST_CLOSE || QREBOOT == REQUEST_WINDOW;
}

// The toolkit's full-screen flag: 1 full screen, 0 windowed. The pump reads it
// to decide whether a minimised window may keep running, so it lives here, below
// the toolkit, which sets it.
extern MZINTEGER FULLSCREEN;

// ------------------------------------------------------------ the shell

void WINSHELL(const MZSTRING& title);
MZBOOLEAN WINSHELL_ACTIVE();
MZINTEGER WINSHELL_REGISTER();
void WINSHELL_WINDOWOPEN(const MZSTRING& title, MZINTEGER exstyle, MZINTEGER style, MZINTEGER x,
                         MZINTEGER y, MZINTEGER width, MZINTEGER height);
void WINSHELL_ACCESS_WINDOW(MZINTEGER width, MZINTEGER height);
void WINSHELL_ACCESS_FULLSCREEN();
MZINTEGER WINSHELL_DESKTOPDEPTH();
void WINSHELL_TERMINATE();
void RELEASEMOUSECLIP();
void SETWINCURSOR(MZCURSOR cursor);
void WINSHELL_ALERTBOX(const MZSTRING& caption, const char* text1, const char* text2);
// True only when the user chose OK; false without a window or a box that can be shown.
MZBOOLEAN WINSHELL_OKCANCELBOX(const MZSTRING& caption, const char* text);
void CHECKWINDOWFITS(MZINTEGER& width, MZINTEGER& height);
// The window frame on the desktop: outer left, top, width and height (all 0 without a window).
void WINSHELL_WINDOWRECT(MZINTEGER& X, MZINTEGER& Y, MZINTEGER& W, MZINTEGER& H);
// The desktop's usable area, the part its panels leave free; RIGHT and BOTTOM are exclusive.
void WINSHELL_USABLEAREA(MZINTEGER& LEFT, MZINTEGER& TOP, MZINTEGER& RIGHT, MZINTEGER& BOTTOM);
// Sets the window's caption (copied zero-terminated into MESSAGETEXT1 on the way).
void WINSHELL_SETCAPTION(const MZSTRING& TEXT);
// Moves the window frame's top-left corner to (X, Y), keeping its size (windowed only).
void WINSHELL_MOVEWINDOW(MZINTEGER X, MZINTEGER Y);

// ------------------------------------------------------------ event procedure and pump

// Handles one platform event as the window procedure does its message.
void WINSHELL_WINDOWPROC(const platform::Event& e);
void WINSHELL_PROCESS();
void WINSHELL_IDLE(MZINTEGER milliseconds);
void WINSHELL_CHECKDISPLAY();
MZBOOLEAN RESWINEQUAL();
// Called each time a minimised pump is about to wait (tests drive the window from it).
extern WINSHELLHOOK winshell_minimised_wait_hook;

// ------------------------------------------------------------ latch

void WINSHELL_PROCESSMYKEYS();
void WINSHELL_CLEARQKEYS2();
void WINSHELL_CLEARQKEYS3();
void WINSHELL_STOPMYKEYS();
void WINSHELL_MYMOUSEFIX();
void TASKSWITCHFIX();

// What the shell last asked of the platform's pointer (tests and diagnostics).
struct AppliedCursor {
  bool visible = true;
  MZCURSOR cursor = 0;
};
AppliedCursor winshell_applied_cursor();

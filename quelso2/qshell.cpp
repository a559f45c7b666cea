// Toolkit clipboard and desktop integration: text to and from the clipboard,
// documents, folders and web pages opened with the desktop's own programs, and
// the error box shown when that fails.
#include "quelso2/qshell.h"

#include <cstring>
#include <string>

#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/qfiles.h"
#include "quelso2/qglobals.h"
#include "quelso2/qos.h"
#include "quelso2/qreset.h"
#include "quelso2/qvideo_globals.h"

MZSTRING HELPFILE;
MZSTRING LICENCEFILE;
MZBOOLEAN MINIMIZEONCANCELMODE = true;

const char* const HTMLERROR_CAPTION = "Error";
const char* const HTMLERROR_TEXT =
    "Error -> Unable to open HTML browser\n"
    "Please install a web browser before you can view this page.";

namespace {

// Whether the system pointer was shown before BEFOREWINBOX.
bool g_cursor_before_box = true;
// True while the box of an opener's late failure is open.
bool g_reporting_late = false;

// Without a window the shell has no messages to pump (and its pump would
// refuse to run).
void default_pump() {
  if (WINSHELLHANDLE != 0) WINSHELL_PROCESS();
}
bool default_cursor_shown() { return WINSHELL_SHOWSYSCURSOR; }
void default_toggle_cursor() {
  WINSHELL_SHOWSYSCURSOR = !WINSHELL_SHOWSYSCURSOR;
  default_pump();
  platform::show_cursor(WINSHELL_SHOWSYSCURSOR);
}
void default_pointer_kind(MZINTEGER kind) { QMPT = kind; }
bool default_full_screen() { return FULLSCREEN == 1; }
MZSTRING default_program_folder() { return MAINDIR.empty() ? MZSTRING(platform::program_folder()) : MAINDIR; }
void default_halt() { platform::exit_process(0); }
void default_close_graphics() { CLOSEGRAPHICS(); }

// The error box's caption and text as the message window's markup.
MZSTRING html_error_markup() {
  std::string m = std::string("/h") + HTMLERROR_CAPTION + "/n";
  for (const char* c = HTMLERROR_TEXT; *c; ++c) m += *c == '\n' ? std::string("/n") : std::string(1, *c);
  return MZSTRING(m);
}
// As the toolkit's process step takes it: locked unless it already is.
void default_take_screen() {
  if (VIDEOACTIVE() && !VIDEO()->GETDISPLAYLOCK()) VIDEOLOCK();
}

const QShellServices kDefaultServices = {
    .present = nullptr,
    .release_screen = VIDEOUNLOCK,
    .take_screen = default_take_screen,
    .update_screen = VIDEOUPDATE,
    .pump = default_pump,
    .close_graphics = default_close_graphics,
    .halt = default_halt,
    .system_cursor_shown = default_cursor_shown,
    .toggle_system_cursor = default_toggle_cursor,
    .set_pointer_kind = default_pointer_kind,
    .full_screen = default_full_screen,
    .program_folder = default_program_folder,
};

void call(void (*f)()) {
  if (f) f();
}
void pump() { call(QSHELLSERVICES.pump); }
bool cursor_shown() {
  return QSHELLSERVICES.system_cursor_shown ? QSHELLSERVICES.system_cursor_shown() : true;
}
void toggle_cursor() { call(QSHELLSERVICES.toggle_system_cursor); }

// The steps around a started program: present and release the screen, show
// the system pointer, minimise when asked, open, then put the pointer back.
// A failed open shows the error window on the way.
void open_with_steps(const MZSTRING& S, bool minimise) {
  call(QSHELLSERVICES.present);
  call(QSHELLSERVICES.release_screen);
  bool shown = cursor_shown();
  if (!shown) toggle_cursor();
  pump();
  if (minimise) platform::window_minimize();
  if (QSHELLSERVICES.program_folder) SETCURRENTDIR(QSHELLSERVICES.program_folder());
  // One argument to the desktop's opener, never a command line.
  if (!platform::open_with_desktop(S.view())) HTMLERROR();
  pump();
  if (!shown) toggle_cursor();
}

bool full_screen() { return QSHELLSERVICES.full_screen && QSHELLSERVICES.full_screen(); }

}  // namespace

QShellServices QSHELLSERVICES = kDefaultServices;

namespace {
const UnitState shell_state(quelso2_units(), HELPFILE, LICENCEFILE, MINIMIZEONCANCELMODE, QSHELLSERVICES,
                            g_cursor_before_box, g_reporting_late);
}  // namespace

void STR2CLIP(const MZSTRING& STR) { platform::clipboard_set_text(STR.view()); }

void CLIP2STR(MZSTRING& STR) { STR = MZSTRING(platform::clipboard_text()); }

void SHOWFILE(const MZSTRING& S) { open_with_steps(S, full_screen()); }

void SHOWHTMLFILE(const MZSTRING& S) { open_with_steps(S, true); }

void VISITWEBSITE(MZINTEGER N, const MZSTRING& WEBADDRESS) {
  if (N == 1) {
    call(QSHELLSERVICES.close_graphics);
    pump();
    if (!platform::open_with_desktop(WEBADDRESS.view())) HTMLERROR();
    pump();
    call(QSHELLSERVICES.halt);
    platform::exit_process(0);  // the halt must not come back
  }
  SHOWHTMLFILE(WEBADDRESS);
  pump();
}

void SHOWHELPCONTENTS() {
  // No system help viewer here: a help file is opened like any document, and
  // an empty name does nothing.
  if (!HELPFILE.empty()) platform::open_with_desktop(HELPFILE.view());
  pump();
}

void LICENCEAGREEMENT() {
  SHOWFILE(LICENCEFILE);
  pump();
}

void HTMLERROR() {
  // The player is told in the game's own window: brought back from the task bar
  // when the open minimised it (the pumps below wait while it is), its screen taken
  // back, the toolkit's message window.
  const bool game_window = VIDEOACTIVE() && platform::window_exists();
  if (game_window && platform::window_minimized()) platform::window_restore();
  BEFOREWINBOX();
  std::strncpy(MESSAGETEXT1, HTMLERROR_TEXT, MESSAGETEXT_SIZE - 1);
  MESSAGETEXT1[MESSAGETEXT_SIZE - 1] = 0;
  if (game_window) {
    call(QSHELLSERVICES.take_screen);
    QMESSAGEWND5(-1, -1, html_error_markup(), "", "", "", "");
  } else {
    // No game screen to show it in: the system box, which is no reason to stop
    // when it cannot be shown either (the platform writes the text to stderr).
    QWINMESSAGEBOX(WINSHELLHANDLE, MESSAGETEXT1, HTMLERROR_CAPTION, MB_OK);
  }
  AFTERWINBOX();
}

void report_late_open_failure() {
  // While the box is open, openers that end are still reaped (each would stay a zombie till it
  // closes); a failure among them is told by the next box, once this one is closed.
  if (g_reporting_late) {
    platform::late_open_failure_pending();
    return;
  }
  if (!platform::take_late_open_failure()) return;
  struct Reporting {
    Reporting() { g_reporting_late = true; }
    ~Reporting() { g_reporting_late = false; }
  } reporting;
  HTMLERROR();
}

void BEFOREWINBOX() {
  if (QSHELLSERVICES.set_pointer_kind) QSHELLSERVICES.set_pointer_kind(0);
  g_cursor_before_box = cursor_shown();
  if (!g_cursor_before_box) toggle_cursor();
  for (int i = 0; i < 3; ++i) {
    pump();
    call(QSHELLSERVICES.update_screen);
  }
  pump();
  MINIMIZEONCANCELMODE = false;
}

void AFTERWINBOX() {
  pump();
  if (!g_cursor_before_box) toggle_cursor();
  pump();
  MINIMIZEONCANCELMODE = true;
}

void CHOOSEWIN32FONT(LOGFONT&, MZINTEGER&, MZINTEGER&, MZSTRING&) {
  BEFOREWINBOX();
  // The desktop has no font chooser to ask: the answer is a cancel.
  AFTERWINBOX();
}

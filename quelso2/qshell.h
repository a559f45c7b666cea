// Toolkit clipboard and desktop integration: text to and from the clipboard,
// documents, folders and web pages opened with the desktop's own programs, and
// the error box shown when that fails.
#pragma once

#include "mz8suite/mz8types.h"
#include "quelso2/qstrlist.h"  // LOGFONT

// Clipboard (plain text, at most 255 characters on the way back).
void STR2CLIP(const MZSTRING& STR);
void CLIP2STR(MZSTRING& STR);

// Opening with the desktop's programs. S is a name relative to the program
// folder, a full path or (SHOWHTMLFILE, VISITWEBSITE) an http or https address.
void SHOWFILE(const MZSTRING& S);
void SHOWHTMLFILE(const MZSTRING& S);
void VISITWEBSITE(MZINTEGER N, const MZSTRING& WEBADDRESS);
void SHOWHELPCONTENTS();
void LICENCEAGREEMENT();
void HTMLERROR();
// The error box for an opener that was still running when the hand-off stopped
// waiting and has ended since with a failure: the toolkit's process step calls it
// each frame. While such a box is open it only reaps the openers that end; a failure among
// them has its box after this one.
void report_late_open_failure();
void BEFOREWINBOX();
void AFTERWINBOX();
// The font chooser; this desktop offers none, so it always reports a cancel
// and changes nothing.
void CHOOSEWIN32FONT(LOGFONT& LOGF, MZINTEGER& W, MZINTEGER& H, MZSTRING& FONTNAMESTR);

extern MZSTRING HELPFILE;
extern MZSTRING LICENCEFILE;
extern MZBOOLEAN MINIMIZEONCANCELMODE;

// The caption and text of the error: the toolkit's message window shows them in
// the game's window, the system box where there is no game screen.
extern const char* const HTMLERROR_CAPTION;
extern const char* const HTMLERROR_TEXT;

// Services of other units that these routines call around a started program
// or a system dialog. Units plug their routines in at start-up; a missing one
// is skipped.
struct QShellServices {
  void (*present)();               // the toolkit's present step
  void (*release_screen)();        // unlock the screen image
  void (*take_screen)();           // lock it again
  void (*update_screen)();         // present the screen image
  void (*pump)();                  // dispatch the window's messages
  void (*close_graphics)();
  void (*halt)();                  // ends the program; must not return
  bool (*system_cursor_shown)();
  void (*toggle_system_cursor)();  // show or hide the system pointer
  void (*set_pointer_kind)(MZINTEGER kind);
  bool (*full_screen)();
  MZSTRING (*program_folder)();    // with a trailing backslash
};
extern QShellServices QSHELLSERVICES;


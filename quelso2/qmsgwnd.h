// Message windows: a modal window with a heading, wrapped lines, up to ten labelled edit boxes and
// a row of buttons, laid out from markup over up to five strings; returns the button pressed.
#pragma once

#include <vector>

#include "mz8suite/mz8types.h"

constexpr int MAXWEDIT = 10;
// Edit slots 1..10 shared with the caller (slot 0 unused): text, maximum length, password look.
extern MZSTRING WEDIT[MAXWEDIT + 1];
extern MZINTEGER WLEN[MAXWEDIT + 1];
extern MZBOOLEAN WPASSWORD[MAXWEDIT + 1];
// Font codes of text lines (MESSAGEFONT, kept with the start-up's font codes) and of buttons,
// and the height of edit boxes.
extern MZINTEGER MESSAGEFONT;
extern MZINTEGER MESSAGEBUTTONFONT;
extern MZINTEGER MESSAGEEDITHEIGHT;

// Answers a built window before the user does: a button number (MESSAGE_CLOSED closed), or 0 to let the
// user answer. Nil: the user answers. Tests and scripted runs plug a responder in here.
using MessageResponderProc = MZINTEGER (*)(const MZSTRING& TEXT);
extern MessageResponderProc MESSAGERESPONDERP;

// The toolkit's message window (what QMESSAGEWND5 reaches once install_toolkit_windows ran).
MZINTEGER MESSAGEWINDOW5(MZINTEGER WX, MZINTEGER WY, const MZSTRING& WS, const MZSTRING& WS1, const MZSTRING& WS2,
                         const MZSTRING& WS3, const MZSTRING& WS4);
// QMESSAGEWND5 with one markup text.
MZINTEGER QMESSAGEWND(MZINTEGER WX, MZINTEGER WY, const MZSTRING& WS);
void CLEARWEDITS();

// What a laid-out window holds, for tests: the heading, the lines with their top offsets, the
// buttons' captions, the edit labels, and the window's size before the button row.
struct MessageLayout {
  MZSTRING heading;
  struct Line {
    MZSTRING text;
    MZINTEGER top = 0;
  };
  std::vector<Line> lines;
  std::vector<MZSTRING> buttons;
  std::vector<Line> labels;
  MZINTEGER focus = 0, file_box = 0;
  MZINTEGER W = 0, H = 0, R = -10;
};
MessageLayout layout_message(const MZSTRING* TEXTS, int COUNT);

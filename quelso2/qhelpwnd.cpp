// The toolkit's help window (the quick help, script pages read from the data tree and plain text
// pages) and the two-step tutorial.
#include "mz8suite/mz8override.h"
#include "quelso2/qhelpwnd.h"

#include <algorithm>
#include <memory>
#include <string>

#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "platform/vkeys.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qcaption.h"
#include "quelso2/qfiles.h"
#include "quelso2/qfonts.h"
#include "quelso2/qframe.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qimgload.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qplacement.h"
#include "quelso2/qpointer.h"
#include "quelso2/qpresent.h"
#include "quelso2/qrecover.h"
#include "quelso2/qreset.h"
#include "quelso2/qshell.h"
#include "quelso2/qsprites.h"
#include "quelso2/qupdate.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qwidgets.h"
#include "quelso2/qwindow.h"

// Opens a modal help box over the current screen and runs its own event loop until an event or a
// press outside closes it. HELPTIPSTR must be filled beforehand, because the size of the box and
// the kind of page are both worked out from it, while STATE records which kind was drawn. The
// screen is saved before the box is painted, serves again for redraws and is pasted back at the
// end. The tutorial steps stand apart: they show a message window and move TUTNAME according to
// the button chosen.
MZSTRING HELPTIPSTR[HELPTIPSTR_COUNT + 1];
MZINTEGER STATE = 0;
MZINTEGER SHOWHELPATSTARTUP = 0;

const char* const HELP_TOPICS[HELP_TOPIC_COUNT] = {
    "Getting Started",   "The Main Menu",     "Playing a Level",   "The Paddle",        "Balls and Shots",
    "Blocks",            "Pick Ups",          "Ducks and Ships",   "Scores and Health", "The Campaign",
    "Custom Levels",     "The Level Editor",  "Editor Tools",      "Saving Levels",     "Players",
    "Screen Settings",   "Keys and Shortcuts"};

namespace {

const UnitState help_state(quelso2_units(), HELPTIPSTR, STATE, SHOWHELPATSTARTUP);

// The order of the values matters: HELPTIP leaves its loop on QEVENT >= EV_CLOSE, which takes in
// EV_CROSS too, so an event that must keep the window open needs a number below 7702.
constexpr MZINTEGER EV_CHECKBOX = 5, EV_TOPICS = 7701, EV_CLOSE = 7702, EV_CROSS = 7703;
constexpr const char* kScriptFolder = "data\\Parvelle\\js\\";

// The box of one open help window.
struct HelpBox {
  MZINTEGER X = 0, Y = 0, W = 0, H = 0;
};

void write_heading(const HelpBox& b, const MZSTRING& STR) {
  if (TTF[97]) TTF[97]->WRITEIMAGE(VIDEO123, b.X + 17, b.Y + 13, STR, QBLACK);
}

// Picks image 80 for an unticked box and 79 for a ticked one, so SHOWHELPATSTARTUP must stay 0 or
// 1. Without the check box's button, as on pages that never made one, nothing is drawn.
void refresh_button5() {
  PBUTTON b = QBUTTONOF(EV_CHECKBOX);
  TIMAGE* img = QIMAGE[80 - SHOWHELPATSTARTUP];
  if (b && img) img->PASTE(VIDEO123, b->X + 5, b->Y + 5);
}

void write95(MZINTEGER x, MZINTEGER y, const MZSTRING& s) {
  if (TTF[95]) TTF[95]->WRITEIMAGE(VIDEO123, x, y, s, QBLACK);
}

// Lines of a text file, each without its line end (LF or CR LF) and cut at 255 characters. A
// longer line is read to its end but only its head kept, with a character past the cut so that
// a CR there is told from one that ends the line.
class LineReader {
 public:
  bool open(const MZSTRING& name) { return file_.open(name.view(), platform::File::Read); }
  // False at the end of the file; failed() tells a read error apart.
  bool next(MZSTRING& line) {
    std::string s;
    bool any = false;
    for (;;) {
      if (pos_ == len_) {
        const long long n = file_.read(buf_, sizeof buf_);
        if (n < 0) failed_ = true;
        // Text read before the end still counts, because any is already set: a last line without a
        // line end is returned, and the following call returns false.
        if (n <= 0) break;
        pos_ = 0;
        len_ = size_t(n);
      }
      const char c = buf_[pos_++];
      any = true;
      if (c == '\n') break;
      // Up to 256 characters are held. With a CR as character 255 and more text after it, the last
      // one held is character 256, so the CR stays in the text instead of being dropped as a line
      // end.
      if (s.size() <= kLineChars) s += c;
    }
    if (!s.empty() && s.back() == '\r') s.pop_back();
    line = MZSTRING(s.substr(0, kLineChars));
    return any;
  }
  bool failed() const { return failed_; }

 private:
  static constexpr size_t kLineChars = 255;
  platform::File file_;
  char buf_[4096];
  size_t pos_ = 0, len_ = 0;
  bool failed_ = false;
};

bool starts_with(const MZSTRING& s, std::string_view p) { return s.view().substr(0, p.size()) == p; }

// The text between the first `head` and the last `tail` characters; empty when they overlap.
MZSTRING between(const MZSTRING& s, size_t head, size_t tail) {
  // The sizes are unsigned, so without this test a short line would wrap the subtraction round to
  // a huge length.
  if (s.size() < head + tail) return "";
  return MZSTRING(s.view().substr(head, s.size() - head - tail));
}

MZSTRING undouble_backslashes(const MZSTRING& s) {
  std::string out;
  const std::string_view v = s.view();
  for (size_t i = 0; i < v.size(); ++i) {
    out += v[i];
    // Skips the second of each pair, so two backslashes become one and three become two.
    if (v[i] == '\\' && i + 1 < v.size() && v[i + 1] == '\\') ++i;
  }
  return MZSTRING(out);
}

// Draws the script page FNAME; a file or image that cannot be read ends the page there with
// one message.
void show_js(const HelpBox& b, const MZSTRING& FNAME) {
  // The script folder is a relative path, so both the script and its images are looked up from
  // MAINDIR.
  SETCURRENTDIR(MAINDIR);
  LineReader in;
  bool ok = in.open(FNAME);
  MZINTEGER offset = 0;
  while (ok) {
    MZSTRING line;
    const bool more = in.next(line);
    if (in.failed()) {
      ok = false;
      break;
    }
    // An empty line ends the page just as the end of the file does; a line that matches none of
    // the forms below is skipped.
    if (!more || line.empty()) break;
    // The specific forms come before the general writeln form, whose prefix they share. Taken as
    // text, this line would leave 25 - 18 - 7 = 0 characters and move down 15 pixels instead of
    // 10.
    if (line == "document.writeln(\"<br>\");") {
      offset += 10;
    } else if (starts_with(line, "document.writeln(\"<h2>")) {
      // The counts are lengths of script syntax: 22 characters up to and including <h2>, and 8 for
      // the closing tag, quote, bracket and semicolon. The heading has its own bar, so offset does
      // not move.
      write_heading(b, between(line, 22, 8));
    } else if (starts_with(line, "document.writeln(\"<img src='")) {
      TIMAGE* img = MYLOADIMAGE(MZSTRING(kScriptFolder) + undouble_backslashes(between(line, 28, 9)));
      if (!img) {
        ok = false;
        break;
      }
      img->PASTE(VIDEO123, b.X + 20, b.Y + 65 + offset);
      // The next item starts below the picture: one 100 pixels high moves offset on by 110.
      offset += img->MYHEIGHT + 10;
      delete img;
    } else if (starts_with(line, "document.writeln(\"")) {
      write95(b.X + 20, b.Y + 60 + offset, between(line, 18, 7));
      offset += 15;
    }
  }
  if (!ok) QMESSAGEWND(-1, -1, "Error loading script file:/n" + FORMESSAGE(FNAME));
}

// Matches the whole topic, case included. Since draw_page builds a file name only from a match,
// free text in entry 1 is drawn as text and never opened as a script.
const char* topic_of(const MZSTRING& s) {
  for (const char* t : HELP_TOPICS)
    if (s == t) return t;
  return nullptr;
}

// Sets STATE as well as drawing: 0 for the quick help, -1 for the rest. HELPTIP reads it to decide
// whether a help request should open the quick help on top.
void draw_page(const HelpBox& b) {
  const MZSTRING& first = HELPTIPSTR[1];
  if (first == "*") {
    STATE = 0;
    write_heading(b, "Quick Help");
    write95(b.X + 20, b.Y + 60, "For help using the software,");
    write95(b.X + 20, b.Y + 73, "press the Help Topics button below.");
    // The page is drawn again on a redraw request, so the earlier check box is cleared before a
    // new one is made.
    if (PBUTTON old = QBUTTONOF(EV_CHECKBOX)) QCLEARBUTTON(old);
    QBUTTON(EV_CHECKBOX, 1, b.X + 20, b.Y + 180, 300, 20, "#S");
    UNDERLINE(TTF[95], b.X + 40, b.Y + 185, 1, "Show this Help at Startup", QBLACK);
    UNBUTTONWH(1, b.X + 24, b.Y + 184, 12, 12);
    refresh_button5();
    return;
  }
  STATE = -1;
  if (const char* topic = topic_of(first)) {
    show_js(b, MZSTRING(kScriptFolder) + help_script_name(topic));
    return;
  }
  if (!F1) return;
  // The lines are centred on the screen, which works because box_for_page centres the box there
  // too. On a 640 wide screen mid is 319, and a text 100 wide starts at 269.
  const MZINTEGER mid = (VIDEO123->MYWIDTH - 1) / 2;
  const MZINTEGER tops[5] = {10, 50, 80, 110, 140};
  for (int i = 1; i <= 5; ++i) {
    const TCOLOUR c = i == 1 ? QBLACK : VIDEO123->RGB(110, 110, 0);
    F1->WRITEIMAGE(VIDEO123, mid - F1->TEXTWIDTH(HELPTIPSTR[i]) / 2, b.Y + tops[i - 1], HELPTIPSTR[i], c);
  }
}

void faded_button(MZINTEGER event, MZINTEGER x, MZINTEGER y, MZINTEGER w, MZINTEGER h, MZINTEGER r1, MZINTEGER g1,
                  MZINTEGER b1, MZINTEGER r2, MZINTEGER g2, MZINTEGER b2, const MZSTRING& caption) {
  // The old button goes first and the fade is painted before the new button, which is drawn over
  // it.
  if (PBUTTON old = QBUTTONOF(event)) QCLEARBUTTON(old);
  BARFADE(nullptr, x, y, x + w - 1, y + h - 1, 1, 1, r1, g1, b1, r2, g2, b2);
  QBUTTON(event, 1, x, y, w, h, caption);
}

void draw_box(const HelpBox& b) {
  const MZINTEGER X = b.X, Y = b.Y, W = b.W, H = b.H;
  VIDEO123->BAR(X, Y, X + W - 1, Y + H - 1, VIDEO123->RGB(200, 185, 162));
  VIDEO123->BAR(X + 6, Y + 6, X + W - 7, Y + 33, VIDEO123->RGB(210, 175, 130));
  VIDEO123->BAR(X + 6, Y + 41, X + W - 7, Y + H - 7, VIDEO123->RGB(200, 180, 150));
  BUTTONWH(1, X, Y, W, H);
  UNBUTTONWH(1, X + 5, Y + 5, W - 10, 30);
  UNBUTTONWH(1, X + 5, Y + 40, W - 10, H - 45);
  VIDEOMYUPDATE();
  {
    // Keeps long page lines off the side frames: a box at X 10 and 620 wide lets the page draw
    // from column 16 to 623.
    const ClipScope page(VIDEO123, X + 6, Y, X + W - 7, Y + H - 1);
    draw_page(b);
    QCOLOR = QBLACK;
    faded_button(EV_TOPICS, X + W - 240, Y + H - 40, 120, 20, 200, 185, 162, 195, 190, 172,
                 "&Help Topics~Open the Help Topics which contains the Tutorials#M");
    faded_button(EV_CLOSE, X + W - 100, Y + H - 40, 80, 20, 200, 185, 162, 195, 190, 172, "&Close#C");
    faded_button(EV_CROSS, X + W - 30, Y + 10, 20, 20, 220, 180, 150, 230, 188, 157, MZSTRING("X#") + char(VK_ESCAPE));
  }
  // The loop in HELPTIP closes on a button held outside the box, so the press that opened the
  // window has to be over before the loop starts.
  WAITBUTTONRELEASED();
}

// "Normal" in entry 2 is tested first and so wins over a leading "*". These two boxes are centred
// below the top 20 rows: on 640 x 480 the large one lands at 10, 90 and the small one at 100, 120.
// A text page is as wide as its widest line plus 20, but no wider than the screen.
HelpBox box_for_page() {
  const MZINTEGER SW = VIDEO123->MYWIDTH, SH = VIDEO123->MYHEIGHT;
  HelpBox b;
  if (HELPTIPSTR[2] == "Normal") {
    b.W = 620, b.H = 320;
    b.X = (SW - 620) / 2, b.Y = (SH - 20 - 320) / 2 + 20;
  } else if (!HELPTIPSTR[1].empty() && HELPTIPSTR[1].view()[0] == '*') {
    b.W = 440, b.H = 260;
    b.X = (SW - 440) / 2, b.Y = (SH - 20 - 260) / 2 + 20;
  } else {
    MZINTEGER w = 0;
    if (F1)
      for (int i = 1; i <= 5; ++i) w = std::max(w, F1->TEXTWIDTH(HELPTIPSTR[i]));
    b.W = std::min(w + 20, SW);
    b.X = (SW - b.W) / 2;
    b.H = 200;
    b.Y = (SH - 200) / 2;
  }
  return b;
}

void hatch_help_button(const HelpBox& b, bool opening) {
  if (!HELPBUTTON) return;
  const TBUTTON& h = *HELPBUTTON;
  const MZINTEGER hx2 = h.X + h.W - 1, hy2 = h.Y + h.H - 1;
  if (opening)
    QHATCHWINDOW(b.X, b.Y, b.X + b.W - 1, b.Y + b.H - 1, h.X, h.Y, hx2, hy2, 16);
  else
    QHATCHWINDOW(h.X, h.Y, hx2, hy2, b.X, b.Y, b.X + b.W - 1, b.Y + b.H - 1, 16);
}

}  // namespace

// "The Main Menu" becomes "the_main_menu.js"; the folder is added by the caller.
MZSTRING help_script_name(const MZSTRING& TOPIC) {
  std::string s(ANSILOWERCASE(TOPIC).view());
  std::replace(s.begin(), s.end(), ' ', '_');
  return MZSTRING(s + ".js");
}

void HELPTIPCURRENT() {
  // Entry 1 is not put back afterwards, so a caller that wants its own page again has to set it
  // anew.
  HELPTIPSTR[1] = "*";
  HELPTIP();
}

void HELPTIP() {
  if (!VIDEO123) return;
  QUELSOCURSOR(99);
  VIDEOMYUPDATE();
  // Both QCLEAROBJECTS calls run inside this raised level; outside it they would act at the
  // caller's level.
  InstanceScope tip(QINSTANCE + 1);
  QCLEAROBJECTS();
  const HelpBox b = box_for_page();
  // The box is drawn on the whole back buffer (its page narrower); the caller's clip comes back at the end.
  WholeClipScope whole(VIDEO123);
  // Has to be taken before the hatching and the box touch the screen, as it is the only copy to
  // restore from.
  const std::unique_ptr<TIMAGE> saved(VIDEO123->PRESERVE(0, 0, VIDEO123->MYWIDTH - 1, VIDEO123->MYHEIGHT - 1));
  hatch_help_button(b, true);
  draw_box(b);

  for (bool open = true; open;) {
    QMPT = 0;
    UPDATEQUELSO();
    switch (QREBOOT) {
      case REQUEST_DESKTOP:
      // QREBOOT stays set here, unlike in the cases below, so the request is still pending for the
      // calling code once the window has closed.
      case REQUEST_WINDOW: QEVENT = EV_CLOSE; break;
      case REQUEST_CLOSE:
        QREBOOT = REQUEST_NONE;
        QEVENT = EV_CLOSE;
        break;
      case REQUEST_REDRAW:
        QREBOOT = REQUEST_NONE;
        saved->PASTE(VIDEO123, 0, 0);
        draw_box(b);
        break;
      case REQUEST_MINIMISE:
        QREBOOT = REQUEST_NONE;
        MYMINIMIZE();
        break;
      case REQUEST_HELP:
        QREBOOT = REQUEST_NONE;
        // Runs a second help window inside this one. That window sets STATE to 0, so a further
        // help request does not stack another.
        if (STATE != 0) HELPTIPCURRENT();
        break;
      default: break;
    }
    if (QMB > 0 && (QMX < b.X || QMX > b.X + b.W - 1 || QMY < b.Y || QMY > b.Y + b.H - 1)) QEVENT = EV_CLOSE;
    if (QEVENT == EV_CHECKBOX) {
      SHOWHELPATSTARTUP = SHOWHELPATSTARTUP + 1 > 1 ? 0 : SHOWHELPATSTARTUP + 1;
      refresh_button5();
    }
    if (QEVENT == EV_TOPICS) SHOWHELPCONTENTS();
    if (QEVENT >= EV_CLOSE) open = false;
  }

  // The screen is restored while the whole buffer is still open to drawing. The closing hatch also
  // reaches outside the box, so the caller's clip returns only after it.
  saved->PASTE(VIDEO123, 0, 0);
  QCLEAROBJECTS();
  tip.leave();
  hatch_help_button(b, false);
  whole.leave();
  // Cleared so that the caller does not act on the event that closed the window.
  QEVENT = 0;
  WINSHELL_MYMOUSEFIX();
}

namespace {

// The answer counts the buttons in the order of the caption string: 1 help, 2 next, 3 previous, 4
// close. Next and Previous only change TUTNAME, without a range check; showing the step it then
// names is left to the caller.
MZINTEGER tutorial_step(MZINTEGER B, const char* heading, const char* subtitle, const char* lines1,
                        const char* lines2) {
  TUTSHOWING = 1;
  DEFAULTWND.SETBODY(210, 175, 130, 210, 175, 130);
  DEFAULTWND.SETHEAD(150, 140, 120, 150, 140, 120);
  const MZINTEGER answer =
      QMESSAGEWND5(B, -1, heading, subtitle, lines1, lines2, "/bShow Help Topics/bNext/bPrevious/bClose");
  if (answer == 1) HELPTIPCURRENT();
  if (answer == 2) ++TUTNAME;
  if (answer == 3) --TUTNAME;
  set_default_window();
  TUTSHOWING = 0;
  return answer;
}

}  // namespace

void SHOWTUT1(MZINTEGER B) {
  tutorial_step(B, "/hTurorial 1 - Step 1", "/nStarting a new game",
                "/n1. Choose Play in the main menu./n2. Pick a player, or make a new one.",
                "/n3. Choose the first level of the campaign./n4. Move the mouse to steer the paddle.");
}

// The numbering runs on from the first step, so the two windows read as one list of eight.
void SHOWTUT2(MZINTEGER B) {
  tutorial_step(B, "/hTurorial 1 - Step 2", "/nPlaying the level",
                "/n5. Jerk the mouse upwards to throw the ball./n6. Break every block to end the level.",
                "/n7. Catch the pick ups that fall./n8. Press Esc to leave the level.");
}

// Message windows: markup, word wrap, layout, the window with its lines, edit boxes and buttons,
// and the interaction loop that returns the button pressed.
#include "mz8suite/mz8override.h"
#include "platform/vkeys.h"
#include "quelso2/qmsgwnd.h"

#include <algorithm>

#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qcaption.h"
#include "quelso2/qcharmap.h"
#include "quelso2/qedit.h"
#include "quelso2/qfiles.h"
#include "quelso2/qfonts.h"
#include "quelso2/qrecover.h"
#include "quelso2/qreset.h"
#include "quelso2/quelso2.h"
#include "quelso2/qupdate.h"
#include "quelso2/qvalidate.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qplacement.h"
#include "quelso2/qwindow.h"

MZSTRING WEDIT[MAXWEDIT + 1];
MZINTEGER WLEN[MAXWEDIT + 1] = {};
MZBOOLEAN WPASSWORD[MAXWEDIT + 1] = {};
MZINTEGER MESSAGEBUTTONFONT = 1;
MZINTEGER MESSAGEEDITHEIGHT = 20;
MessageResponderProc MESSAGERESPONDERP = nullptr;

namespace {

const UnitState message_state(quelso2_units(), WEDIT, WLEN, WPASSWORD, MESSAGEBUTTONFONT,
                              MESSAGEEDITHEIGHT, MESSAGERESPONDERP);

MZINTEGER width_in(MZINTEGER code, const MZSTRING& s) {
  if (code == 0) return RAWFONT1 ? MZINTEGER(s.size()) * RAWFONT1->CHARSIZEX : 0;
  TFONT* f = font_of_code(code);
  return f ? f->TEXTWIDTH(s) : 0;
}

MZINTEGER line_height() {
  if (MESSAGEFONT <= 4) return 15;
  TFONT* f = font_of_code(MESSAGEFONT);
  return (f ? f->CHARSIZEY : 0) * 4 / 3 + 3;
}

MZINTEGER button_width(const MZSTRING& caption) {
  return std::max(width_in(MESSAGEBUTTONFONT, BUTTONTEXT(caption)) + 26, MZINTEGER(40));
}

enum class Kind { None, Line, Button, Heading, Label };

// Reads the markup into a layout. Text that comes before any line exists is not shown and does
// not widen the window; the tables grow with the markup.
class MarkupReader {
 public:
  explicit MarkupReader(MessageLayout& out) : m_(out), lh_(line_height()) {}

  void read(const MZSTRING* texts, int count) {
    m_.H = 80, m_.W = 0, m_.R = -10;
    if (count > 0 && texts[0].size() > 0 && texts[0][0] != '/') new_line();
    for (int t = 0; t < count; ++t) {
      const MZSTRING& s = texts[t];
      for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c != '/') {
          add(c);
          continue;
        }
        // "//" is a literal "/" inside the item: the item goes on.
        if (i + 1 < s.size() && s[i + 1] == '/') {
          add('/');
          ++i;
          continue;
        }
        if (!(t == 0 && i == 0)) end_item();
        if (i + 1 >= s.size()) break;  // a marker pair never spans two strings
        const char d = s[++i];
        switch (d) {
          case 'b':
            m_.buttons.emplace_back();
            current(Kind::Button, m_.buttons.size() - 1);
            break;
          case 'e':
            if (m_.labels.size() >= size_t(MAXWEDIT)) {
              QRUNTIMEERROR("qMessageWND5 -> too many edit boxes");
              break;
            }
            m_.H += MESSAGEEDITHEIGHT + 10;
            m_.labels.push_back({});
            current(Kind::Label, m_.labels.size() - 1);
            if (i + 1 < s.size() && (s[i + 1] == '*' || s[i + 1] == '^')) {
              m_.focus = MZINTEGER(m_.labels.size());
              if (s[i + 1] == '^') m_.file_box = m_.focus;
              ++i;
            }
            break;
          case 'h':
            m_.heading = "";
            current(Kind::Heading, 0);
            break;
          case 'n': new_line(); break;
          default: break;  // an unknown pair is dropped; the item goes on
        }
      }
    }
    end_item();
    // Each button enters the row once, with its whole caption as drawn: an item end inside a
    // caption (a dropped pair, the end of a string) does not finish it. Every button widens the
    // row, so the widest row is the whole one.
    for (const MZSTRING& caption : m_.buttons) {
      m_.R += button_width(caption) + 10;
      m_.W = std::max(m_.W, m_.R + 40);
    }
  }

 private:
  void current(Kind k, size_t index) {
    kind_ = k;
    index_ = index;
  }
  void new_line() {
    m_.H += lh_;
    m_.lines.push_back({});
    current(Kind::Line, m_.lines.size() - 1);
  }
  void add(char c) {
    switch (kind_) {
      case Kind::None: return;
      case Kind::Heading: m_.heading += c; return;
      case Kind::Button: m_.buttons[index_] += c; return;
      case Kind::Label: m_.labels[index_].text += c; return;
      case Kind::Line: break;
    }
    MZSTRING& line = m_.lines[index_].text;
    line += c;
    const MZINTEGER sw = VIDEO123 ? VIDEO123->MYWIDTH : 640;
    const MZINTEGER w = width_in(MESSAGEFONT, line) + 40;
    if (((c == ' ' || c == '\\') && w > 12 * sw / 16) || w > 15 * sw / 16) {
      end_item();
      new_line();
    }
  }
  void end_item() {
    switch (kind_) {
      case Kind::None: break;
      case Kind::Line: {
        MessageLayout::Line& l = m_.lines[index_];
        m_.W = std::max(m_.W, width_in(MESSAGEFONT, l.text) + 40);
        l.top = m_.H - 55;
        break;
      }
      case Kind::Heading:
        m_.W = std::max(m_.W, (MESSAGEHEADERFONT ? MESSAGEHEADERFONT->TEXTWIDTH(m_.heading) : 0) + 30);
        break;
      case Kind::Label: {
        MessageLayout::Line& l = m_.labels[index_];
        m_.W = std::max(m_.W, width_in(MESSAGEFONT, l.text) + 250);
        l.top = m_.H - 42 - MESSAGEEDITHEIGHT;
        break;
      }
      case Kind::Button: break;  // measured once the whole markup is read
    }
  }

  MessageLayout& m_;
  MZINTEGER lh_;
  Kind kind_ = Kind::None;
  size_t index_ = 0;
};

MZSTRING upper_prefix(const MZSTRING& s, int n) { return ANSIUPPERCASE(s.substr1(1, n)); }

// Everything a call changes that it puts back when it returns (QEVENT and BUTTONFONT by their scopes).
class CallerState {
 public:
  CallerState()
      : event_(QEVENT),
        font_(BUTTONFONT),
        target_(QVIDEO123),
        target_was_back_(QVIDEO123 == VIDEO123),
        clip_(ClipScope::following(VIDEO123)) {
    // The window draws into the back buffer, and so does what it runs (the error windows).
    QVIDEO123 = VIDEO123;
  }
  ~CallerState() {
    // The back buffer may have been made anew while the window was open (a screen change): the
    // clip goes back on the one there is then.
    clip_.leave();
    QVIDEO123 = target_was_back_ ? VIDEO123 : target_;
  }
  CallerState(const CallerState&) = delete;
  CallerState& operator=(const CallerState&) = delete;

 private:
  OverrideScope<MZINTEGER> event_, font_;
  TIMAGE* target_;
  bool target_was_back_;
  ClipScope clip_;
};

}  // namespace

MessageLayout layout_message(const MZSTRING* TEXTS, int COUNT) {
  MessageLayout m;
  MarkupReader(m).read(TEXTS, COUNT);
  return m;
}

MZINTEGER QMESSAGEWND(MZINTEGER WX, MZINTEGER WY, const MZSTRING& WS) {
  // Opening a window ends the editing of the active field, whichever window answers.
  DEACTIVATEEDIT();
  return QMESSAGEWND5(WX, WY, WS, "", "", "", "");
}

void CLEARWEDITS() {
  for (int i = 1; i <= MAXWEDIT; ++i) {
    WEDIT[i] = "";
    WLEN[i] = 255;
    WPASSWORD[i] = false;
  }
}

MZINTEGER MESSAGEWINDOW5(MZINTEGER WX, MZINTEGER WY, const MZSTRING& WS, const MZSTRING& WS1, const MZSTRING& WS2,
                         const MZSTRING& WS3, const MZSTRING& WS4) {
  if (!VIDEO123) return MESSAGE_CLOSED;
  const MZSTRING texts[] = {WS, WS1, WS2, WS3, WS4};
  message_window_log().push_back(WS.str() + WS1.str() + WS2.str() + WS3.str() + WS4.str());
  CallerState caller;
  BUTTONFONT = MESSAGEBUTTONFONT;
  WINSHELL_PROCESS();
  MessageLayout m = layout_message(texts, 5);
  const MZINTEGER sw = VIDEO123->MYWIDTH, sh = VIDEO123->MYHEIGHT;
  MZINTEGER W = std::min(std::max(m.W, MZINTEGER(120)), sw), H = std::min(m.H, sh);
  if (WX == -4) {
    SETHATCHTOMOUSECURSOR();
    WX = -2;
  }
  if (WX == -2) WX = QMX - W / 2;
  if (WY == -2) WY = QMY - H / 2;
  if (WX == -3) {
    SETHATCHTOMOUSECURSOR();
    WX = -1;
  }
  if (WX != -1) WX = std::max(std::min(WX, sw - W), MZINTEGER(0));
  if (WY != -1) WY = std::max(std::min(WY, sh - H), MZINTEGER(0));
  if (WX == -1) WX = (sw - W) / 2;
  if (WY == -1) WY = (sh - H) / 2;
  VIDEO123->CLIPREGION(0, 0, sw - 1, sh - 1);
  QCOLOR = QBLACK;
  TFONT* bfont = font_of_code(MESSAGEBUTTONFONT);
  const MZINTEGER BH = (bfont ? bfont->CHARSIZEY : 0) + 16;
  H += BH;
  TFONT* tfont = font_of_code(MESSAGEFONT);
  const bool default_ok = m.buttons.empty();
  if (default_ok) m.buttons.push_back(MZSTRING("&OK#\r#") + char(VK_ESCAPE) + "# ");

  TWND wnd;
  PEDIT file_box = nullptr;
  bool has_edits = false;
  PEDIT last_edit = nullptr;
  auto build = [&] {
    wnd.INIT(WX, WY, W, H, m.heading);
    wnd.DOMODAL();
    WX = wnd.WX, WY = wnd.WY, W = wnd.WW, H = wnd.WH;
    const ClipScope inside(VIDEO123, WX, WY, WX + W - 1, WY + H - 1);
    if (tfont)
      for (const MessageLayout::Line& l : m.lines) tfont->WRITEIMAGE(VIDEO123, WX + 20, WY + l.top, l.text, MESSAGETEXTCOLOR);
    file_box = last_edit = nullptr;
    PEDIT focus = nullptr;
    for (size_t i = 0; i < m.labels.size(); ++i) {
      const int slot = int(i) + 1;
      QCOLOR = QBLACK;
      const MessageLayout::Line& l = m.labels[i];
      if (tfont) tfont->WRITEIMAGE(VIDEO123, WX + 20, WY + l.top, l.text, QCOLOR);
      if (EDITFONT == -1)
        QSETEDITCOLOR(QWHITE, QBLACK, 0, QYELLOW);
      else
        QSETEDITCOLOR(QBLACK, QWHITE, QWHITE, VIDEO123->RGB(130, 130, 30));
      PEDIT e = QEDIT(1000 + slot, 1, WX + 30 + width_in(MESSAGEFONT, l.text), WY + l.top - 5, 200, MESSAGEEDITHEIGHT,
                      WEDIT[slot], uint8_t(std::clamp(WLEN[slot], MZINTEGER(0), MZINTEGER(255))), WPASSWORD[slot]);
      last_edit = e;
      has_edits = true;
      if (slot == m.focus) focus = e;
      if (slot == m.file_box) file_box = e;
    }
    if (focus) QEDITACTIVATEALL(focus);
    MZINTEGER R = default_ok ? button_width(m.buttons[0]) : m.R;
    MZINTEGER x = WX + W / 2 - R / 2;
    for (size_t i = 0; i < m.buttons.size(); ++i) {
      QCOLOR = MESSAGETEXTCOLOR;
      const MZSTRING& caption = m.buttons[i];
      if (upper_prefix(caption, 3) == "&OK") BUTTONCOLOR = MZINTEGER(OKCOLOR);
      if (upper_prefix(caption, 7) == "&CANCEL") BUTTONCOLOR = MZINTEGER(CANCELCOLOR);
      const MZINTEGER B = button_width(caption);
      QBUTTON(MZINTEGER(i) + 1, 1, x, WY + H - 20 - BH, B, BH, caption);
      BUTTONCOLOR = -1;
      x += B + 10;
    }
  };
  build();

  MZINTEGER answer = 0;
  if (MESSAGERESPONDERP) answer = MESSAGERESPONDERP(message_window_log().back());
  while (answer == 0) {
    QMPT = 0;
    UPDATEQUELSO();
    if (has_edits && !EACTIVE && QKEYS[VK_CONTROL] && key_newly_pressed(VK_F1) && last_edit) {
      CHARACTERMAP("Character Map", last_edit);
      QEDITREFRESH(last_edit);
    }
    wnd.MOVE();
    switch (QREBOOT) {
      case REQUEST_DESKTOP:
      case REQUEST_WINDOW: QEVENT = MESSAGE_CLOSED; break;
      case REQUEST_CLOSE:
        QEVENT = MESSAGE_CLOSED;
        QREBOOT = REQUEST_NONE;
        break;
      case REQUEST_REDRAW:
        QREBOOT = REQUEST_NONE;
        WX = wnd.WX, WY = wnd.WY;
        KEEPMODALBACKGROUND = true;
        wnd.ENDMODAL();
        HATCHX1 = -1;
        build();
        continue;
      default: answer_common_request(); break;
    }
    if (QEVENT <= 0) continue;
    // A close takes no file-name check: it could keep the window open and lose the close.
    if (QEVENT != MESSAGE_CLOSED && file_box && CHECKEDITFILENAME(file_box) == 1) {
      QEVENT = 0;
      continue;
    }
    answer = QEVENT;
  }
  wnd.ENDMODAL();
  QMPT = 0;
  QCOLOR = MESSAGETEXTCOLOR;
  return answer;
}

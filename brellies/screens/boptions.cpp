// The options dialog: graphics details, sound volume and mute, gravity, ship behaviour and
// full screen, kept or cancelled, then saved.
#include "brellies/screens/boptions.h"

#include <cstdint>
#include <initializer_list>

#include "brellies/files/bconfig.h"
#include "brellies/play/bextragames.h"
#include "mz8suite/mz8override.h"
#include "mz8suite/mz8types.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qplacement.h"
#include "brellies/screens/bfrontscreen.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/breset.h"
#include "brellies/screens/bscreenmode.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qfonts.h"
#include "quelso2/qpointer.h"
#include "quelso2/qscroll.h"
#include "quelso2/qsound.h"
#include "quelso2/qsprites.h"
#include "quelso2/quelso2.h"
#include "quelso2/qupdate.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qwindow.h"

// Runs the modal options window. OPTIONS makes a Dialog whose run() builds the widgets, then steps
// the toolkit and handles one event per pass. A choice is written straight into the global setting
// and its state image repainted, so OK has nothing left to copy. Cancel writes back the five
// settings copied at the start. Each normal way out then ends the window, updates gravity, toggles
// full screen if asked and saves the configuration.
MZINTEGER SNDS = 1, SNDM = 100;

namespace {

const UnitState options_state(brellies_units(), SNDS, SNDM);

// Images 79 and 80 are neighbours so a 0 or 1 flag can pick one: kEmpty - 1 is ticked, kEmpty - 0
// is empty.
constexpr MZINTEGER kTicked = 79, kEmpty = 80, kRadioOn = 81, kRadioOff = 82;
// The radio groups fill the gaps, gravity with events 5 to 9 and ships with 12 to 15, so one more
// gravity choice would collide with kMute.
constexpr MZINTEGER kDebris = 3, kOutline = 4, kMute = 10, kScoreBonus = 11, kFullscreen = 16, kOk = 997, kCancel = 998, kHeadCancel = 999, kVolume = 1000;
// The radio buttons of the gravity and ship settings: the first event plus the value.
constexpr MZINTEGER kGravity0 = 5, kShip0 = 12;

// The state image of a button, 5 pixels inside its corner.
void paint(MZINTEGER event, MZINTEGER image) {
  // Works from the button's own place, so the button must exist before its state is painted;
  // without it, or without the image, nothing is drawn.
  const PBUTTON b = QBUTTONOF(event);
  if (b && QIMAGE[image]) QIMAGE[image]->PASTE(VIDEO123, b->X + 5, b->Y + 5);
}

void SHOWSHOWDEBRI() { paint(kDebris, kEmpty - SHOWDEBRI); }
void SHOWBLACKOUTLINE() { paint(kOutline, kEmpty - BLACKOUTLINE); }
void SHOWSHOWSCOREBONUS() { paint(kScoreBonus, kEmpty - SHOWSCOREBONUS); }
// The box says mute while the flag says sound on, hence the opposite sense: SOUNDOPTION 0 gives
// 79, ticked.
void SHOWSOUNDOPTION() { paint(kMute, kTicked + SOUNDOPTION); }
void SHOWVIDEO() { paint(kFullscreen, kEmpty - FULLSCREEN); }
void SHOWGRAVITYSWITCH() {
  // Repaints the whole group, so the choice before loses its mark.
  for (MZINTEGER e = kGravity0 + GRAVITY_NONE; e <= kGravity0 + GRAVITY_EXTREME; ++e) paint(e, e == kGravity0 + GRAVITYSWITCH ? kRadioOn : kRadioOff);
}
void SHOWSHIPMODE() {
  for (MZINTEGER e = kShip0 + SHIPS_NONE; e <= kShip0 + SHIPS_FULL_DAMAGE; ++e) paint(e, e == kShip0 + SHIPMODE ? kRadioOn : kRadioOff);
}

class Dialog {
 public:
  void run() {
    // Copied once, before the loop, so a rebuild doesn't replace them and Cancel still returns to
    // the values at opening.
    const MZINTEGER debri0 = SHOWDEBRI, bonus0 = SHOWSCOREBONUS, outline0 = BLACKOUTLINE;
    const MZINTEGER gravity0 = GRAVITYSWITCH, ship0 = SHIPMODE;
    wnd_.INIT(-1, -1, 570, 440, "Options");
    SETHATCHTOMOUSECURSOR();
    build();
    for (bool open = true; open;) {
      if (sndevent_ == 1 && QMB == 0) {
        // The test click at the new volume once the slider is let go, muted or not.
        const OverrideScope sound(SOUNDOPTION, 1);
        sndevent_ = 0;
        PLAYSOUND(SND_CLICK, 100);
      }
      QMPT = 0;
      UPDATEQUELSO();
      wnd_.MOVE();
      switch (take_screen_request()) {
        // A leave request counts as Cancel and stays pending for the screen beneath.
        case ScreenRequest::Leave: QEVENT = kHeadCancel; break;
        case ScreenRequest::Rebuild:
          KEEPMODALBACKGROUND = true;
          wnd_.ENDMODAL();
          HATCHX1 = -1;
          build();
          continue;
        case ScreenRequest::Help: HELPTIPCURRENT(); break;
        case ScreenRequest::None: break;
      }
      if (QEVENT == 0 && QEDITEVENTN == 0) continue;
      // The value is the distance from the first event: 7 - 5 sets gravity 2.
      if (QEVENT >= kGravity0 + GRAVITY_NONE && QEVENT <= kGravity0 + GRAVITY_EXTREME) {
        GRAVITYSWITCH = QEVENT - kGravity0;
        SHOWGRAVITYSWITCH();
        continue;
      }
      if (QEVENT >= kShip0 + SHIPS_NONE && QEVENT <= kShip0 + SHIPS_FULL_DAMAGE) {
        SHIPMODE = QEVENT - kShip0;
        SHOWSHIPMODE();
        continue;
      }
      switch (QEVENT) {
        case kDebris: toggle(SHOWDEBRI), SHOWSHOWDEBRI(); break;
        case kOutline: toggle(BLACKOUTLINE), SHOWBLACKOUTLINE(); break;
        case kScoreBonus: toggle(SHOWSCOREBONUS), SHOWSHOWSCOREBONUS(); break;
        case kMute: toggle(SOUNDOPTION), SHOWSOUNDOPTION(); break;
        // Only marks the change; the click waits until the mouse button is up, so a long drag
        // gives one sound.
        case kVolume: sndevent_ = 1; break;
        // Closes the dialog keeping the choices, as OK does; the switch itself waits until the
        // window has ended.
        case kFullscreen: toggle_ = 1, open = false; break;
        case kOk: open = false; break;
        case kCancel:
        case kHeadCancel:
          SHOWDEBRI = debri0, SHOWSCOREBONUS = bonus0, BLACKOUTLINE = outline0;
          GRAVITYSWITCH = gravity0, SHIPMODE = ship0;
          open = false;
          break;
        default: break;
      }
    }
    wnd_.ENDMODAL();
    QUELSOCURSOR(-1);
    // Comes after the loop, when a cancel has already put GRAVITYSWITCH back.
    UPDATEGRAVITY();
    if (toggle_ == 1) TOGGLEFULLSCREEN(1);
    SAVECONFIG();
  }

 private:
  // Leaves exactly 0 or 1, which the image arithmetic of the check boxes relies on.
  static void toggle(MZINTEGER& v) { v = v == 0 ? 1 : 0; }

  TCOLOUR black() const { return QBLACK; }

  void frame(MZINTEGER x, MZINTEGER y, MZINTEGER w, MZINTEGER h, const MZSTRING& heading) {
    UNBUTTONWH(1, x0_ + x, y0_ + y, w, h);
    if (TTF[95]) TTF[95]->WRITEIMAGE(VIDEO123, x0_ + x + 5, y0_ + y + 5, heading, black());
  }
  // A label; one with a control ROOM pixels to its right is narrowed to end before it.
  void label(MZINTEGER x, MZINTEGER y, const MZSTRING& text, MZINTEGER room = 0) {
    if (!F1) return;
    const NarrowedFont fitted(room > 0 ? F1 : nullptr, text, room);
    F1->WRITEIMAGE(VIDEO123, x0_ + x, y0_ + y, text, black());
  }
  // A check box or radio button: a bare button covering its label (or WIDTH wide).
  void box(MZINTEGER event, MZINTEGER x, MZINTEGER y, const MZSTRING& text, MZINTEGER width = 0) {
    {
      const ButtonStyleScope style;
      BUTTONTYPE = BTYPE_PRESS;
      // The label starts 20 pixels in, so 24 more than its text leaves 4 at the right end.
      QBUTTON(event, 0, x0_ + x, y0_ + y, width > 0 ? width : (F1 ? F1->TEXTWIDTH(text) : 0) + 24, 20, "");
    }
    label(x + 20, y + 3, text);
  }

  // Also serves a rebuild, so it must set up all that depends on the window. The corner is read
  // after DOMODAL and before any frame or box, which are placed relative to it.
  void build() {
    DRAWHEAD(PROGRAMNAME + " - Options", QIMAGE[109]);
    DRAWBACK();
    wnd_.DOMODAL();
    wnd_.ADDCANCEL(kHeadCancel);
    x0_ = wnd_.WX;
    y0_ = wnd_.WY;
    {
      const ButtonStyleScope style;
      BUTTONCOLOR = MZINTEGER(OKCOLOR);
      QBUTTON(kOk, 1, x0_ + wnd_.WW - 240, y0_ + wnd_.WH - 40, 100, 20, "&OK (Apply)");
      BUTTONCOLOR = MZINTEGER(CANCELCOLOR);
      QBUTTON(kCancel, 1, x0_ + wnd_.WW - 120, y0_ + wnd_.WH - 40, 100, 20, "&Cancel");
    }

    frame(15, 35, 265, 115, "Graphics");
    // The button comes first, as the painting looks it up by its event.
    box(kDebris, 40, 60, "Show Debri"), SHOWSHOWDEBRI();
    box(kOutline, 40, 80, "Black Outline Around Bricks"), SHOWBLACKOUTLINE();
    box(kScoreBonus, 40, 100, "Show Score Bonus"), SHOWSHOWSCOREBONUS();

    frame(15, 155, 265, 95, "Sound");
    label(40, 180, "Volume:", 90 - 40 - 2);  // a gap of 2 before the slider
    SNDS = 1;
    SNDM = 100;
    QSCROLL(kVolume, 2, x0_ + 90, y0_ + 180, 150, 20, 1, SNDS, SNDM, SNDN);
    box(kMute, 40, 220, "Mute Sound Effects"), SHOWSOUNDOPTION();

    frame(15, 255, 265, 135, "Gravity");
    // y also numbers the buttons: 280 gives event 5, 300 gives 6 and 360 gives 9. The texts must
    // therefore stay in the order of the gravity values.
    MZINTEGER y = 280;
    for (const char* text : {"No Gravity (Easy)", "Light Gravity", "Medium Gravity", "High Gravity (Hard)",
                             "Extreme Gravity (Hardest)"})
      box(kGravity0 + (y - 280) / 20, 40, y, text), y += 20;
    SHOWGRAVITYSWITCH();

    frame(285, 35, 265, 115, "Ship Mode (Campaign & Other Levels only)");
    // Same scheme as gravity: 60 gives event 12 and 120 gives 15.
    y = 60;
    for (const char* text : {"No Spaceships (Easy)", "No Spaceship Damage", "Normal Spaceship Damage",
                             "High Spaceship Damage (Hard)"})
      box(kShip0 + (y - 60) / 20, 310, y, text), y += 20;
    SHOWSHIPMODE();

    frame(285, 155, 265, 55, "Screen Options");
    box(kFullscreen, 310, 180, "Fullscreen", 230), SHOWVIDEO();
    // A rebuild thus drops a test click still waiting.
    sndevent_ = 0;
    toggle_ = 0;
  }

  TWND wnd_;
  MZINTEGER x0_ = 0, y0_ = 0;
  MZINTEGER sndevent_ = 0, toggle_ = 0;
};

}  // namespace

void OPTIONS() {
  Dialog d;
  d.run();
}

// The help pages: game keys, game rules and the menus' rules, with page buttons and BACK.
#include "brellies/screens/bhelppages.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "brellies/play/bextragames.h"
#include "mz8suite/mz8types.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qplacement.h"
#include "brellies/screens/bfrontscreen.h"
#include "brellies/play/bgraphics.h"
#include "brellies/files/bsprites.h"
#include "mz8suite/convert.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qeffects.h"
#include "quelso2/qfonts.h"
#include "quelso2/qpointer.h"
#include "quelso2/qpresent.h"
#include "quelso2/qsprites.h"
#include "quelso2/quelso2.h"
#include "quelso2/qupdate.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qwidgets.h"

namespace {

// The events of the BACK button and of the page buttons: PAGE p sends kPage0 + p.
constexpr MZINTEGER kBack = 1, kPage0 = 1, kPages = 3;

struct Rgb {
  uint8_t r, g, b;
};

// One row of help text; x, font and outline colour are the same for each row and are set in
// lines().
struct Line {
  MZINTEGER y;
  Rgb colour;
  const char* text;
};

struct Heading {
  MZINTEGER y;
  const char* text;
};

// Converts at drawing time, since it needs VIDEO123 to exist.
TCOLOUR rgb(Rgb c) { return VIDEO123->RGB(c.r, c.g, c.b); }

void heading(const Heading& h) {
  OUTLINETEXT(TTF[14], VIDEO123, 10, h.y, h.text, QWHITE, rgb({60, 60, 60}));
}

// Lines at x 20, as wide as the page leaves between margins of 20 pixels.
void lines(std::initializer_list<Line> ls) {
  // On an image 640 wide the room is 640 - 40 = 600.
  const MZINTEGER x = 20, room = VIDEO123->MYWIDTH - 2 * x;
  for (const Line& l : ls)
    fitted_outline_text(TTF[15], VIDEO123, x, l.y, l.text, rgb(l.colour), rgb({40, 40, 90}), room);
}

void draw_keys_page() {
  heading({55, "GAME KEYS"});
  struct Key {
    const char *key, *action;
    MZINTEGER y;
  };
  // Each key name goes at x 40 and its action at x 320 on the same y.
  for (const Key& k : {Key{"mouse movement", "move paddle", 90}, Key{"left mouse button", "shoot laser gun", 130},
                       Key{"x", "self destruct brelly", 170}}) {
    QFXTEXT(VIDEO123, 1, 40, k.y, k.key, 1);
    QFXTEXT(VIDEO123, 1, 320, k.y, k.action, 1);
  }
  heading({235, "TIPS"});
  lines({{270, {255, 255, 110}, "THE BRELLY WILL BOUNCE IN THE DIRECTION THAT THE PADDLE MOVES."},
         {290, {255, 255, 110}, "TO HIT THE BRELLY UP-LEFT, MOVE THE MOUSE UP-LEFT."},
         {320, {160, 255, 160}, "SOME OBSTACLES CONTAIN ALIEN SHIPS WHICH YOU CAN SHOOT."},
         {350, {255, 160, 255}, "RELEASE PICKUP ITEMS TO GAIN POWERS, THE PICKUP WILL DROP DOWN."},
         {380, {160, 255, 255}, "PRESS X TO DESTRUCT YOUR BRELLY IF IT GETS STUCK."}});
}

void draw_rules_page() {
  heading({55, "GAME RULES"});
  const Rgb pink{255, 160, 255}, yellow{255, 255, 160};
  lines({{90, pink, "SMASH ALL THE OBSTACLES TO WIN THE LEVEL."},
         {120, pink, "SHOOT ALIEN SHIPS WITH YOUR LASER GUN."},
         {150, pink, "IN THE CAMPAIGN, COMPLETE LEVELS TO GAIN ENTRY TO HIGHER LEVELS."}});
  heading({195, "SHOOT THE HOOP"});
  lines({{230, yellow, "TRY AND SHOOT THE BALL THROUGH THE HOOP."},
         {260, yellow, "BOUNCE THE BALL OFF THE TOP OF THE SCREEN FOR AN EASIER SHOT."}});
}

void draw_menus_page() {
  heading({55, "CAMPAIGN"});
  const Rgb pink{255, 160, 255};
  lines({{90, pink, "TO PLAY THE CAMPAIGN, SELECT A LEVEL UNDER THE CAMPAIGN TITLE."},
         {110, pink, "YOU MUST ATTAIN THE ENTRY LEVEL TO PLAY THE HIGHER LEVELS."},
         {130, pink, "INCREASE YOUR SCORE AS YOU PLAY THE CAMPAIGN."}});
  heading({165, "OTHER LEVELS"});
  lines({{200, {160, 160, 255}, "TO PLAY CUSTOM LEVELS, SELECT THE BUTTONS UNDER 'OTHER LEVELS'."}});
  heading({235, "EXTRAS"});
  lines({{270, {255, 207, 160}, "THE EXTRAS ARE OTHER GAMES YOU CAN PLAY FOR FUN."}});
}

// Paints the whole page and makes its widgets. It runs again on a rebuild request inside the same
// widget level, so it removes that level's widgets before making new ones. The page text comes
// last, over the finished background.
void build_page(MZINTEGER page, MZINTEGER scene, void (*draw_text)()) {
  const ButtonStyleScope style;
  QCOLOR = VIDEO123->RGB(60, 60, 60);
  SCENE = scene;
  LOADGRAPHICS();
  QUELSOCURSOR(99);
  VIDEOMYUPDATE();
  QCLEAROBJECTS();
  // Both factors act as switches: the offset is 20 only when FULLSCREEN and USEMYHEAD are both 1,
  // and 0 when either is 0. The page buttons likewise sit at y 30 instead of 20.
  const MZINTEGER top = 20 * FULLSCREEN * USEMYHEAD;
  VID->PASTE(VIDEO123, 0, 0);
  BUTTON(2, 0, top, VIDEO123->MYWIDTH - 1, VIDEO123->MYHEIGHT - 1);
  DRAWHEAD(PROGRAMNAME + " - Help", QIMAGE[109]);
  DRAWHELP = false;
  DRAWBACK();
  esc_corner_button(kBack, "BACK");
  const MZINTEGER y0 = 20 + 10 * FULLSCREEN * USEMYHEAD;
  {
    const ButtonStyleScope page_buttons;
    QCOLOR = VIDEO123->RGB(80, 30, 30);
    BUTTONFONT = 53;
    BUTTONTYPE = BTYPE_PRESS;
    // The buttons touch, at x 20, 100 and 180, and send events 2, 3 and 4; event 1 is BACK.
    for (MZINTEGER p = 1; p <= kPages; ++p) QBUTTON(kPage0 + p, 2, 20 + 80 * (p - 1), y0, 80, 20, "PAGE " + I2S(int64_t(p)));
  }
  // The page on show: its button drawn pressed, then removed. The button was made with its raised
  // bevel, which one sunken bevel over it would only undo: the pressed look is the sunken bevel
  // twice, as the toolkit presses any button.
  PBUTTON shown = QBUTTONOF(kPage0 + page);
  QBUTTONDOWN(shown);
  // With its button gone, the page on show can't be chosen again.
  QCLEARBUTTON(shown);
  draw_text();
  QUELSOCURSOR(0);
}

// One page in its own widget instance: the next page, or 0.
MZINTEGER run_page(MZINTEGER page, MZINTEGER scene, void (*draw_text)()) {
  // Stays 0 unless a page button is hit, so BACK and a leave request both end the help.
  MZINTEGER result = 0;
  const auto build = [&] {
    build_page(page, scene, draw_text);
    return true;
  };
  // The loop runs inside the page's own widget level, which is gone by the time result is
  // returned.
  run_in_own_level(build, [&] {
    for (;;) {
      QMPT = 0;
      UPDATEQUELSO();
      switch (take_screen_request()) {
        // Takes the same way out as BACK. The request itself stays pending, so the screen that
        // opened the help can see it too.
        case ScreenRequest::Leave: QEVENT = kBack; break;
        // Goes straight to the next toolkit step, without testing QEVENT on this pass.
        case ScreenRequest::Rebuild: build_page(page, scene, draw_text); continue;
        case ScreenRequest::Help: USINGWINRES = false; break;
        case ScreenRequest::None: break;
      }
      if (QEVENT == kBack) break;
      // Events 2 to 4 become pages 1 to 3: event 3 gives 3 - 1 = 2.
      if (QEVENT > kPage0 && QEVENT <= kPage0 + kPages) {
        result = QEVENT - kPage0;
        break;
      }
    }
  });
  return result;
}

}  // namespace

void fitted_outline_text(TFONT* FONT, TIMAGE* DST, MZINTEGER X, MZINTEGER Y, const MZSTRING& TEXT, TCOLOUR COL,
                         TCOLOUR COL2, MZINTEGER ROOM) {
  if (!FONT || !DST) return;
  // A ROOM of 600 leaves 598 for the glyphs. The object has to outlive the drawing call below, as
  // the narrowing holds only while it exists.
  const NarrowedFont fitted(FONT, TEXT, ROOM - 2);  // the outline's pixel on either side
  OUTLINETEXT(FONT, DST, X, Y, TEXT, COL, COL2);
}

// The number given here picks the button shown pressed, and must agree with the case in SHOWHELP
// that calls this function.
MZINTEGER SHOWGAMEKEYS() { return run_page(1, SCENE_KEYS_HELP, draw_keys_page); }
MZINTEGER SHOWGAMERULES() { return run_page(2, SCENE_RULES_HELP, draw_rules_page); }
MZINTEGER SHOWMENURULES() { return run_page(3, SCENE_MENUS_HELP, draw_menus_page); }

// Follows the page buttons by looping, not by calls from page to page, so one page's widget level
// has ended before the next begins. From page 1, PAGE 3 sends event 4, run_page returns 3 and
// SHOWMENURULES runs; BACK then returns 0 and the loop ends through default.
void SHOWHELP(MZINTEGER A) {
  for (;;) {
    switch (A) {
      case 1: A = SHOWGAMEKEYS(); break;
      case 2: A = SHOWGAMERULES(); break;
      case 3: A = SHOWMENURULES(); break;
      default: return;
    }
  }
}

// The main menu: the title screen that creates players, lets stored ones in by their
// passwords, and opens the options, the help, the level-editor menu and the web address.
#include "brellies/menus/bmainmenu.h"

#include <algorithm>
#include <cstdint>

#include "brellies/core/bdatapaths.h"
#include "brellies/files/bconfig.h"
#include "brellies/screens/bdropdown.h"
#include "brellies/editor/beditmenu.h"
#include "brellies/play/bextragames.h"
#include "brellies/screens/bfrontscreen.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/screens/bhelppages.h"
#include "brellies/screens/boptions.h"
#include "brellies/files/bplayer.h"
#include "brellies/screens/bscreenmode.h"
#include "brellies/files/bsprites.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8types.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "platform/vkeys.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qcolour.h"
#include "quelso2/qfiles.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qimgload.h"
#include "quelso2/qlistbox.h"
#include "quelso2/qmenu.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qos.h"
#include "quelso2/qplacement.h"
#include "quelso2/qpointer.h"
#include "quelso2/qshell.h"
#include "quelso2/qsprites.h"
#include "quelso2/qstrlist.h"
#include "quelso2/quelso2.h"
#include "quelso2/qupdate.h"
#include "quelso2/qvalidate.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qwidgets.h"

namespace {

// Runs the title screen as one modal loop that turns button events into actions and ends with a
// result of 0 or 1. The build step draws the backdrop, head bar, logo and buttons; the loop then
// acts on QEVENT, which is also how editor and leave requests are fed in. After the options, help
// or editor return, the screen is built again, and a false from build means the result is already
// 1 and the loop must return. Player data passes through shared globals such as WEDIT, PLAYERNAME2
// and PLAYERFILENAME.
constexpr MZINTEGER kNewGame = 1, kContinue = 2, kHelp = 3, kOptions = 5, kPlayersFolder = 6, kEditor = 7,
                    kHighScores = 8, kWebsite = 13, kExit = 99;
constexpr MZINTEGER X1 = 230;


// Blends PICTURE into the backdrop with coverage 0.3 where the two overlap.
void blend_title(TIMAGE* picture) {
  if (!picture || !VID) return;
  // Only the common top left area is blended, so neither image is accessed outside its bounds: an
  // 800 x 600 picture over a 640 x 480 backdrop touches 640 x 480 pixels.
  const MZINTEGER w = std::min(VID->MYWIDTH, picture->MYWIDTH), h = std::min(VID->MYHEIGHT, picture->MYHEIGHT);
  for (MZINTEGER y = 0; y < h; ++y)
    for (MZINTEGER x = 0; x < w; ++x) ZPIXELDST(VID, x, y, picture->GETPIXEL(x, y), 0.3);
}

class MainMenu {
 public:
  MZINTEGER run() {
    SPRITEFILENAME = sprite_sheet_file();
    run_in_own_level([this] { return build(); }, [this] { loop(); });
    delete vid3_;
    vid3_ = nullptr;
    return result_;
  }

 private:
  // The whole screen; false when a pending close or desktop change ends the menu instead.
  // Back from an editor test level the request is left for the editor, which asks about
  // the unsaved level before anything ends.
  bool build() {
    if (TESTLEVEL != 1 && leave_request_pending()) {
      QREBOOT = REQUEST_NONE;
      result_ = 1;
      return false;
    }
    SCENE = SCENE_MAIN_MENU;
    LOADGRAPHICS();
    TIMAGE* vid2 = load_screen_picture(MAINDIR + title_backdrop_file());
    blend_title(vid2);
    delete vid2;
    QUELSOCURSOR(0);
    // The strip is 20 pixels only when FULLSCREEN and USEMYHEAD are both 1; with either at 0 it is
    // 0, and the panel and logo start 20 pixels higher.
    const MZINTEGER strip = 20 * FULLSCREEN * USEMYHEAD;
    if (VID) VID->PASTE(VIDEO123, 0, 0);
    BUTTON(2, 0, strip, VIDEO123->MYWIDTH - 1, VIDEO123->MYHEIGHT - 1);
    QCLEAROBJECTS();
    DRAWHEAD(PROGRAMNAME, QIMAGE[109]);
    DRAWHELP = false;
    DRAWEXIT();
    // A rebuild comes through here with the previous logo still held, so it is released before the
    // pointer is overwritten.
    delete vid3_;
    vid3_ = load_screen_picture(MAINDIR + title_logo_file());
    if (vid3_) {
      // The logo's top left pixel defines its transparent colour, so that corner of the picture
      // must be background. This has to be set before the paste.
      vid3_->TRANSPARENT = vid3_->GETPIXEL(0, 0);
      vid3_->SETFLAG(IMAGE_TRANSPARENT, true);
      vid3_->PASTE(VIDEO123, (VIDEO123->MYWIDTH - vid3_->MYWIDTH) / 2, 8 + strip);
    }
    const ButtonStyleScope style;
    QCOLOR = VIDEO123->RGB(80, 80, 80);
    BUTTONFONT = 15;
    struct Entry {
      MZINTEGER event, y;
      const char* caption;
    };
    for (const Entry& e : {Entry{kNewGame, 180, "NEW GAME"}, Entry{kContinue, 210, "CONTINUE GAME"},
                           Entry{kEditor, 240, "LEVEL EDITOR"}, Entry{kOptions, 270, "OPTIONS"},
                           Entry{kHelp, 300, "HELP (F1)#p"}, Entry{kWebsite, 370, "VISIT WEBSITE"}}) {
      BUTTONTYPE = e.event == kContinue ? BTYPE_PRESS : BTYPE_RELEASE;
      QBUTTON(e.event, 2, X1, e.y, 180, 25, e.caption);
    }
    BUTTONTYPE = BTYPE_RELEASE;
    esc_corner_button(kExit, "EXIT");
    return true;
  }

  void loop() {
    for (;;) {
      QMPT = 0;
      // The update is skipped when the editor is to open at once, either for a returning test
      // level or because LEVEL asks for it.
      if (TESTLEVEL != 1 && LEVEL != LEVEL_EDITOR) UPDATEQUELSO();
      if (FULLSCREEN == 0 && fit_test_ && window_does_not_fit()) {
        QWINMESSAGEBOX(WINSHELLHANDLE, "The windows resolution is too small.\nSwitching to Fullscreen",
                       "Windows Resolution Too Small", MB_OK);
        TOGGLEFULLSCREEN(1);
        // A refused full screen would bring the notice back at every pass.
        if (FULLSCREEN == 0) fit_test_ = false;
        if (!build()) return;
        continue;
      }
      const bool editor_first = TESTLEVEL == 1;
      if (editor_first) QEVENT = kEditor;
      // LEVEL serves here as a one-time request: it is zeroed as it is taken, otherwise each later
      // pass would open the editor again.
      if (LEVEL == LEVEL_EDITOR) LEVEL = 0, QEVENT = kEditor;
      switch (editor_first ? ScreenRequest::None : take_screen_request()) {
        // Leaving is turned into the exit event, replacing whatever QEVENT held, so both ways out
        // end with result 1.
        case ScreenRequest::Leave: QREBOOT = REQUEST_NONE, QEVENT = kExit; break;
        case ScreenRequest::Rebuild:
          if (!build()) return;
          continue;
        case ScreenRequest::Help: USINGWINRES = false; break;
        case ScreenRequest::None: break;
      }
      if (QEVENT < 1) continue;
      switch (QEVENT) {
        case kNewGame:
          if (new_game()) return;
          break;
        case kContinue:
          if (continue_game()) return;
          break;
        case kHelp:
          SHOWHELP(1);
          if (!build()) return;
          break;
        case kOptions:
          OPTIONS();
          if (!build()) return;
          break;
        case kEditor:
          LEVELEDITOR();
          // A nonzero TESTLEVEL after the editor means a level is to be played, so the menu ends
          // with 0 without redrawing itself.
          if (TESTLEVEL != 0) {
            result_ = 0;
            return;
          }
          if (!build()) return;
          break;
        case kWebsite: VISITWEBSITE(0, WEBSITENAME); break;
        case kExit: result_ = 1; return;
        case kPlayersFolder: SHOWFILE(MAINDIR + players_folder()); break;
        case kHighScores: QMESSAGEWND(-3, -1, "/hHigh Scores/nHigh scores are not implemented yet."); break;
        default: break;
      }
    }
  }

  // True when a new player was saved (the menu ends with 0).
  bool new_game() {
    SCRN = 0;
    WEDIT[1] = WEDIT[2] = MZSTRING();
    WLEN[1] = NAME_FIELD_LEN;
    WLEN[2] = PASSWORD_FIELD_LEN;
    SCORE = 0;
    SCORE2 = 1;
    // The end of the range is exclusive: entries 1 to 100 are cleared and entry 0 is left alone.
    std::fill(LEVELCOMPLETE + 1, LEVELCOMPLETE + 101, 0);
    for (;;) {
      WPASSWORD[2] = true;
      const MZINTEGER answer = QMESSAGEWND(
          -3, -1, "/hNew Game/nEnter Your Name/e*/n/nEnter Your New Game Password (Optional)/e" + ok_cancel_buttons());
      // The flag is shared by later message windows, so it is dropped as soon as this one closes.
      // The same holds for field 1 in continue_game, which is the plain name field here.
      WPASSWORD[2] = false;
      if (answer != 1) return false;
      // PLAYERNAME2 holds the password, and it is set before the save. Left empty, it lets
      // continue_game admit the player without asking.
      PLAYERNAME2 = WEDIT[2];
      // A refused name returns to the dialog without clearing WEDIT; only an answer other than 1
      // gives up.
      if (!save_player_as(WEDIT[1], "Game Name Error")) continue;
      result_ = 0;
      return true;
    }
  }

  // True when a stored player was let in (the menu ends with 0).
  bool continue_game() {
    TSTRLIST list;
    const MZINTEGER count = FINDPLAYERS(list);
    if (count == 0) {
      QMESSAGEWND(-3, -1,
                  "/hContinue Game/nThere are no games to continue./nPress 'New Game' to start a new game.");
      return false;
    }
    MENUBUTTON = kContinue;
    SETBUTTONDROPDOWNA(kContinue, 2);
    LISTBOXFONT = 97;
    const PBUTTON b = QBUTTONOF(kContinue);
    // The list opens directly below its button. The fallback 235 is the same place worked out by
    // hand, y 210 plus height 25, and x 210 with width 220 overhangs the 180 wide button by 20 on
    // either side.
    const MZINTEGER top = b ? b->Y + b->H : 235;
    const MZINTEGER choice = QLISTBOX(X1 - 20, top, 220, 24, VIDEO123->MYHEIGHT / 42, count, &list);
    // Choices count from 1, matching the list FINDPLAYERS fills; anything outside 1 to count means
    // no player was picked.
    if (choice < 1 || choice > count) return false;
    PLAYERPATH = MAINDIR + players_folder();
    PLAYERFILENAME = player_file(list.GETSTR(choice));
    // The player is loaded before the password question because the password to compare with is
    // known only after loading.
    if (LOADPLAYER() != 0) return false;
    if (PLAYERNAME2.empty()) {
      result_ = 0;
      return true;
    }
    WEDIT[1] = MZSTRING();
    WLEN[1] = PASSWORD_FIELD_LEN;
    WPASSWORD[1] = true;
    const MZINTEGER answer = QMESSAGEWND(-3, -1, "/hContinue Game/nEnter Your Game Password/e*" + ok_cancel_buttons());
    WPASSWORD[1] = false;
    if (answer != 1) return false;
    if (player_password_matches(WEDIT[1])) {
      result_ = 0;
      return true;
    }
    QMESSAGEWND(-3, -1, "/hIncorrect Password/nThe password you entered is incorrect.");
    return false;
  }

  TIMAGE* vid3_ = nullptr;
  MZINTEGER result_ = 0;
  // Cleared once full screen has been refused. It belongs to this menu object, so the next
  // SHOWMAINMENU tests the window again.
  bool fit_test_ = true;
};

}  // namespace

MZINTEGER FINDPLAYERS(TSTRLIST& LIST) {
  // Stays at -1 when no stored name equals PLAYERNAME. The location counts from 0 while the list
  // counts from 1, so a match on the third name gives 2.
  LISTBOXLOCATION = -1;
  MZINTEGER n = 0;
  for (const MZSTRING& name : listed_names(MAINDIR + players_folder(), "*.qpla")) {
    LIST.SETSTR(++n, name);
    if (name == PLAYERNAME) LISTBOXLOCATION = n - 1;
  }
  return n;
}

bool window_does_not_fit() {
  // A minimized window has no meaningful client size, so it must not trigger the switch to full
  // screen.
  if (platform::window_minimized()) return false;
  int w = 0, h = 0;
  platform::window_client_size(w, h);
  const platform::DisplayMode desk = platform::desktop_mode();
  return w != RESX || h != RESY || desk.width < RESX || desk.height < RESY;
}

MZINTEGER SHOWMAINMENU() {
  MainMenu menu;
  return menu.run();
}

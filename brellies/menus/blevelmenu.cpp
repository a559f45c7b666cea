// The level menu: a player's campaign board, custom and random levels, the extra games, the
// level editor, help, and changing the name or password or retiring.
#include "brellies/menus/blevelmenu.h"

#include <algorithm>
#include <cstdint>

#include "brellies/core/bdatapaths.h"
#include "brellies/screens/bcampaign.h"
#include "brellies/files/bconfig.h"
#include "brellies/screens/bdropdown.h"
#include "brellies/editor/beditor.h"
#include "brellies/play/bextragames.h"
#include "brellies/screens/bfrontscreen.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/screens/bhelppages.h"
#include "brellies/files/blevelfile.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bpickups.h"
#include "brellies/files/bplayer.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/rules/bscore.h"
#include "brellies/objects/bshots.h"
#include "mz8suite/convert.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8types.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/vkeys.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qeffects.h"
#include "quelso2/qfiles.h"
#include "quelso2/qfonts.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qlistbox.h"
#include "quelso2/qmenu.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qplacement.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qpointer.h"
#include "quelso2/qscroll.h"
#include "quelso2/qsprites.h"
#include "quelso2/qstrlist.h"
#include "quelso2/quelso2.h"
#include "quelso2/qupdate.h"
#include "quelso2/qvalidate.h"
#include "quelso2/qwidgets.h"

namespace {

// The campaign board sends a level's own number, 1 to 100, as its event, so the menu's events
// begin at 1000 to stay clear of that range, which act tests first.
constexpr MZINTEGER kBoard = 1000, kChangeName = 1001, kChangePassword = 1002, kRetire = 1003;
constexpr MZINTEGER kRandom = 9912, kSelectLevel = 9913, kEditor = 9914, kHoop = 9941, kEnemy = 9942,
                    kTarget = 9943, kDucks = 9944, kEditList = 9931, kLoadSaveAll = 9932, kHelp = 9998,
                    kBack = 9999;
// Events no button sends: they pick the game modes 3, 2 and 1, which have no menu entry.
constexpr MZINTEGER kMode3 = 9921, kMode2 = 9922, kMode1 = 9923;

// Cancel is added as the last button and Escape is its key. Its answer is therefore the number of
// choices plus one: after three choices it is 4, the value that the ball count and game length
// questions test for.
MZSTRING with_cancel(const char* text) { return MZSTRING(text) + "/b&Cancel#" + char(VK_ESCAPE); }

// A font that did not load leaves its text out; the menu works on without it.
void write(TFONT* font, MZINTEGER x, MZINTEGER y, const MZSTRING& text, TCOLOUR colour) {
  if (font) font->WRITEIMAGE(VIDEO123, x, y, text, colour);
}
// Right-aligned at x 377 of the campaign frame.
void write_right(MZINTEGER y, const MZSTRING& text) {
  TFONT* f = TTF[15];
  // The text's width is taken off the right edge: a text 100 pixels wide starts at x 277 and ends
  // at 377.
  if (f) f->WRITEIMAGE(VIDEO123, 377 - f->TEXTWIDTH(text), y, text, VIDEO123->RGB(60, 125, 60));
}
// A raised frame of thickness 2 with a sunken one 5 pixels inside, and its heading.
void frame(MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2, const char* heading) {
  BUTTON(2, x1, y1, x2, y2);
  UNBUTTON(2, x1 + 5, y1 + 5, x2 - 5, y2 - 5);
  write(TTF[15], x1 + 12, y1 + 12, heading, VIDEO123->RGB(75, 0, 75));
}

// One showing of the level menu. build draws the screen and sets up its buttons, loop waits for
// events, and act carries out one event and tells whether the menu is over. The choice is handed
// to the caller in globals: LEVEL, GAMELEVELMODE, MAPPATH, MAPFILENAME and the settings of the
// extra games.
class LevelMenu {
 public:
  void run() {
    // A password that the login check left in clear text is hashed and written here, before the
    // menu is shown.
    SAVEPLAYER();
    run_in_own_level([this] { return build(); }, [this] { loop(); });
    // Writes what changed in the menu, a new password included, which stays in clear text in
    // PLAYERNAME2 until this save. After a retirement it is skipped.
    if (save_) SAVEPLAYER();
  }

 private:
  // The whole screen; false when a pending close or desktop change ends the menu at once.
  bool build() {
    if (leave_request_pending()) return false;
    SCENE = SCENE_LEVEL_MENU;
    LOADGRAPHICS();
    QUELSOCURSOR(0);
    const MZINTEGER w = VIDEO123->MYWIDTH, h = VIDEO123->MYHEIGHT;
    if (VID) VID->PASTE(VIDEO123, 0, 0);
    // The top edge leaves 20 pixels for the head bar only when both factors are 1; it is 0 as soon
    // as either is 0.
    BUTTON(2, 0, 20 * FULLSCREEN * USEMYHEAD, w - 1, h - 1);
    // build runs again after help, after a rebuild request and after a change of name, so the
    // objects of the earlier pass have to go before the same buttons are added.
    QCLEAROBJECTS();
    DRAWHEAD(PROGRAMNAME, QIMAGE[109]);
    DRAWHELP = false;
    DRAWBACK();

    const ButtonStyleScope style;
    const TCOLOUR grey = VIDEO123->RGB(60, 60, 60);
    QCOLOR = grey;
    BUTTONFONT = 1;
    QBUTTON(kHelp, 2, w - 60, 10, 50, 20, "Help");
    {
      // A long name is cut at w - 120, before it reaches the Help button at w - 60. The clip ends
      // with this block, so the rest of the screen is drawn in full.
      const ClipScope name(VIDEO123, 0, 0, w - 120, h - 1);
      if (FONT1) OUTLINETEXT(FONT1, VIDEO123, 20, 20, PLAYERNAME, QWHITE, VIDEO123->RGB(80, 80, 80));
    }
    const MZINTEGER name_width = FONT1 ? FONT1->TEXTWIDTH(PLAYERNAME) : 0;
    BUTTONFONT = 18;
    // The buttons follow the name with a gap but stop at a fixed x: a name 100 pixels wide puts
    // this one at 140, while one of 470 would give 510 and is held at 500.
    QBUTTON(kChangeName, 1, std::min<MZINTEGER>(500, name_width + 40), 15, 130, 18, "CHANGE NAME");
    QBUTTON(kChangePassword, 1, std::min<MZINTEGER>(500, name_width + 40), 37, 130, 18, "CHANGE PASSWORD");
    QBUTTON(kRetire, 1, std::min<MZINTEGER>(515, name_width + 40), 59, 130, 18, "RETIRE");

    frame(8, 88, 391, 471, "CAMPAIGN");
    write_right(101, "SCORE = " + COMMAINT(SCORE));
    write_right(121, "ATTAINED ENTRY LEVEL = " + COMMAINT(SCORE2));
    // LOADPLAYER takes SCRN from the player file without a range check, so the position is brought
    // into range before the board and its scroll bar use it.
    clamp_board_position();
    DRAWCAMPAIGN();
    // The bar's event is kBoard, for which act draws the board again without rebuilding the
    // screen.
    QSCROLL(kBoard, 2, 350, 145, 30, 312, 0, SCRSIZ, SCRM, SCRN);

    struct Entry {
      MZINTEGER event, y;
      const char* caption;
    };
    frame(398, 88, 631, 201, "CUSTOM LEVELS");
    QCOLOR = grey;
    BUTTONFONT = 18;
    for (const Entry& e : {Entry{kRandom, 125, "PLAY RANDOM LEVELS"}, Entry{kSelectLevel, 145, "SELECT LEVEL"},
                           Entry{kEditor, 165, "LEVEL EDITOR"}}) {
      // SELECT LEVEL acts on the press because its event unrolls a list below the button; the
      // other two wait for the release.
      BUTTONTYPE = e.event == kSelectLevel ? BTYPE_PRESS : BTYPE_RELEASE;
      QBUTTON(e.event, 1, 430, e.y, 170, 20, e.caption);
    }
    BUTTONTYPE = BTYPE_RELEASE;
    frame(398, 208, 631, 321, "EXTRAS");
    for (const Entry& e : {Entry{kHoop, 245, "SHOOT THE HOOP"}, Entry{kEnemy, 265, "ENEMY INVASION"},
                           Entry{kTarget, 285, "TARGET INVASION"}})
      QBUTTON(e.event, 1, 430, e.y, 170, 20, e.caption);
    esc_corner_button(kBack, "BACK");
    return true;
  }

  void loop() {
    for (;;) {
      QMPT = 0;
      UPDATEQUELSO();
      // F1 acts on a new press only, so that help does not open again while it is held.
      if (key_newly_pressed(VK_F1) || QEVENT == kHelp) {
        SHOWHELP(3);
        if (!build()) return;
        continue;
      }
      // Leave replaces whatever event came in the same pass, so the menu ends just as BACK ends
      // it, with the closing save. Rebuild goes on to the next pass of the outer loop, and the
      // event of this pass is dropped.
      switch (take_screen_request()) {
        case ScreenRequest::Leave: QEVENT = kBack; break;
        case ScreenRequest::Rebuild:
          if (!build()) return;
          continue;
        case ScreenRequest::Help: USINGWINRES = false; break;
        case ScreenRequest::None: break;
      }
      // Every pass sets the defaults before act runs, so a choice given up halfway leaves no trace
      // in them. Quick sets SHIPGAMESPEED to 5, for instance; if the difficulty question is then
      // cancelled, the next pass puts it back to 1. A campaign level relies on the mode set here,
      // as campaign_level does not set it.
      GAMELEVELMODE = MODE_CAMPAIGN;
      QUICKSCORE = 0;
      LEVEL = 0;
      SHIPGAMESPEED = 1;
      FORCEBONUSROUND = 0;
      ACCURACYNOT = 0;
      ACCURACYCOUNT = 0;
      if (QEVENT < 1) continue;
      if (act(QEVENT)) return;
    }
  }

  // Acts on one event; true when the menu ends.
  bool act(MZINTEGER event) {
    if (event >= 1 && event <= 100) return campaign_level(event);
    switch (event) {
      case kBoard: DRAWCAMPAIGN(); return false;
      case kChangeName: return change_name();
      case kChangePassword: {
        WEDIT[1] = MZSTRING();
        WLEN[1] = PASSWORD_FIELD_LEN;
        WPASSWORD[1] = true;
        const MZINTEGER answer = QMESSAGEWND(-3, -1, "/hChange Password/nEnter Your New Password/e*" + ok_cancel_buttons());
        // Edit field 1 also serves change_name, which does not touch this flag; left on, it would
        // carry over to the name field.
        WPASSWORD[1] = false;
        // An empty text removes the password, since stored_password keeps an empty field empty.
        if (answer == 1) PLAYERNAME2 = WEDIT[1];  // hashed when the file is written
        return false;
      }
      case kRetire:
        if (QMESSAGEWND(-3, -1, with_cancel("/hRetire/nAre you sure you want to retire?/b&Yes")) != 1) return false;
        // Without this the closing save in run would write the player's file again after its
        // deletion.
        save_ = false;
        // The file that was loaded, not one named after the name inside it.
        DELETEFILE(PLAYERPATH + PLAYERFILENAME);
        LEVEL = LEVEL_BACK;
        return true;
      case kRandom: GAMELEVELMODE = MODE_RANDOM_LEVELS; return true;
      case kSelectLevel: return custom_level();
      case kEditor: LEVEL = LEVEL_EDITOR; return true;
      case kHoop: {
        const MZINTEGER answer = QMESSAGEWND(
            -3, -1,
            with_cancel("/hBall Count/nHow many balls do you want to shoot?/b&6 Balls/b&10 Balls/b&Unlimited Balls"));
        if (answer == 4 || answer == MESSAGE_CLOSED) return false;
        // BALLS is one less than the caption says: 5 for 6 balls, 9 for 10. Unlimited is simply a
        // very large count.
        if (answer == 1) BALLS = 5;
        if (answer == 2) BALLS = 9;
        if (answer == 3) BALLS = 1000000000;
        GAMELEVELMODE = MODE_SHOOT_THE_HOOP;
        // Replaces the names left by an earlier choice, so that they do not point to a level file.
        MAPPATH = "-";
        MAPFILENAME = "-";
        LEVELMODE = PHASE_RESULTS;
        FORCEBONUSROUND = 1;
        return true;
      }
      case kEnemy: return invasion(MODE_ENEMY_INVASION);
      case kTarget: return invasion(MODE_TARGET_INVASION);
      case kBack: LEVEL = LEVEL_BACK; return true;
      case kMode3: GAMELEVELMODE = 3; return true;
      case kMode2: GAMELEVELMODE = 2; return true;
      case kMode1: GAMELEVELMODE = 1; return true;
      case kEditList: return edit_campaign_level();
      case kLoadSaveAll:
        if (QMESSAGEWND(-3, -1, "/hLoad & Save All/nAre you sure you want to load and save all files/bYes/bCancel#" +
                                    MZSTRING(char(VK_ESCAPE))) == 1)
          LOADSAVEALL();
        return false;
      case kDucks: return difficulty(MODE_DUCK_SHOOTING_RANGE);
      default: return false;
    }
  }

  bool campaign_level(MZINTEGER N) {
    MAPPATH = MAINDIR + campaign_folder();
    MAPFILENAME = campaign_level_file(N);
    // A level opens when the attained entry level equals its fee: with SCORE2 at 5, a fee of 5 is
    // let in and a fee of 6 is refused. After a refusal the menu stays open.
    if (ENTRYFEE[N] > SCORE2) {
      QMESSAGEWND(-3, -1, "/hEntry Level Not Attained/nYou have not attained entry to level " +
                              COMMAINT(ENTRYFEE[N]) + ".");
      return false;
    }
    LEVEL = N;
    return true;
  }

  bool custom_level() {
    TSTRLIST list;
    const MZINTEGER count = FINDLEVELS(list);
    MENUBUTTON = kSelectLevel;
    SETBUTTONDROPDOWNA(kSelectLevel, 1);
    LISTBOXFONT = 97;
    const PBUTTON b = QBUTTONOF(kSelectLevel);
    // Without the button the list falls back to the place build gives it: x 430, width 170, and y
    // 145 + 20 = 165, its lower edge. A result outside 1 to count means that nothing was picked.
    const MZINTEGER choice = QLISTBOX(b ? b->X : 430, b ? b->Y + b->H : 165, b ? b->W : 170, 24,
                                      VIDEO123->MYHEIGHT / 42, count, &list);
    if (choice < 1 || choice > count) return false;
    MAPPATH = MAINDIR + levels_folder();
    // The list holds names without their extension, so it is put back here.
    MAPFILENAME = list.GETSTR(choice) + ".qlev";
    LASTMAPFILENAME = MAPFILENAME;
    GAMELEVELMODE = MODE_CUSTOM_LEVEL;
    return true;
  }

  // The campaign's level files opened in the editor (an event no button sends).
  bool edit_campaign_level() {
    TSTRLIST list;
    for (MZINTEGER n = 1; n <= CAMPAIGNLEVELS; ++n) list.SETSTR(n, "Level " + I2S(int64_t(n)));
    LISTBOXLOCATION = LASTLISTLOCATION;
    LISTBOXFONT = 97;
    // No button of its own: it unrolls below the custom-level buttons.
    const MZINTEGER choice = QLISTBOX(430, 185, 140, 24, VIDEO123->MYHEIGHT / 42, CAMPAIGNLEVELS, &list);
    if (choice < 1 || choice > CAMPAIGNLEVELS) return false;
    // Choices count from 1 and the list's location from 0: picking level 7 stores 6, and the next
    // list starts from there.
    LASTLISTLOCATION = choice - 1;
    MAPPATH = MAINDIR + campaign_folder();
    MAPFILENAME = campaign_level_file(choice);
    ENTEREDITMODE(3);
    // The screen is set up again after the editor. The result is inverted because build returns
    // false when the menu must end, while act returns true for that.
    return !build();
  }

  bool invasion(MZINTEGER mode) {
    const MZINTEGER answer =
        QMESSAGEWND(-3, -1, with_cancel("/hGame Length/nSelect your game length/b&Quick/b&Moderate/b&Long"));
    // Giving up here or at the difficulty question returns to the menu; the mode is set only once
    // both are answered.
    if (answer == 4 || answer == MESSAGE_CLOSED) return false;
    if (answer >= 1 && answer <= 3) SHIPGAMESPEED = 7 - 2 * answer;  // 5, 3, 1
    return difficulty(mode);
  }

  bool difficulty(MZINTEGER mode) {
    const MZINTEGER answer = QMESSAGEWND(
        -3, -1, with_cancel("/hDifficulty Option/nSelect your game difficulty level/b&Easy/b&Medium/b&Hard"));
    // Cancel (4) and a closed window both fall outside 1 to 3 and return before any game setting
    // is changed.
    if (answer < 1 || answer > 3) return false;
    SHIPDIFFICULTY = answer;
    GAMELEVELMODE = mode;
    GAMELEFT = 20000;
    MAPPATH = "-";
    MAPFILENAME = "-";
    return true;
  }

  bool change_name() {
    WEDIT[1] = MZSTRING();
    WLEN[1] = NAME_FIELD_LEN;
    // Kept from before the save, which may make the player's path and file name those of the new
    // name; the old file could not be found for deletion afterwards.
    const MZSTRING path0 = PLAYERPATH, file0 = PLAYERFILENAME;
    for (;;) {
      if (QMESSAGEWND(-3, -1, "/hChange Name/nEnter Your New Name/e*" + ok_cancel_buttons()) != 1) return false;
      // A refused name or a failed save asks again, and the old file is still there. Only Cancel
      // or closing the window leaves without a new name.
      if (!save_player_as(WEDIT[1], "Name Error")) continue;
      // The file that was loaded, once the new one is written.
      DELETEFILE(path0 + file0);
      // The heading shows the name and the buttons beside it are placed by its width, so the whole
      // screen is built anew.
      return !build();
    }
  }

  // Whether run saves the player when the menu ends; only a confirmed retirement clears it.
  bool save_ = true;
};

}  // namespace

// Each call makes a new menu, so a retirement in an earlier showing does not keep the next player
// from being saved.
void SHOWMENU() {
  LevelMenu menu;
  menu.run();
}

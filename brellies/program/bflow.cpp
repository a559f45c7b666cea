// The game flow: main menu, level menu, a level's set-up and its frames, and the routing after a level.
#include "brellies/program/bflow.h"

#include "brellies/screens/bcampaign.h"
#include "brellies/core/bdatapaths.h"
#include "brellies/files/bconfig.h"
#include "brellies/play/bextragames.h"
#include "brellies/play/bframe.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/play/blaunch.h"
#include "brellies/menus/blevelmenu.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/menus/bmainmenu.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bpickups.h"
#include "brellies/play/bplaydisplay.h"
#include "brellies/files/bplayer.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/program/bprogram.h"
#include "brellies/core/breset.h"
#include "brellies/files/bsprites.h"
#include "brellies/play/bsweep.h"
#include "brellies/rules/btiles.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8types.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "quelso2/qframe.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qpointer.h"
#include "quelso2/quelso2.h"

namespace {

// The command line's level, played without a player.
void take_command_line_level() {
  // Cleared so that the argument is used once: when play later returns to the main menu entry, the
  // menu is shown instead of being skipped.
  PARAMMODE = PARAM_NONE;
  PLAYERNAME = MZSTRING();
  PLAYERNAME2 = MZSTRING();
  PLAYERPATH = MAINDIR + players_folder();
  PLAYERFILENAME = player_file(MZSTRING());
  GAMELEVELMODE = MODE_TEST_LEVEL;
  LEVEL = 0;
}

void reset_level_state() {
  IGNORENEXTS = false;
  GAMETIMERMODE = GAMETIMER_NONE;
  switch_off_power_ups();
  INVINCIBLEPADDLE = 0;
  DEADPADDLEMODE = 0;
  PADDLEHEALTH = 100.0;
  REDKEY = GREENKEY = BLUEKEY = 0;
  SHOOT = SHOOT2 = 0;
  SX1 = SX2 = SX3 = SY1 = SY2 = SY3 = 0;
  SX0 = SY0 = 0.0;
  // The first ball starts on the paddle: its box is 12 high, so its lower edge meets PADDLEY.
  BALLX[0] = PADDLEX + 10;
  BALLY[0] = PADDLEY - 12;
  BALLXV[0] = BALLYV[0] = 0.0;
  // A copy source left by the level-editor menu is the editor's: play loads its own file.
  MAPFILENAME2 = MZSTRING();
}

// Frames until the level is left; the entry the flow goes on from.
FlowEntry play_frames() {
  while (IQUIT != 1) {
    switch (game_frame()) {
      case FrameOutcome::Next: break;
      case FrameOutcome::Redraw: return FlowEntry::Redraw;
      case FrameOutcome::Reload: return FlowEntry::Reload;
      case FrameOutcome::LevelMenu: return FlowEntry::LevelMenu;
      case FrameOutcome::NextLevel: return FlowEntry::NextLevel;
      case FrameOutcome::MainMenu: return FlowEntry::MainMenu;
    }
  }
  // Left at 1, the flag would end the next level before its first frame.
  IQUIT = 0;
  RELEASEMOUSECLIP();
  // A test level was not chosen from the level menu, so it goes back to the main menu.
  return GAMELEVELMODE == MODE_TEST_LEVEL ? FlowEntry::MainMenu : FlowEntry::LevelMenu;
}

}  // namespace

bool hoop_round_showing() {
  if (LEVELMODE == PHASE_HOOP || LEVELMODE == PHASE_BASKET) return true;
  // A paid round waits for its click with the hoop still there; a test level has no round.
  return LEVELMODE == PHASE_ROUND_OVER && GAMELEVELMODE < MODE_ENEMY_INVASION && GAMELEVELMODE != MODE_TEST_LEVEL;
}

void start_level() {
  // Comes first because it sets the mode and LEVEL before the level is set up.
  if (PARAMMODE == PARAM_LEVEL) take_command_line_level();
  reset_level_state();
  SETUPLEVEL();
  SETBOUNDS2(0, 320, 639, 460);
  // The point lies inside the bounds just set; with a paddle 80 wide it puts PADDLEX at 280.
  if (TMOUSE* mouse = MOUSE()) mouse->SETPOSITION(320, 420);
  QUELSOPROCESS();
  QUELSOPROCESS();
  SHIPSPEED = 100;
  start_extra_game();
  set_powerup_durations();
  MESSAGESHOWN = 0;
}

void reload_playfield() {
  QUELSOCURSOR(-1);
  SCENE = SCENE_LEVEL;  // a help page opened from play leaves its own scene behind
  LOADGRAPHICS();
  VID->PASTE(VIDEO123_2, 0, 0);
  VID->PASTE(VIDEO123_1, 0, 0);
  REFRESHVIEW();
  if (hoop_round_showing()) paste_hoop_back();
  // Repeated from start_level because the Redraw and Reload entries get here without passing
  // through it.
  SETBOUNDS2(0, 320, 639, 460);
  QUELSOCURSOR(-1);
  restart_heartbeat();
  // Needs the bounds set above, since it clamps the pointer to them.
  GETPADDLEXY();
}

// The cases run from the outermost entry to the innermost and fall through, so each entry does its
// own step and then all the later ones. For example, NextLevel sets up the level, refreshes
// VIDEO123_2, rebuilds the playfield and plays, while Reload only does the last two. The entry
// returned by play_frames starts the next turn of the loop.
void run_game_flow(FlowEntry ENTRY) {
  FlowEntry entry = ENTRY;
  for (;;) {
    switch (entry) {
      case FlowEntry::MainMenu:
        RELEASEMOUSECLIP();
        if (PARAMMODE == PARAM_NONE && SHOWMAINMENU() == 1) {
          SAVECONFIG();
          EXITQUELSO();
        }
        if (PARAMMODE == PARAM_PLAYER) {
          PARAMMODE = PARAM_NONE;
          // After a failed load the entry is still MainMenu and PARAMMODE is already cleared, so
          // the next turn shows the main menu.
          if (LOADPLAYER() != 0) continue;
        }
        SCRSIZ = 4;
        SCRM = 50;
        [[fallthrough]];
      case FlowEntry::LevelMenu:
        RELEASEMOUSECLIP();
        if (PARAMMODE != PARAM_LEVEL && TESTLEVEL != 1) SHOWMENU();
        // The level menu also reports these two choices through LEVEL; they must be caught before
        // start_level could take them for a level.
        if (PARAMMODE != PARAM_LEVEL && (LEVEL == LEVEL_BACK || LEVEL == LEVEL_EDITOR)) {
          entry = FlowEntry::MainMenu;
          continue;
        }
        // NextLevel enters below this line, so spare balls carry over from one level to the next
        // and are refilled only by way of the level menu entry.
        if (FORCEBONUSROUND == 0) BALLS = 5;
        [[fallthrough]];
      case FlowEntry::NextLevel:
        start_level();
        [[fallthrough]];
      case FlowEntry::Redraw:
        RELEASEMOUSECLIP();
        // Reload enters below this step and so reuses VIDEO123_2 as it stands.
        if (VIDEO123_2) VIDEO123_2->PASTE(VIDEO123, 0, 0);
        [[fallthrough]];
      case FlowEntry::Reload:
        reload_playfield();
        entry = play_frames();
        break;
    }
  }
}

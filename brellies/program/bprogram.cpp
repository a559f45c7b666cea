// The game program's start-up: campaign tables, the command line, the display font, the program's timers and sounds.
#include "brellies/program/bprogram.h"

#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>

#include "brellies/core/bdatapaths.h"
#include "brellies/core/bpickupkinds.h"
#include "brellies/core/bsounds.h"
#include "brellies/files/bconfig.h"
#include "brellies/program/bflow.h"
#include "brellies/objects/bpickups.h"
#include "brellies/play/bdevrun.h"
#include "brellies/play/blaunch.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/play/bsweep.h"
#include "brellies/rules/btiles.h"
#include "mz8suite/mz8types.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qplacement.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/rules/bhues.h"
#include "brellies/objects/bobjects.h"
#include "brellies/files/bplayer.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/breset.h"
#include "brellies/screens/bhelppages.h"
#include "brellies/screens/bscreenmode.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/qfiles.h"
#include "quelso2/qglobals.h"
#include "quelso2/qpointer.h"
#include "quelso2/qrandom.h"
#include "quelso2/qrecover.h"
#include "quelso2/qsound.h"
#include "quelso2/quelso2.h"

MZINTEGER PARAMMODE = PARAM_NONE;

namespace {

struct ProgramTimer {
  TTIMER** slot;
  bool restart;
};

// The program's stopwatches in the order they are made; the power-ups' (their rows') are made
// after the first kProgramTimersBeforePowerUps of them.
const ProgramTimer kProgramTimers[] = {
    {&TRAFFICLIGHTTIMER, true}, {&BROWNSWITCHTIMER, true}, {&CBT, false},       {&GAMETIMER, false},
    {&DUCKTIMER, true},         {&DUCKTIMER2, true},       {&DUCKTIMER3, true}, {&HOOPTIMER, true},
    {&SHIPTIMER, true},         {&MULTITIMER2, true},      {&SPEEDTIMER, true}, {&BEATTIMER, true},
    {&PADDLESOUNDTIMER, true},  {&INVINCIBLEPADDLETIMER, true}};
static_assert(std::size(kProgramTimers) == 14);
constexpr size_t kProgramTimersBeforePowerUps = 9;

void make_timer(TTIMER** slot, bool restart) {
  MZFREECLASS(*slot);
  *slot = new TTIMER();
  if (restart) (*slot)->RESTART();
}

void free_program_timers() {
  for (const ProgramTimer& t : kProgramTimers) MZFREECLASS(*t.slot);
  for (const PickupKind* p : kPowerUps) MZFREECLASS(*p->power_up.timer);
  if (FONT1) {
    delete FONT1;
    FONT1 = nullptr;
  }
}

const UnitReset program_teardown(brellies_units(), free_program_timers);
const UnitState program_state(brellies_units(), PARAMMODE);

// Whether S ends in EXT (given in upper case), letter case ignored.
bool ends_with_ext(const std::string& s, const char* ext) {
  const std::string_view e(ext);
  if (s.size() < e.size()) return false;
  for (size_t i = 0; i < e.size(); ++i)
    if (ansi_upper_char(uint8_t(s[s.size() - e.size() + i])) != uint8_t(e[i])) return false;
  return true;
}

// An internal path that names its folder from the root ("\..." or "X:\...").
bool absolute_path(const std::string& s) {
  return (!s.empty() && (s[0] == '\\' || s[0] == '/')) || (s.size() >= 2 && s[1] == ':');
}

}  // namespace

const std::vector<GameSound>& game_sounds() {
  static const std::vector<GameSound> sounds = {
      {EXPLOSIONSOUND, "Atomic_B-Tarnip-8470.wav"},
      {SHOTSOUND, "Laser-Public_D-33.wav"},
      {SOLIDSOUND, "zongbeat-vel_orra-652.wav"},
      {PADDLELOSTSOUND, "dark_sma-quinbalt-438.wav"},
      {TUMBLINGSHIPSOUND, "Dramatic-Public_D-25.wav"},
      {DIVINGSHIPSOUND, "Space_ga-Feldo_K-195.wav"},
      {HUNTINGSHIPSOUND, "Space_Sh-RL_Marsk-322.wav"},
      {TRAFFICLIGHTSOUND, "Laser-Public_D-321.wav"},
      {PICKUPSOUND, "Beep_sig-ZAP_Lume-1379.wav"},
      {HITSOUND, "stamp-Brannu_T-65.wav"},
      {PADDLESOUND, "boing.wav"},
      {SMASHSOUND, "Window_s-Public_d-187.wav"},
      {MISSILESOUND, "Rocket.wav"},
      {DRIFTINGSHIPSOUND, "Microstu-Gosti_PX-7535.wav"},
      {BELLSOUND, "Bell_but-vq-105.wav"},
      {BROWNSWITCHSOUND, "Moral_Ko-TR_Lumen-2296.wav"},
      {DUCKSOUND, "duck.wav"},
      {DETONATORSOUND, "Button_N-Feldo_K-234.wav"},
      {OPENLOCKSOUND, "buhzingw-Public_D-129.wav"},
  };
  return sounds;
}

void make_campaign_tables() {
  WINPRIZE[0] = 0;
  ENTRYFEE[0] = 0;
  for (MZINTEGER i = 1; i <= CAMPAIGNLEVELS; ++i) {
    WINPRIZE[i] = i + 3;
    ENTRYFEE[i] = i;
  }
  WINSCORE[0] = 5000;
  WINSCORE[1] = 10;
  for (MZINTEGER i = 2; i <= CAMPAIGNLEVELS; ++i) {
    WINSCORE[i] = WINSCORE[i - 1] * 52 / 40;
    if (WINSCORE[i] == WINSCORE[i - 1]) WINSCORE[i] = WINSCORE[i - 1] + 1;
  }
  // Two or three significant figures.
  static constexpr int64_t kCuts[][2] = {{1000000000, 100000000}, {100000000, 10000000}, {10000000, 1000000},
                                         {1000000, 100000},       {100000, 10000},       {10000, 1000},
                                         {1000, 100},             {100, 10}};
  for (MZINTEGER i = 2; i <= CAMPAIGNLEVELS; ++i)
    for (const auto& cut : kCuts)
      if (WINSCORE[i] > cut[0]) {
        WINSCORE[i] -= WINSCORE[i] % cut[1];
        break;
      }
}

void read_command_line(const std::vector<std::string>& ARGS, const std::string& FOLDER) {
  PARAMMODE = PARAM_NONE;
  for (const std::string& arg : ARGS) {
    const bool level = ends_with_ext(arg, ".QLEV"), player = ends_with_ext(arg, ".QPLA");
    if (!level && !player) continue;
    const std::string full = absolute_path(arg) ? arg : FOLDER + arg;
    if (full.size() > MZSTRING::kMax) continue;  // a cut path would name another file
    if (level) {
      PARAMMODE = PARAM_LEVEL;
      MAPPATH = MZSTRING(full);
      MAPFILENAME = MZSTRING();
    } else {
      PARAMMODE = PARAM_PLAYER;
      PLAYERFILENAME = MZSTRING(full);
      PLAYERPATH = MZSTRING();
    }
  }
}

void make_program_timers() {
  for (size_t i = 0; i < std::size(kProgramTimers); ++i) {
    if (i == kProgramTimersBeforePowerUps)
      for (const PickupKind* p : kPowerUps) make_timer(p->power_up.timer, false);
    make_timer(kProgramTimers[i].slot, kProgramTimers[i].restart);
  }
}

void load_game_sounds() {
  for (const GameSound& s : game_sounds()) LOADSOUND(s.slot, MAINDIR + sounds_folder() + s.file);
}

namespace {

// Temporaries that saves of a copy of the game ended mid-way left beside the files it saves; those
// of a copy still saving stay.
void remove_stale_save_temporaries() {
  struct Saved {
    const char *folder, *ending;
  };
  for (const Saved& s : {Saved{"data\\Brellies\\", "acfg.cfg"}, Saved{"data\\Brellies\\", ".qfx"},
                         Saved{"data\\Brellies\\players\\", ".qpla"}, Saved{"data\\Brellies\\levels\\", ".qlev"},
                         Saved{"data\\Brellies\\camp\\", ".qfx"}})
    platform::remove_stale_temporaries((MAINDIR + s.folder).view(), s.ending);
}

}  // namespace

void program_startup(int argc, char** argv) {
  // Named first, so that every report of the start carries the game's title.
  PROGRAMNAME = "Brellies";
  developer_run_start();
  // The game's own longest path below its folder (a level of the longest name the editor takes, a
  // sound) must fit in the system's 255 characters. The folder's path is counted without the
  // separator MAINDIR ends in.
  constexpr size_t kLongestProgramFolder = 191;
  if (MAINDIR.size() > kLongestProgramFolder + 1)
    REFUSE_START("The path of the game's folder is too long: at most " + std::to_string(kLongestProgramFolder) +
                     " characters fit.",
                 "Move the game's folder to a place with a shorter path, then start the game again.");
  // The toolkit's defaults and timers (its windows, lists and menus time their animations).
  QUELSO2_INIT();
  platform::set_arguments(argc, argv);
  // Relative arguments name files from where the program was started, which the
  // toolkit's start-up leaves for the program folder.
  const std::string start_folder = platform::working_folder();
  RANDOMIZE();
  TOGGLEFULLSCREENP = TOGGLEFULLSCREENPROC;
  help_page_hook = SHOWHELP;
  make_campaign_tables();
  WEBSITENAME = "https://brellies.example.org/";
  EMAILADDRESS = "NA";
  SETSCREENMODE2P = SETSCREENMODE2;
  USEMYHEAD = 0;
  DONT_CLOSE = true;
  NORESIZEWINDOW = true;
  WINSHELL(PROGRAMNAME);
  remove_stale_save_temporaries();
  LOADCONFIG();
  if (!open_game_screen()) {
    // The game draws in 15 bits a pixel or more; a desktop of fewer takes neither a window nor
    // full screen (the toolkit refuses the window on it).
    if (WINSHELL_DESKTOPDEPTH() < 15)
      REFUSE_START("The desktop's colour depth is too low: the game needs a desktop of 15 bits per pixel or more.",
                   "Set the desktop to High colour (16 bits) or True colour (24 or 32 bits), then start the game "
                   "again.");
    FATAL("the screen cannot be opened, in a window or full screen");
  }
  CHECKWINDOWONSCREEN();
  if (CENTERWINDOW) {
    CENTERWINDOWPROC();
    CENTERWINDOW = false;
  }
  if (INIT2COMPLETE)
    REINITQUELSO();
  else
    INITQUELSO();
  MESSAGEFONT = 95;
  SETBOUNDS2(0, 0, VIDEO123->MYWIDTH - 1, VIDEO123->MYHEIGHT - 1);
  read_command_line(platform::arguments(), start_folder);
  FONT1 = LOADFONT(MAINDIR + "fonts\\Welcome Y2K.qtf", 30, 40);
  if (FONT1) FONT1->SETFONTFLAGS(FONT_ANTIALIAS, true);
  make_program_timers();
  LASTLISTLOCATION = -1;
  TESTLEVEL = 0;
  UPDATEGRAVITY();
  INVINCIBLETIME = 3;
  QUELSOCURSOR(-1);
  load_game_sounds();
  BITN = 0;
  for (MZINTEGER i = 0; i <= BALLMAX; ++i) BALLX[i] = -100.0;
  LEVEL = 0;
  BUTTONDELAY = 1.4;
}

void program_main(int argc, char** argv) {
  program_startup(argc, argv);
  run_game_flow();
}

// Unit state records and the libraries' one reset: every unit's globals come back to their start values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8keybd.h"
#include "mz8suite/mz8mem.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8state.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/afile.h"
#include "quelso2/qfiles.h"
#include "quelso2/qreset.h"
#include "quelso2/qscale.h"
#include "quelso2/qshell.h"
#include "quelso2/qvideo_globals.h"

namespace {

// ------------------------------------------------------------ the record itself

int sample_number = 7;
// The samples cover a number, a string and an array, since the state record has to restore each
// kind.
MZSTRING sample_text = "start";
bool sample_table[4] = {true, false, true, false};
std::vector<std::string> steps_seen;
// Logs the number as it is when the step runs. The text therefore tells whether the restore had
// already happened.
void sample_step() { steps_seen.push_back("step saw " + std::to_string(sample_number)); }

TEST(UnitState, PutsValuesStringsAndTablesBackAfterTheSteps) {
  // A registry of its own keeps this test apart from the globals that the libraries register.
  UnitRegistry registry;
  const UnitReset step(registry, sample_step);
  // The values present at this moment become the start values, so the record has to be built
  // before the changes below.
  const UnitState state(registry, sample_number, sample_text, sample_table);
  sample_number = 99;
  sample_text = "changed";
  sample_table[0] = false;
  // Changes the first and the last element, so restoring only part of the array would be noticed.
  sample_table[3] = true;
  steps_seen.clear();
  registry.reset(false);
  EXPECT_EQ(sample_number, 7);
  EXPECT_EQ(sample_text, MZSTRING("start"));
  EXPECT_EQ(std::vector<bool>(sample_table, sample_table + 4), (std::vector<bool>{true, false, true, false}));
  // The step ran first, on the state as it was left.
  EXPECT_EQ(steps_seen, std::vector<std::string>{"step saw 99"});

  // One group alone, as a unit's own start-up restores it.
  sample_number = 5;
  // Goes through the record directly and not through the registry, so only this group of values is
  // put back.
  state.restore();
  EXPECT_EQ(sample_number, 7);
}

// ------------------------------------------------------------ the libraries' resets

// A global left away from its start value, and the check that it is back.
struct Case {
  const char* name;
  // Must really move the value away from its start, or the later check would pass without a reset.
  std::function<void()> change;
  std::function<bool()> at_start;
};

class LibraryReset : public ::testing::Test {
 protected:
  // Runs once, before the first reset of this suite. If the platform does not start, the assertion
  // reports it here.
  static void SetUpTestSuite() { ASSERT_TRUE(platform::init()); }
  void SetUp() override {
    // Clears what earlier tests in the same program may have left in the globals. The same pair
    // runs again afterwards, so these tests leave no changed state behind either.
    quelso2_reset();
    mz8suite_reset();
  }
  void TearDown() override {
    quelso2_reset();
    mz8suite_reset();
  }

  // Changes everything first, resets once, then checks everything, so a single reset has to
  // restore all cases together. Testing the start value before the change rules out a case that
  // was wrong from the outset. Testing it again afterwards rules out a change without effect,
  // which would let the final check pass for nothing.
  static void expect_reset(const std::vector<Case>& cases, void (*reset)()) {
    for (const Case& c : cases) {
      // Earlier cases are already changed at this point, so a change that spills over into a later
      // case is reported here. The assertion leaves only this helper, before the reset is called.
      ASSERT_TRUE(c.at_start()) << c.name << " is not at its start value before the change";
      c.change();
      ASSERT_FALSE(c.at_start()) << c.name << ": the change did not change it";
    }
    reset();
    // Does not stop at the first failure, so one run names each global that was missed.
    for (const Case& c : cases) EXPECT_TRUE(c.at_start()) << c.name << " was not reset";
  }
};

TEST_F(LibraryReset, MediaLibraryPutsEveryUnitBack) {
  // Read after the fixture's reset and compared later, because this start value is not written
  // down as a constant here. The case below refers to this variable, which therefore has to
  // outlive the list.
  const MZSTRING start_maindir = MAINDIR;
  // Start values are not all zero: XMAX returns to 65535 and the buffer size to 1000000.
  // KEYBOARD(), MOUSE() and mz8timer_startup() are called for their side effect of filling an
  // instance pointer, which the reset must set back to null. DEFAULTIMAGE receives the address of
  // a plain int, so the reset may only clear that pointer; using or freeing it as an image would
  // be invalid.
  const std::vector<Case> cases = {
      {"WINSHELLAPPTITLE", [] { WINSHELL("Game"); }, [] { return WINSHELLAPPTITLE.empty(); }},
      {"FULLSCREEN", [] { FULLSCREEN = 1; }, [] { return FULLSCREEN == 0; }},
      {"WINSHELL_ONCLOSE", [] { WINSHELL_ONCLOSE = [] {}; }, [] { return WINSHELL_ONCLOSE == nullptr; }},
      {"QKEYS", [] { QKEYS[65] = true; }, [] { return !QKEYS[65]; }},
      {"QJB", [] { QJB[-4] = true; }, [] { return !QJB[-4]; }},
      {"MYJOYCAPS", [] { MYJOYCAPS.XMAX = 9; }, [] { return MYJOYCAPS.XMAX == 65535; }},
      {"MESSAGEP", [] { MESSAGEP = MESSAGETEXT2; }, [] { return MESSAGEP == MESSAGETEXT1; }},
      {"MESSAGETEXT1", [] { MESSAGETEXT1[0] = 'x'; }, [] { return MESSAGETEXT1[0] == 0; }},
      {"QREBOOT", [] { QREBOOT = -2; }, [] { return QREBOOT == 0; }},
      {"RESX", [] { RESX = 800; }, [] { return RESX == 0; }},
      {"PROGRAMNAME", [] { PROGRAMNAME = "Game"; }, [] { return PROGRAMNAME == MZSTRING("Win32 Application"); }},
      {"REDALERTBUFFERSIZE", [] { REDALERTBUFFERSIZE = 5; }, [] { return REDALERTBUFFERSIZE == 1000000; }},
      {"LASTERROR1", [] { LASTERROR1 = "boom"; }, [] { return LASTERROR1.empty(); }},
      {"MAINDIR", [] { MAINDIR = "C:\\elsewhere\\"; }, [&] { return MAINDIR == start_maindir; }},
      {"WINXRES", [] { WINXRES = 3; }, [] { return WINXRES == 0; }},
      {"MZ8MEM_OUTOFMEMORYERROR", [] { MZ8MEM_OUTOFMEMORYERROR = true; }, [] { return !MZ8MEM_OUTOFMEMORYERROR; }},
      {"LOCALKEYBD", [] { KEYBOARD(); }, [] { return LOCALKEYBD == nullptr; }},
      {"MOUSEINSTANCE", [] { MOUSE(); }, [] { return MOUSEINSTANCE == nullptr; }},
      {"GLOBALTIMER", [] { mz8timer_startup(); }, [] { return GLOBALTIMER == nullptr; }},
      {"DEFAULTIMAGE", [] { DEFAULTIMAGE = reinterpret_cast<TIMAGE*>(&sample_number); },
       [] { return DEFAULTIMAGE == nullptr; }},
  };
  expect_reset(cases, mz8suite_reset);
}

TEST_F(LibraryReset, ToolkitPutsEveryUnitBack) {
  // Some cases look at more than they change. QSHELLSERVICES loses one callback, yet both must
  // point to the video routines afterwards. The channel masks switch to a 5-6-5 layout and must
  // return to eight bits per colour, with red shifted by 16 and blue by 0. The error log is read
  // through its accessor, after an entry has been added by the routine that normally writes it.
  const std::vector<Case> cases = {
      {"MINIMIZEONCANCELMODE", [] { MINIMIZEONCANCELMODE = false; }, [] { return MINIMIZEONCANCELMODE; }},
      {"HELPFILE", [] { HELPFILE = "help.txt"; }, [] { return HELPFILE.empty(); }},
      {"QSHELLSERVICES", [] { QSHELLSERVICES.update_screen = nullptr; },
       [] { return QSHELLSERVICES.update_screen == VIDEOUPDATE && QSHELLSERVICES.release_screen == VIDEOUNLOCK; }},
      {"PIXELCLIP", [] { PIXELCLIP = false; }, [] { return PIXELCLIP; }},
      {"channel masks", [] { set_channel_masks(0xF800, 0x07E0, 0x001F); },
       [] { return RMASK == 0xFF0000 && RCSHIFT == 16 && BCSHIFT == 0; }},
      {"QRUNTIMEERRORP", [] { QRUNTIMEERROR("noted"); }, [] { return runtime_error_log().empty(); }},
      {"SCALINGMESSAGE", [] { SCALINGMESSAGE = "other"; }, [] { return SCALINGMESSAGE == MZSTRING("Scaling Image ..."); }},
      {"MYATTRIBUTES", [] { MYATTRIBUTES = 16; }, [] { return MYATTRIBUTES == 0; }},
      // The name trees are freed, not only forgotten (the sanitizer build sees a leak otherwise).
      {"PFILELIST", [] { INSERTNAME("b.txt", 1); }, [] { return PFILELIST == nullptr; }},
  };
  // Only the toolkit's reset is passed, so it has to restore these globals without help from the
  // media library's.
  expect_reset(cases, quelso2_reset);
}

// The reset of one library must not reach into the other: the title set through WINSHELL belongs
// to the media library and survives. The fixture clears it afterwards.
TEST_F(LibraryReset, ToolkitResetLeavesTheMediaLibraryAlone) {
  WINSHELL("Game");
  quelso2_reset();
  EXPECT_EQ(WINSHELLAPPTITLE, MZSTRING("Game"));
}

}  // namespace

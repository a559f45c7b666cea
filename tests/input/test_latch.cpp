// Latched input: what one frame sees of buttons, pointer and keys, and the request codes.
#include "tests/input/input_fixture.h"

namespace {

// Latched buttons frame by frame for a script.
struct ButtonCase {
  const char* name;
  const char* script;
  std::vector<int> qmb;  // QMB after each frame
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

// QMB is a bit mask, so 5 means buttons 1 and 4 together. A press and release inside one frame
// still show as pressed for one latch, then released. In the second case the button is down again
// when the frame ends, so the short release between is not seen at all.
const ButtonCase kButtons[] = {
    {"ClickBetweenTwoFrames",
     "frame 0\nMouseDown x=10 y=20 button=1 buttons=1\nMouseUp x=10 y=20 button=1 buttons=0\n",
     {1, 0, 0}},
    {"PressReleasePressInOneFrame",
     "frame 0\nMouseDown x=1 y=1 button=1 buttons=1\nMouseUp x=1 y=1 button=1 buttons=0\n"
     "MouseDown x=1 y=1 button=1 buttons=1\n",
     {1, 1, 1}},
    {"HeldAcrossFrames",
     "frame 0\nMouseDown x=1 y=1 button=2 buttons=2\nframe 2\nMouseUp x=1 y=1 button=2\n",
     {2, 2, 0}},
    {"MovesWhileHeldKeepTheButton",
     "frame 0\nMouseDown x=1 y=1 button=1 buttons=1\nMouseMove x=5 y=5 buttons=1\n"
     "MouseMove x=6 y=6 buttons=1\nframe 1\nMouseUp x=6 y=6 button=1\n",
     {1, 0, 0}},
    {"TwoButtons",
     "frame 0\nMouseDown x=1 y=1 button=1 buttons=1\nMouseDown x=1 y=1 button=4 buttons=5\n"
     "frame 1\nMouseUp x=1 y=1 button=1 buttons=4\n",
     {1, 5, 4}},  // one change per latch, in order
};

class LatchedButtons : public ShellInput, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(LatchedButtons, OneConsistentStatePerFrame) {
  script(GetParam().script);
  std::vector<int> seen, previous;
  for (size_t i = 0; i < GetParam().qmb.size(); ++i) {
    frame();
    seen.push_back(QMB);
    previous.push_back(QMB0);
  }
  EXPECT_EQ(seen, GetParam().qmb);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(previous[i], seen[i - 1]) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Scripts, LatchedButtons, ::testing::ValuesIn(kButtons),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellInput, DoubleClickPositionWinsForOneFrame) {
  // All five events land in one frame. The move to 50, 60 comes last, yet the latch has to give
  // the place of the double click.
  script("frame 0\nMouseDown x=5 y=6 button=1 buttons=1\nMouseUp x=5 y=6 button=1\n"
         "MouseDouble x=5 y=6 button=1\nMouseUp x=5 y=6 button=1\nMouseMove x=50 y=60\n");
  frame();
  EXPECT_EQ(QDOUBLECLICK, 1);
  EXPECT_EQ(QMX, 5);
  EXPECT_EQ(QMY, 6);
  frame();
  EXPECT_EQ(QDOUBLECLICK, 0);
  EXPECT_EQ(QMX, 5);  // the move was consumed by the double click's latch
  EXPECT_EQ(QMY, 6);
}

TEST_F(ShellInput, RightDoubleClickReportsTwo) {
  script("frame 0\nMouseDouble x=7 y=8 button=2\n");
  frame();
  EXPECT_EQ(QDOUBLECLICK, 2);
  EXPECT_EQ(QMB, 2);
}

// Leaving is latched as x = 100000, y = 0, far to the right of the 640 wide window. It is a normal
// change of position, so QMX0 still has the 100 from before, and it lasts until the move in frame
// 3.
TEST_F(ShellInput, PointerLeavingTheWindow) {
  script("frame 0\nMouseMove x=100 y=200\nframe 1\nMouseLeave\nframe 3\nMouseMove x=3 y=4\n");
  frame();
  EXPECT_EQ(QMX, 100);
  EXPECT_EQ(QMY, 200);
  frame();
  EXPECT_EQ(QMX, 100000);
  EXPECT_EQ(QMY, 0);
  EXPECT_EQ(QMX0, 100);
  frame();  // nothing pending: the position stays
  EXPECT_EQ(QMX, 100000);
  frame();
  EXPECT_EQ(QMX, 3);
  EXPECT_EQ(MOUSE()->GETMOUSEX(), 3);
}

// The whole keystroke arrives before the first latch. The release is held back for one latch,
// otherwise a loop that looks once a frame would miss the key. QKEYPRESSED and QKEYRELEASED each
// last for one frame here, and QKEY7 falls back to 0 when no new press is latched.
TEST_F(ShellInput, KeyPressedAndReleasedBetweenFrames) {
  script("frame 0\nKeyDown vk=80 scan=0x19\nChar ch=112\nKeyUp vk=80 scan=0x19\n");
  frame();
  EXPECT_TRUE(QKEYS[80]);
  EXPECT_TRUE(QKEYPRESSED);
  EXPECT_FALSE(QKEYRELEASED);
  EXPECT_EQ(QKEY7, 80u);
  EXPECT_EQ(QKEY8, 80u);
  frame();
  EXPECT_FALSE(QKEYS[80]);
  EXPECT_TRUE(QKEYS0[80]);
  EXPECT_FALSE(QKEYPRESSED);
  EXPECT_TRUE(QKEYRELEASED);
  EXPECT_EQ(QKEY7, 0u);
  frame();
  EXPECT_FALSE(QKEYRELEASED);
}

TEST_F(ShellInput, HeldKeyAndItsRepeats) {
  // QKEYS follows the key itself and stays true through frame 2. QKEYS2 follows the down messages,
  // which come only in frames 0 and 1, the second being a repeat.
  script("frame 0\nKeyDown vk=39 scan=0x4D ext=1\nframe 1\nKeyDown vk=39 scan=0x4D ext=1 rep=1\n"
         "frame 3\nKeyUp vk=39 scan=0x4D ext=1\n");
  std::vector<bool> held, down_message;
  for (int i = 0; i < 5; ++i) {
    frame();
    held.push_back(QKEYS[39]);
    down_message.push_back(QKEYS2[39]);
  }
  EXPECT_EQ(held, (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(down_message, (std::vector<bool>{true, true, false, false, false}));
  // The key data has the bit layout of lParam in a Windows key message: the scan code in bits 16
  // to 23, the extended flag in bit 24 and the Alt flag in bit 29.
  EXPECT_EQ(QKEY6 & 0x00FF0000u, 0x004D0000u);  // scan code in the key data
  EXPECT_NE(QKEY6 & (1u << 24), 0u);             // extended
}

TEST_F(ShellInput, F10IsDownForOneFramePerMessage) {
  // The key reads as down only in frames that bring a down message. In frame 1 it is false
  // although its release comes in frame 2, and the repeat in frame 4 counts as down again.
  script("frame 0\nKeyDown vk=121 scan=0x44 sys=1\nframe 2\nKeyUp vk=121 scan=0x44 sys=1\n"
         "frame 3\nKeyDown vk=121 scan=0x44 sys=1\nframe 4\nKeyDown vk=121 scan=0x44 sys=1 rep=1\n");
  std::vector<bool> held;
  for (int i = 0; i < 6; ++i) {
    frame();
    held.push_back(QKEYS[121]);
  }
  EXPECT_EQ(held, (std::vector<bool>{true, false, false, true, true, false}));
  EXPECT_TRUE(buffered().empty());  // a system key types nothing
}

TEST_F(ShellInput, PlainF10ReleaseCountsAsAPress) {
  // Here the release is not a system key and no press came before it, so the release has to stand
  // in for the press. The next frame clears the key with no further event.
  script("frame 0\nKeyUp vk=121 scan=0x44\n");
  frame();
  EXPECT_TRUE(QKEYS[121]);
  EXPECT_EQ(QKEY7, 121u);
  frame();
  EXPECT_FALSE(QKEYS[121]);
}

TEST_F(ShellInput, WindowsKeysNeverStayHeld) {
  script("frame 0\nKeyDown vk=91 scan=0x5B ext=1\n");
  frame();
  EXPECT_TRUE(QKEYS[91]);
  frame();
  EXPECT_FALSE(QKEYS[91]);
}

TEST_F(ShellInput, AltWithAClickIsForgottenAndBlocksTheMenu) {
  script("frame 0\nKeyDown vk=18 scan=0x38 sys=1\nframe 1\nMouseDown x=9 y=9 button=1 buttons=1\n");
  frame();
  EXPECT_TRUE(QKEYS[18]);
  EXPECT_FALSE(DONTOPENMENU);
  frame();
  EXPECT_FALSE(QKEYS[18]);
  EXPECT_TRUE(DONTOPENMENU);
}

TEST_F(ShellInput, AltWithAKeyBlocksTheMenuAndItsReleaseIsRecorded) {
  // System keys set QKEYS but not QKEYS3. In frame 1 both releases come together, 70 first and 18
  // second, and QKEY5 and QKEY8 keep the later one.
  script("frame 0\nKeyDown vk=18 scan=0x38 sys=1\nKeyDown vk=70 scan=0x21 sys=1\n"
         "frame 1\nKeyUp vk=70 scan=0x21 sys=1\nKeyUp vk=18 scan=0x38 sys=1\n");
  frame();
  EXPECT_TRUE(DONTOPENMENU);
  EXPECT_TRUE(QKEYS[70]);
  EXPECT_NE(QKEY6 & (1u << 29), 0u);  // Alt held in the key data
  EXPECT_TRUE(QKEYS3[18] == false && QKEYS3[70] == false);
  frame();
  EXPECT_EQ(QKEY5, 18u);
  EXPECT_EQ(QKEY8, 18u);
  EXPECT_FALSE(QKEYS[18]);
}

TEST_F(ShellInput, StopMyKeysKeepsModifiers) {
  script("frame 0\nKeyDown vk=16 scan=0x2A\nKeyDown vk=65 scan=0x1E\n");
  frame();
  ASSERT_TRUE(QKEYS[16] && QKEYS[65]);
  WINSHELL_STOPMYKEYS();
  EXPECT_EQ(QKEY, 255);
  EXPECT_EQ(QKEY2, 255);
  EXPECT_FALSE(QKEYS[65]);
  // The script has no release for key 65, so these frames check that a later latch does not undo
  // the stop.
  for (int i = 0; i < 2; ++i) {
    frame();
    EXPECT_TRUE(QKEYS[16]);
    EXPECT_FALSE(QKEYS[65]);
  }
}

TEST_F(ShellInput, MouseFixDeliversTheSameClickAgain) {
  script("frame 0\nMouseDown x=30 y=40 button=1 buttons=1\nframe 1\nMouseMove x=90 y=90 buttons=1\n");
  frame();
  ASSERT_EQ(QMB, 1);
  // The fix takes the latched click back and queues it again. QMB goes to 0 first so that the next
  // latch puts 0 in QMB0 and 1 in QMB, which reads as a new press.
  WINSHELL_MYMOUSEFIX();
  EXPECT_EQ(QMB, 0);
  frame();
  EXPECT_EQ(QMB, 1);
  EXPECT_EQ(QMB0, 0);  // a fresh press for the next latch
  EXPECT_EQ(QMX, 90);  // the move of frame 1 follows the fixed position
}

TEST_F(ShellInput, MouseFixAtTheLatchedPosition) {
  script("frame 0\nMouseDown x=30 y=40 button=1 buttons=1\nMouseUp x=30 y=40 button=1\n");
  frame();
  WINSHELL_MYMOUSEFIX();
  frame();
  EXPECT_EQ(QMB, 1);
  EXPECT_EQ(QMX, 30);
  EXPECT_EQ(QMY, 40);
  frame();
  EXPECT_EQ(QMB, 0);
}

TEST_F(ShellInput, InactiveWindowReportsNoButton) {
  script("frame 0\nMouseDown x=1 y=1 button=1 buttons=1\nframe 1\nDeactivate\n");
  frame();
  EXPECT_EQ(QMB, 1);
  frame();
  EXPECT_FALSE(WINSHELLACTIVE);
  EXPECT_EQ(FOCUSKILLED, 1);
  EXPECT_EQ(XREBOOT, -1);
  EXPECT_EQ(QMB, 1);  // still pending from the press
  WINSHELL_PROCESS();  // a pump while inactive clears the latched buttons
  EXPECT_EQ(QMB, 0);
}

TEST_F(ShellInput, FocusChangeForgetsHeldKeys) {
  // Focus goes and returns within one frame, so the window ends up active. Held keys are dropped
  // because a release made in between could go to another window and not reach this one.
  script("frame 0\nKeyDown vk=17 scan=0x1D\nframe 1\nDeactivate\nActivate\n");
  frame();
  ASSERT_TRUE(QKEYS[17]);
  frame();
  EXPECT_FALSE(QKEYS[17]);
  EXPECT_TRUE(WINSHELLACTIVE);
}

TEST_F(ShellInput, NoLatchWithoutTheFrameRequest) {
  script("frame 0\nMouseDown x=1 y=2 button=1 buttons=1\nKeyDown vk=32 scan=0x39\n");
  // Without KEYSPROCESSED the press only reaches the waiting state, QMBPREP. The later frame()
  // sets the request, and its latch moves the state over and clears the flag.
  WINSHELL_PROCESS();  // a pump inside a present or a dialog
  EXPECT_EQ(QMB, 0);
  EXPECT_FALSE(QKEYS[32]);
  EXPECT_EQ(QMBPREP, 1);
  frame();
  EXPECT_EQ(QMB, 1);
  EXPECT_TRUE(QKEYS[32]);
  EXPECT_FALSE(KEYSPROCESSED);
}

// ------------------------------------------------------------ request codes

TEST_F(ShellInput, CloseBecomesARequestWhileCloseIsHeldBack) {
  script("frame 0\nClose\n");
  frame();
  EXPECT_EQ(QREBOOT, -2);
  EXPECT_TRUE(platform::window_exists());
}

TEST_F(ShellInput, CloseOfAMinimisedWindowRestoresIt) {
  platform::window_minimize();
  platform::Event close;
  close.type = platform::EventType::Close;
  platform::push_event(close);
  frame();
  EXPECT_EQ(QREBOOT, -2);
  EXPECT_FALSE(platform::window_minimized());
}

TEST_F(ShellInput, CloseWithoutTheRequestClosesTheWindow) {
  static int closed = 0;
  closed = 0;
  DONT_CLOSE = false;
  WINSHELL_ONCLOSE = [] { ++closed; };
  script("frame 0\nClose\n");
  frame();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(WINSHELL_ONCLOSE, nullptr);
  EXPECT_FALSE(platform::window_exists());
  EXPECT_EQ(QREBOOT, 0);
}

class DisplayChange : public ShellInput {
 protected:
  void SetUp() override {
    // The base setup must run first because it prepares the shell anew. The mode list holds just
    // 640 x 480, so the 800 x 600 in the tests can only come from the event.
    ShellInput::SetUp();
    USINGWINRES = true;
    platform::null::set_display_modes({{640, 480, 32, 60}});
  }
};

TEST_F(DisplayChange, GivesMinusThreeAndTheNewModeAtTheLatch) {
  script("frame 0\nDisplayChange width=800 height=600 bpp=32\n");
  frame();
  EXPECT_EQ(QREBOOT, -3);
  EXPECT_EQ(QREBOOT3, 0);
  EXPECT_EQ(RESX, 800);
  EXPECT_EQ(RESY, 600);
  EXPECT_EQ(BPP, 32);
}

TEST_F(DisplayChange, DoesNotOverwriteAWaitingClose) {
  script("frame 0\nClose\nDisplayChange width=800 height=600 bpp=32\n");
  frame();
  EXPECT_EQ(QREBOOT, -2);
  // QREBOOT has room for one request, so the display change waits in QREBOOT3. A latch moves it
  // over only once the loop has set QREBOOT back to 0.
  EXPECT_EQ(QREBOOT3, -3);
  frame();  // the loop has not acted yet: still -2
  EXPECT_EQ(QREBOOT, -2);
  QREBOOT = 0;  // the loop handles the close
  frame();
  EXPECT_EQ(QREBOOT, -3);
  EXPECT_EQ(QREBOOT3, 0);
}

TEST_F(DisplayChange, NotPostedTwice) {
  script("frame 0\nDisplayChange width=800 height=600 bpp=32\n"
         "frame 1\nDisplayChange width=1024 height=768 bpp=32\n");
  frame();
  ASSERT_EQ(QREBOOT, -3);
  frame();  // a second change while -3 waits: the new mode, but no second request
  EXPECT_EQ(RESX, 1024);
  EXPECT_EQ(QREBOOT3, 0);
  QREBOOT = 0;
  frame();
  EXPECT_EQ(QREBOOT, 0);
}

TEST_F(DisplayChange, IgnoredOutsideTheDesktopMode) {
  USINGWINRES = false;
  script("frame 0\nDisplayChange width=800 height=600 bpp=32\n");
  frame();
  EXPECT_EQ(QREBOOT, 0);
  EXPECT_EQ(RESX, 640);
}

}  // namespace

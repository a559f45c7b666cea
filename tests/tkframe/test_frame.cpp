// The per-frame process on the null backend: the frame's typed key, the skipped present, F4
// through a recording hook, the minimised frame and the window resize.
#include <string>

#include "tests/tkframe/frame_fixture.h"

namespace {

// Runs QUELSOPROCESS one frame at a time against scripted input events and checks what each frame
// leaves in the toolkit's globals: the typed key, the mouse, the presented-frame count, the hook
// calls and the window size. Setting up starts the toolkit first and then clears the counters.
// Those counters are static because the hook runs without a test object, so they would carry over
// from one test to the next if they were not cleared.
class Frame : public ToolkitFrame {
 protected:
  void SetUp() override {
    ToolkitFrame::SetUp();
    calls = depth = deepest = 0;
    inner_frames = 0;
  }
  // The full-screen hook: counts its calls and how deep they nest, and runs frames of its own
  // as the game's re-initialisation does.
  static void recording_hook() {
    ++calls;
    ++depth;
    // Stays at 1 unless the hook is entered again before it has returned.
    if (depth > deepest) deepest = depth;
    // These frames run with depth already raised, so a toggle started from inside one of them is
    // recorded as depth 2.
    for (int i = 0; i < inner_frames; ++i) QUELSOPROCESS();
    --depth;
  }
  static void run_frames(int n) {
    for (int i = 0; i < n; ++i) QUELSOPROCESS();
  }
  static inline int calls = 0, depth = 0, deepest = 0, inner_frames = 0;
};

TEST_F(Frame, TakesOneTypedKeyPerFrame) {
  // Both presses are due in the same frame, yet each frame takes one: 'a' first, 'b' in the
  // second, and the third finds none and gives 255.
  script("frame 0\nKeyDown vk=65 scan=0x1E\nChar ch=97\nKeyDown vk=66 scan=0x30\nChar ch=98\n");
  QUELSOPROCESS();
  EXPECT_EQ(QKEY, 'a');
  EXPECT_EQ(QKEY2, 255);
  QUELSOPROCESS();
  EXPECT_EQ(QKEY, 'b');
  QUELSOPROCESS();
  EXPECT_EQ(QKEY, 255) << "no key left";
  EXPECT_EQ(QKEY2, 255);
}

TEST_F(Frame, AnExtendedKeyArrivesAsZeroWithItsCode) {
  script("frame 0\nKeyDown vk=38 scan=0x48 ext=1\n");
  QUELSOPROCESS();
  EXPECT_EQ(QKEY, 0);
  // 72 is the scan code 0x48 from the script; the 0 in QKEY tells a reader to look here for the
  // key.
  EXPECT_EQ(QKEY2, 72);
}

TEST_F(Frame, LatchesTheInputOncePerFrame) {
  script("frame 0\nMouseMove x=120 y=80\nMouseDown x=120 y=80 button=1 buttons=1\n");
  QUELSOPROCESS();
  EXPECT_EQ(QMX, 120);
  EXPECT_EQ(QMY, 80);
  EXPECT_EQ(QMB, 1);
}

TEST_F(Frame, APresentSkippedWhenAskedAndTheNextFramePresents) {
  const long long n = frames();
  // The request holds for one frame: the process clears it, so the second frame presents without
  // the test touching it.
  PROCESSDONTUPDATEVIDEO123 = true;
  QUELSOPROCESS();
  EXPECT_EQ(frames(), n);
  EXPECT_FALSE(PROCESSDONTUPDATEVIDEO123);
  QUELSOPROCESS();
  EXPECT_EQ(frames(), n + 1);
}

TEST_F(Frame, KeepsTheScreenLocked) {
  // Locks can be nested, so they are released until none is left; a lock found afterwards must
  // have been taken by the frame itself.
  VIDEOUNLOCK();
  while (VIDEO()->GETDISPLAYLOCK()) VIDEOUNLOCK();
  QUELSOPROCESS();
  EXPECT_TRUE(VIDEO()->GETDISPLAYLOCK());
}

// ------------------------------------------------------------ F4

struct F4Case {
  const char* name;
  const char* events;
  // How many frames to run; it has to reach past the last event in the script, as in two_presses,
  // where the last event is at frame 4 and 7 frames run.
  int frames;
  int calls;
};

// Key 115 is F4, and 16, 17 and 18 are Shift, Ctrl and Alt. Repeats of a held key carry rep=1 and
// are not new presses, so 8 frames still give 1 call, while a release between two presses gives 2.
const F4Case kF4Cases[] = {
    {"short_press", "frame 0\nKeyDown vk=115 scan=0x3E\nframe 2\nKeyUp vk=115 scan=0x3E\n", 4, 1},
    {"held_for_many_frames", "frame 0\nKeyDown vk=115 scan=0x3E\nKeyDown vk=115 scan=0x3E rep=1\n"
                             "frame 3\nKeyDown vk=115 scan=0x3E rep=1\n", 8, 1},
    {"two_presses", "frame 0\nKeyDown vk=115 scan=0x3E\nframe 2\nKeyUp vk=115 scan=0x3E\n"
                    "frame 4\nKeyDown vk=115 scan=0x3E\n", 7, 2},
    {"with_shift", "frame 0\nKeyDown vk=16 scan=0x2A\nKeyDown vk=115 scan=0x3E\n", 3, 0},
    {"with_ctrl", "frame 0\nKeyDown vk=17 scan=0x1D\nKeyDown vk=115 scan=0x3E\n", 3, 0},
    {"with_alt", "frame 0\nKeyDown vk=18 scan=0x38 sys=1\nKeyDown vk=115 scan=0x3E sys=1\n", 3, 0},
    {"other_key", "frame 0\nKeyDown vk=116 scan=0x3F\n", 3, 0},
};

class F4Toggle : public Frame, public ::testing::WithParamInterface<F4Case> {};

TEST_P(F4Toggle, CallsTheHookOncePerNewPressWithModifiersUp) {
  TOGGLEFULLSCREENP = recording_hook;
  script(GetParam().events);
  run_frames(GetParam().frames);
  EXPECT_EQ(calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Keys, F4Toggle, ::testing::ValuesIn(kF4Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Frame, F4WithoutAHookDoesNothing) {
  script("frame 0\nKeyDown vk=115 scan=0x3E\n");
  run_frames(2);
  EXPECT_EQ(QREBOOT, 0);
}

TEST_F(Frame, TheHooksOwnFramesDoNotStartItAgain) {
  TOGGLEFULLSCREENP = recording_hook;
  // Enough inner frames for the release and the second press in the script to be taken while the
  // hook is still running.
  inner_frames = 4;
  // A new press arrives while the toggle runs its own frames.
  script("frame 0\nKeyDown vk=115 scan=0x3E\nframe 2\nKeyUp vk=115 scan=0x3E\nframe 3\nKeyDown vk=115 scan=0x3E\n");
  run_frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(deepest, 1);
  // The hook runs no more frames of its own, so a press left over from the toggle would show here
  // as a second call.
  inner_frames = 0;
  run_frames(3);
  EXPECT_EQ(calls, 1) << "the press inside the toggle was its own";
}

TEST_F(Frame, AHookThatFailsCanBeCalledAgain) {
  TOGGLEFULLSCREENP = [] {
    ++calls;
    throw std::runtime_error("no mode");
  };
  script("frame 0\nKeyDown vk=115 scan=0x3E\nframe 2\nKeyUp vk=115 scan=0x3E\nframe 3\nKeyDown vk=115 scan=0x3E\n");
  EXPECT_THROW(run_frames(1), std::runtime_error);
  // The second call throws as well, so it is caught and the loop stops once calls is 2. If the
  // throw had left the toggle marked as running, calls would stay at 1 through all four frames.
  for (int i = 0; i < 4 && calls < 2; ++i) {
    try {
      QUELSOPROCESS();
    } catch (const std::runtime_error&) {
    }
  }
  EXPECT_EQ(calls, 2);
}

// ------------------------------------------------------------ window changes

TEST_F(Frame, AMinimisedFrameShowsNothingButTimesAndCounts) {
  RUNWHILEMINIMIZED = true;
  FULLSCREEN = 0;
  script("frame 0\nMinimize\n");
  const long long n = frames();
  const MZINTEGER count = VIDEO123BUGCOUNTER;
  platform::sleep_ms(30);
  QUELSOPROCESS();
  EXPECT_EQ(frames(), n);
  EXPECT_EQ(VIDEO123BUGCOUNTER, count + 1);
  // The 30 ms pause counts towards the frame time although nothing was presented; 1 ms is allowed
  // for timer rounding.
  EXPECT_GE(RETRACETIME, 0.029);
}

struct ResizeCase {
  const char* name;
  bool fixed;
  // The width expected at the end: 800 when the resize is accepted, 640 when NORESIZEWINDOW
  // refuses it.
  int width_after;
};

class WindowResize : public Frame, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(WindowResize, ReopensAtTheNewSizeOnceTheButtonIsUp) {
  NORESIZEWINDOW = GetParam().fixed;
  // The resize arrives while the button is down and the release comes at frame 2, so the first
  // frame has to hold the new size back.
  script("frame 0\nMouseDown x=5 y=5 button=1 buttons=1\nResize width=800 height=600\n"
         "frame 2\nMouseUp x=5 y=5 button=1\n");
  QUELSOPROCESS();
  EXPECT_EQ(VIDEO123->MYWIDTH, 640) << "not while a button is down";
  EXPECT_EQ(QREBOOT, 0);
  run_frames(3);
  EXPECT_EQ(VIDEO123->MYWIDTH, GetParam().width_after);
  if (GetParam().width_after == 800) {
    EXPECT_EQ(VIDEO123->MYHEIGHT, 600);
    EXPECT_EQ(RESX, 800);
    EXPECT_EQ(RESY, 600);
    EXPECT_EQ(QREBOOT, -1);
    EXPECT_FALSE(DONTCREATEWINDOW);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowResize,
                         ::testing::Values(ResizeCase{"resizable", false, 800}, ResizeCase{"fixed", true, 640}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

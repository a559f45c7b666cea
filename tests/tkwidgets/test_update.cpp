// The modal-loop step on scripted input: shortcuts of every kind, mouse presses by button type,
// header buttons, hover help, held looks, and a step that ends early for a re-layout.
#include "quelso2/qpresent.h"
#include "tests/tkwidgets/widgets_fixture.h"

namespace {

// The answer kFakeEdits gives when asked whether an edit field is active. It is a global because a
// lambda stored as a plain function pointer cannot capture.
bool g_edit_active = false;
// Only the active question is answered; the other hooks stay null, so the step has no edit field
// to hand input to.
const EditDispatch kFakeEdits = {.active = [] { return MZBOOLEAN(g_edit_active); },
                                 .tab = nullptr,
                                 .accept_on_leave = nullptr,
                                 .step = nullptr,
                                 .pointer_over_active = nullptr};

constexpr int kEvent = 21;

// A test makes its buttons with make, scripts the input with script_in and then runs steps,
// comparing the reported event or the globals a step leaves behind. The real edit dispatch is
// swapped for kFakeEdits meanwhile and put back in TearDown, which runs after a failed assertion
// too. Buttons stand at level 1 unless a test says otherwise.
class Step : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    g_edit_active = false;
    saved_dispatch_ = EDIT_DISPATCH;
    EDIT_DISPATCH = &kFakeEdits;
    QINSTANCE = 1;
  }
  void TearDown() override {
    EDIT_DISPATCH = saved_dispatch_;
    WidgetTest::TearDown();
  }
  const EditDispatch* saved_dispatch_ = nullptr;
  // QBUTTON reads level and type from globals, so they are set around the call. The level found is
  // put back, while BUTTONTYPE always ends at 0. The button covers x 100 to 159 and y 100 to 119:
  // the scripts use (120, 110) as inside and (5, 5) as outside.
  static PBUTTON make(const char* markup, uint8_t type = 1, MZINTEGER level = 1, MZINTEGER event = kEvent) {
    const MZINTEGER saved = QINSTANCE;
    QINSTANCE = level;
    BUTTONTYPE = type;
    PBUTTON b = QBUTTON(event, 1, 100, 100, 60, 20, markup);
    BUTTONTYPE = 0;
    QINSTANCE = saved;
    return b;
  }
  static std::string key_down(int vk) { return "KeyDown vk=" + std::to_string(vk); }
  static std::string key_up(int vk) { return "KeyUp vk=" + std::to_string(vk); }
};

}  // namespace

TEST_F(Step, EveryShortcutKindFiresItsEvent) {
  struct Case {
    const char* name;
    const char* markup;
    // Key numbers are Windows virtual-key codes: 16 Shift, 17 Ctrl, 18 Alt, 32 space, 71 G. A
    // modifier comes a frame before the letter so that it is already held when the letter arrives.
    std::vector<std::pair<int, std::string>> keys;
    bool edit_active;
    bool fires;
  };
  const std::string G = "71";
  const Case cases[] = {
      {"kind 0", "&Go", {{1, "KeyDown vk=71"}}, false, true},
      {"kind 0 with Ctrl", "&Go", {{1, "KeyDown vk=17"}, {2, "KeyDown vk=71"}}, false, false},
      {"kind 0 with Shift", "&Go", {{1, "KeyDown vk=16"}, {2, "KeyDown vk=71"}}, false, false},
      {"kind 0 while editing", "&Go", {{1, "KeyDown vk=71"}}, true, false},
      {"kind 1 with Shift", "^Go", {{1, "KeyDown vk=16"}, {2, "KeyDown vk=71"}}, false, true},
      {"kind 1 while editing", "^Go", {{1, "KeyDown vk=71"}}, true, false},
      {"kind 2 needs Ctrl", "*Go", {{1, "KeyDown vk=71"}}, false, false},
      {"kind 2", "*Go", {{1, "KeyDown vk=17"}, {2, "KeyDown vk=71"}}, false, true},
      {"kind 2 while editing", "*Go", {{1, "KeyDown vk=17"}, {2, "KeyDown vk=71"}}, true, true},
      {"kind 3", "@G", {{1, "KeyDown vk=16"}, {2, "KeyDown vk=71"}}, false, true},
      {"kind 3 needs Shift", "@G", {{1, "KeyDown vk=71"}}, false, false},
      {"kind 4", "`Go", {{1, "KeyDown vk=18 sys=1"}, {2, "KeyDown vk=71 sys=1"}}, false, true},
      {"kind 4 while editing", "`Go", {{1, "KeyDown vk=18 sys=1"}, {2, "KeyDown vk=71 sys=1"}}, true, false},
      {"kind 5 on Alt released", "!Menu", {{1, "KeyDown vk=18 sys=1"}, {3, "KeyUp vk=18 sys=1"}}, false, true},
      {"kind 5 with Alt and space", "!Menu", {{1, "KeyDown vk=18 sys=1"}, {2, "KeyDown vk=32 sys=1"}}, false, true},
      {"kind 5 not after Alt and another key", "!Menu",
       {{1, "KeyDown vk=18 sys=1"}, {2, "KeyDown vk=65 sys=1"}, {3, "KeyUp vk=65 sys=1"}, {4, "KeyUp vk=18 sys=1"}},
       false, false},
      {"raw key", "OK#\r", {{1, "KeyDown vk=13"}}, false, true},
  };
  // Kind 0 wants the bare key, kind 1 allows Shift, kind 2 needs Ctrl, kind 3 Shift and kind 4
  // Alt. Of the kinds tried with an active edit field, only kind 2 still fires. Kind 5 fires when
  // Alt is released with no other key pressed in between, or on Alt with space.
  for (const Case& c : cases) {
    QCLEARALLOBJECTS();
    make(c.markup);
    g_edit_active = c.edit_active;
    script_in(c.keys);
    EXPECT_EQ(run_steps(8), c.fires ? kEvent : 0) << c.name;
    // Every key a row may have left down is released here; a Ctrl still held would change the
    // outcome of the next row.
    script_in({{1, key_up(16)}, {1, key_up(17)}, {1, "KeyUp vk=18 sys=1"}, {1, key_up(71)}, {1, key_up(32)},
               {1, key_up(13)}});
    run_steps(3);
    // Letting the keys go can itself report an event, which must not be taken for the next row's.
    QEVENT = 0;
  }
  (void)G;
}

TEST_F(Step, AKeyOnAReleaseButtonFiresWhenTheKeyIsReleased) {
  make("&Go", 0);
  script_in({{1, "KeyDown vk=71"}, {4, "KeyUp vk=71"}});
  // Three steps are enough for a release at frame 4, because the step that sees the key waits in
  // the press loop until it comes up and so spans several frames.
  EXPECT_EQ(run_steps(3), kEvent);
  EXPECT_EQ(QKEY, 255) << "the typed key is forgotten";
}

TEST_F(Step, MousePressesByButtonType) {
  struct Case {
    const char* name;
    uint8_t type;
    std::vector<std::pair<int, std::string>> mouse;
    MZINTEGER event;
  };
  const std::string in = " x=120 y=110";
  const Case cases[] = {
      {"type 0 released inside", 0, {{1, "MouseDown" + in + " button=1 buttons=1"}, {3, "MouseUp" + in + " button=1"}},
       kEvent},
      {"type 0 released outside", 0,
       {{1, "MouseDown" + in + " button=1 buttons=1"}, {2, "MouseMove x=5 y=5 buttons=1"}, {3, "MouseUp x=5 y=5 button=1"}},
       0},
      {"type 1 at once", 1, {{1, "MouseDown" + in + " button=1 buttons=1"}}, kEvent},
      {"type 1 ignores the right button", 1, {{1, "MouseDown" + in + " button=2 buttons=2"}}, 0},
      {"type 3 takes the right button", 3, {{1, "MouseDown" + in + " button=2 buttons=2"}}, kEvent},
      {"a press outside", 1, {{1, "MouseDown x=5 y=5 button=1 buttons=1"}}, 0},
  };
  // Type 0 reports only after a release inside the button, type 1 as soon as the left button goes
  // down, and type 3 takes the right button as well.
  for (const Case& c : cases) {
    QCLEARALLOBJECTS();
    make("Go", c.type);
    script_in(c.mouse);
    EXPECT_EQ(run_steps(6), c.event) << c.name;
    // Both mouse buttons are let go outside the button, so no hold or event reaches the next case.
    script_in({{1, "MouseUp x=5 y=5 button=1"}, {1, "MouseUp x=5 y=5 button=2"}});
    run_steps(2);
    QEVENT = 0;
  }
}

TEST_F(Step, OnlyOneButtonIsTriedPerStep) {
  // Two overlapping buttons: a release outside the newer one reports nothing and the older
  // one is not tried.
  make("Old", 1, 1, 5);
  // The newer button is first in the list and is tried first. The older one would report 5 at once
  // on the press, so a result of 0 shows that it was never asked.
  make("New", 0, 1, 6);
  script_in({{1, "MouseDown x=120 y=110 button=1 buttons=1"}, {2, "MouseMove x=5 y=5 buttons=1"},
             {3, "MouseUp x=5 y=5 button=1"}});
  EXPECT_EQ(run_steps(5), 0);
}

TEST_F(Step, HeaderButtonsAnswerAtEveryLevelWithARequest) {
  // "#p" stores the code of the letter p, 112, which is also the virtual-key code of F1, the key
  // scripted below.
  make("~Help (F1)#p", 1, -1, 3);
  QINSTANCE = 5;
  script_in({{1, "KeyDown vk=112"}});
  // The button is found although the level is 5, but its event goes to QREBOOT instead of QEVENT,
  // so the steps report 0.
  EXPECT_EQ(run_steps(4), 0);
  EXPECT_EQ(QREBOOT, 3);
  EXPECT_EQ(QEVENT, 0);
  // A request left standing would still be pending in the second half.
  QREBOOT = 0;
  QCLEARALLOBJECTS();
  make("", 1, -1, 4);  // the system-menu button counts a request instead
  script_in({{1, "MouseDown x=120 y=110 button=1 buttons=1"}});
  run_steps(3);
  EXPECT_EQ(QREBOOT, 0);
  EXPECT_GT(SHOWSYSTEMMENU, 0);
}

TEST_F(Step, HoverHelpFollowsThePointer) {
  PBUTTON b = make("Go~Start the game");
  // A disabled button still shows its help under the pointer; only its event is held back.
  QBUTTONDISABLE(b);
  script_in({{1, "MouseMove x=120 y=110"}});
  run_steps(3);
  EXPECT_EQ(QHELP, kEvent);
  EXPECT_EQ(TTIPSTR, "Start the game");
  EXPECT_EQ(QMPT, 2);
  script_in({{1, "MouseDown x=120 y=110 button=1 buttons=1"}});
  EXPECT_EQ(run_steps(3), 0) << "disabled: no report";
  script_in({{1, "MouseUp x=120 y=110 button=1"}, {2, "MouseMove x=300 y=300"}});
  run_steps(4);
  EXPECT_EQ(QHELP, 0);
  EXPECT_EQ(TTIPSTR, "");
  QBUTTONENABLE(b);
  // The right button on a type 1 button reports its event through QHELPPRESSED, as a call for
  // help.
  script_in({{1, "MouseMove x=120 y=110"}, {2, "MouseDown x=120 y=110 button=2 buttons=2"}});
  run_steps(3);
  EXPECT_EQ(QHELPPRESSED, kEvent);
}

TEST_F(Step, HeldLooksEndWithTheHold) {
  struct Case {
    uint8_t type;
    MZINTEGER on_press, on_release;
  };
  // Both types stay pressed while the mouse button is held, and the steps go on meanwhile. Type 5
  // reports when the hold begins, type 6 when it ends.
  for (const Case c : {Case{5, kEvent, 0}, Case{6, 0, kEvent}}) {
    QCLEARALLOBJECTS();
    VIDEO123->CLS(rgb(90, 90, 90));
    make("", c.type);
    // Taken once the button has been drawn, so the comparisons see only the pressed look coming
    // and going.
    const auto before = snapshot();
    script_in({{1, "MouseDown x=120 y=110 button=1 buttons=1"}});
    EXPECT_EQ(run_steps(3), c.on_press) << int(c.type);
    QEVENT = 0;
    EXPECT_EQ(KEYDOWNSTATE, 1);
    EXPECT_NE(snapshot(), before) << "shown pressed";
    script_in({{1, "MouseUp x=120 y=110 button=1"}});
    EXPECT_EQ(run_steps(3), c.on_release) << int(c.type);
    EXPECT_EQ(KEYDOWNSTATE, 0);
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(Step, RepeatButtonsFireWhileHeld) {
  make("", 2);
  script_in({{1, "MouseDown x=120 y=110 button=1 buttons=1"}});
  int fired = 0;
  for (int i = 0; i < 40; ++i) {
    QMPT = 0;
    UPDATEQUELSO();
    fired += QEVENT == kEvent;
    // Cleared after each step so that one report is not counted again in the next.
    QEVENT = 0;
  }
  // The number of repeats in 40 steps is left open; three are enough to show that the event comes
  // more than once from a single press.
  EXPECT_GE(fired, 3);
  // Holds the event of the repeating button while it is held, and returns to 0 after the release.
  EXPECT_EQ(CURRENTBUTTONI, kEvent);
  script_in({{1, "MouseUp x=120 y=110 button=1"}});
  for (int i = 0; i < 3; ++i) UPDATEQUELSO();
  EXPECT_EQ(CURRENTBUTTONI, 0);
}

TEST_F(Step, ARelayoutRequestEndsTheStepBeforeDispatch) {
  make("Go");
  // No button here uses 77. A step that got as far as dispatch would clear it or put 21 in its
  // place.
  QEVENT = 77;
  SETWREBOOT();
  ASSERT_EQ(QREBOOT, -1);
  QREBOOT = 0;
  SETWREBOOT();  // QREBOOT is -1 again once the frame runs
  const long long before = frames();
  // This press would fire the type 1 button at once if the step reached its widgets.
  script_in({{0, "MouseDown x=120 y=110 button=1 buttons=1"}});
  UPDATEQUELSO();
  EXPECT_EQ(QREBOOT, -1);
  EXPECT_EQ(QEVENT, 77) << "not cleared, no widget dispatched";
  EXPECT_EQ(frames(), before) << "nothing presented";
  // The early end must not leave this flag raised for the steps that follow.
  EXPECT_FALSE(PROCESSDONTUPDATEVIDEO123);
}

TEST_F(Step, ADrawingTargetOtherThanTheBackBufferIsReported) {
  TIMAGE other(10, 10);
  QVIDEO123 = &other;
  UPDATEQUELSO();
  // The target is a local image, so the pointer has to be set back before the test returns and the
  // image is destroyed.
  QVIDEO123 = VIDEO123;
  EXPECT_EQ(errors(), (std::vector<std::string>{"UpdateQuelso/nqvideo123<>video123"}));
}

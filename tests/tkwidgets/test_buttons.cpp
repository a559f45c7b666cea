// Push buttons: list order and lookup, clearing by level with its reports, the stored image,
// the fill and tint under icons, the scoped style of new buttons, and the four press loops on
// scripted input.
#include <stdexcept>
#include <tuple>

#include "quelso2/qbevel.h"
#include "quelso2/qcaption.h"
#include "quelso2/quelso2.h"
#include "tests/tkwidgets/widgets_fixture.h"

namespace {

// Each test makes buttons with QBUTTON, which takes the level from QINSTANCE and the look from the
// BUTTON globals, so these must be set before the call. Results are read from the records, from
// the pixels of VIDEO123, or from errors(), where "/n" is a slash and a letter, not a line break.
class Buttons : public WidgetTest {
 protected:
  // Follows NEXT from BUTTONLIST, so the result shows both the order and which buttons are still
  // listed.
  static std::vector<int> events() {
    std::vector<int> v;
    for (PBUTTON b = BUTTONLIST; b; b = b->NEXT) v.push_back(b->EVENT);
    return v;
  }
};

}  // namespace

// A button of level 0 or above goes to the front, one of level -1 to the very end. Step by step
// the list is 1; 1 2; 3 1 2; 3 1 2 4; 5 3 1 2 4.
TEST_F(Buttons, NewestFirstHeaderButtonsLast) {
  QINSTANCE = 0;
  QBUTTON(1, 1, 0, 0, 10, 10, "");
  QINSTANCE = -1;
  QBUTTON(2, 1, 0, 0, 10, 10, "");
  QINSTANCE = 0;
  QBUTTON(3, 1, 0, 0, 10, 10, "");
  QINSTANCE = -1;
  QBUTTON(4, 1, 0, 0, 10, 10, "");
  QINSTANCE = 1;
  QBUTTON(5, 1, 0, 0, 10, 10, "");
  EXPECT_EQ(events(), (std::vector<int>{5, 3, 1, 2, 4}));
  EXPECT_EQ(QBUTTONOF(5)->EVENT, 5);
  // Button 3 is still listed, but at level 0 while QINSTANCE is 1.
  EXPECT_EQ(QBUTTONOF(3), nullptr) << "lookup is by the current level";
  EXPECT_TRUE(header_button_exists(4));
  EXPECT_FALSE(header_button_exists(5));
  // The header lookup finds buttons of level -1 and must leave the current level as it was.
  EXPECT_EQ(QINSTANCE, 1);
}

TEST_F(Buttons, ARecordTakesTheLookSetForNewButtons) {
  BUTTONTYPE = 3;
  BUTTONFONT = -1;
  QINSTANCE = 2;
  // The tilde splits the caption into text and tooltip, and the ampersand marks G. ULINE counts
  // from 1, so the first character gives 1.
  PBUTTON b = QBUTTON(8, 2, 5, 6, 30, 20, "&Go~Start it");
  EXPECT_EQ(b->I, 2);
  EXPECT_EQ(b->S, 2);
  EXPECT_EQ(b->BTYPE, 3);
  EXPECT_EQ(b->BFONT, -1);
  EXPECT_EQ(b->TXT, "Go");
  EXPECT_EQ(b->HELPTIP, "Start it");
  EXPECT_EQ(b->ULINE, 1);
  EXPECT_FALSE(b->DISABLED);
  QBUTTONDISABLE(b);
  EXPECT_TRUE(b->DISABLED);
  QBUTTONENABLE(b);
  // A null button is accepted and changes nothing for b.
  QBUTTONENABLE(nullptr);
  EXPECT_FALSE(b->DISABLED);
}

// Every style global changed inside a scope is back when the scope ends, whether it ends
// normally or through an exception, and an inner scope gives back the outer scope's style.
TEST_F(Buttons, StyleSetInAScopeIsPutBackWhenItEnds) {
  // make_tuple copies the six globals, so a style taken earlier stays as it was when they change
  // later.
  auto style = [] {
    return std::make_tuple(QCOLOR, BUTTONCOLOR, BUTTONTINT, BUTTONTYPE, BUTTONFONT, BUTTONTEXTALIGN);
  };
  auto set_style = [](int n) {
    QCOLOR = rgb(n, 30, 30);
    BUTTONCOLOR = n;
    BUTTONTINT = 0.5 * n;
    BUTTONTYPE = uint8_t(n);
    BUTTONFONT = 10 + n;
    BUTTONTEXTALIGN = 2;
  };
  const auto start = style();
  {
    // The scope has to exist before set_style runs: what it puts back is the style found at its
    // construction.
    const ButtonStyleScope outer;
    set_style(1);
    const auto outer_style = style();
    {
      const ButtonStyleScope inner;
      set_style(2);
    }
    EXPECT_EQ(style(), outer_style) << "the inner scope ended";
  }
  EXPECT_EQ(style(), start) << "the outer scope ended";
  try {
    const ButtonStyleScope scope;
    set_style(3);
    // Unwinding destroys the scope before the handler is entered, so the style is already back
    // when it is compared below.
    throw std::runtime_error("leaving the scope");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(style(), start) << "left through an exception";
}

TEST_F(Buttons, ClearingReportsButtonsOfOtherLevelsAndStrangers) {
  QINSTANCE = 1;
  PBUTTON low = QBUTTON(1, 1, 0, 0, 10, 10, "");
  QINSTANCE = 2;
  PBUTTON high = QBUTTON(2, 1, 0, 0, 10, 10, "");
  // The list is high, low. Low is reached through the NEXT of high, so the report speaks of
  // b^.next; high is the head, so its report below speaks of b itself. Either way the level must
  // equal QINSTANCE, or the button stays listed.
  QCLEARBUTTON(low);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "qClearButton, b^.next=p/np^.next^.instance = 1/nqInstance = 2");
  QINSTANCE = 1;
  QCLEARBUTTON(high);
  EXPECT_EQ(errors().back(), "qClearButton, b=p/np^.instance = 2/nqInstance = 1");
  TBUTTON stranger;
  QCLEARBUTTON(&stranger);
  // rfind with position 0 can match only at the start, so this compares the beginning of the
  // report and leaves open the value printed after "p = ".
  EXPECT_EQ(errors().back().rfind("qClearButton/nthe pointer was not part of buttonList/np = ", 0), 0u);
  EXPECT_EQ(events(), (std::vector<int>{2, 1}));
  // QINSTANCE is still 1, the level of low, so this time it is removed. The null call after it
  // leaves the list alone.
  QCLEARBUTTON(low);
  QCLEARBUTTON(nullptr);
  EXPECT_EQ(events(), (std::vector<int>{2}));
}

TEST_F(Buttons, StoredImageIsKeptOnceAndPastedBack) {
  VIDEO123->CLS(rgb(10, 20, 30));
  QINSTANCE = 0;
  PBUTTON b = QBUTTON(1, 1, 20, 20, 10, 10, "");
  // The bar's corners are inclusive: 20 to 29 covers exactly the 10 by 10 button. Each repaint
  // uses another grey, so the pixel pasted back tells which copy was stored.
  VIDEO123->BAR(20, 20, 29, 29, rgb(1, 1, 1));
  QBUTTONSTOREIMAGE(b);
  TIMAGE* first = b->IMAGE1;
  VIDEO123->BAR(20, 20, 29, 29, rgb(2, 2, 2));
  // Storing again replaces the first copy, so the paste brings back grey 2, neither 1 nor the 3 on
  // screen by then.
  QBUTTONSTOREIMAGE(b);
  EXPECT_NE(b->IMAGE1, nullptr);
  (void)first;
  VIDEO123->BAR(20, 20, 29, 29, rgb(3, 3, 3));
  QBUTTONPASTEIMAGEKEEP(b);
  EXPECT_EQ(channels(25, 25), (std::vector<int>{2, 2, 2})) << "the second copy";
  EXPECT_NE(b->IMAGE1, nullptr);
  // The plain paste gives the image up and sets IMAGE1 to null, while the keeping one above leaves
  // it for another paste. With nothing stored, both only report.
  QBUTTONPASTEIMAGE(b);
  EXPECT_EQ(b->IMAGE1, nullptr);
  EXPECT_TRUE(errors().empty());
  QBUTTONPASTEIMAGE(b);
  QBUTTONPASTEIMAGEKEEP(b);
  EXPECT_EQ(errors(), (std::vector<std::string>{"qButtonPasteImage/nno image was stored/n1",
                                                "qButtonPasteImageKeep/nno image was stored/n1"}));
}

TEST_F(Buttons, FillCoversIconsAndTintLetsThemShow) {
  load_resources();
  ASSERT_NE(QIMAGE[1], nullptr);
  const std::string icon_caption = std::string("\xFF\x01");
  struct Case {
    double tint;
    bool icon_shows;
  };
  for (const Case c : {Case{1.0, false}, Case{0.5, true}}) {
    VIDEO123->CLS(rgb(0, 0, 0));
    // The button of the previous pass has the same event and level; left in the list, it would be
    // reported as a duplicate.
    QCLEARALLOBJECTS();
    BUTTONCOLOR = MZINTEGER(rgb(200, 0, 0));
    // Over black, a fill of red 200 at tint 0.5 gives 100 where there is no icon, so any other
    // colour in the middle comes from the icon. At tint 1.0 the fill hides the icon and the middle
    // is plain 200.
    BUTTONTINT = c.tint;
    BUTTONFONT = -1;
    QINSTANCE = 0;
    PBUTTON b = QBUTTON(1, 0, 100, 100, 60, 60, MZSTRING(icon_caption));
    // The middle of the button: the icon's centre.
    const auto mid = channels(b->X + 30, b->Y + 30);
    if (c.icon_shows)
      EXPECT_NE(mid, (std::vector<int>{100, 0, 0})) << "tint " << c.tint;
    else
      EXPECT_EQ(mid, (std::vector<int>{200, 0, 0})) << "tint " << c.tint;
  }
}

// ---------------------------------------------------------------- press loops

TEST_F(Buttons, MousePressReleasedInsideOutsideAndBackIn) {
  struct Case {
    const char* name;
    // Each pair is the frame, counted from the script_in call, and the input that arrives in it.
    std::vector<std::pair<int, std::string>> events;
    uint8_t result;
  };
  const Case cases[] = {
      {"released inside", {{1, "MouseUp x=55 y=55 button=1"}}, 1},
      {"released outside",
       {{1, "MouseMove x=300 y=300 buttons=1"}, {3, "MouseUp x=300 y=300 button=1"}},
       0},
      {"out and back in",
       {{1, "MouseMove x=300 y=300 buttons=1"}, {3, "MouseMove x=52 y=52 buttons=1"}, {5, "MouseUp x=52 y=52 button=1"}},
       1},
  };
  for (const Case& c : cases) {
    // PRESSBUTTON starts from a press already made, so the press is taken in by a step of its own
    // and QMB checked first.
    script_in({{0, "MouseDown x=55 y=55 button=1 buttons=1"}});
    QUELSOPROCESS();
    ASSERT_EQ(QMB, 1) << c.name;
    const auto before = snapshot();
    // The rest of the script has to be in place before the call, because PRESSBUTTON returns only
    // when the press has ended.
    script_in(c.events);
    EXPECT_EQ(PRESSBUTTON(2, 50, 50, 70, 70), c.result) << c.name;
    EXPECT_EQ(QMB, 0);
    EXPECT_EQ(snapshot(), before) << c.name << ": the pressed look is gone";
  }
}

TEST_F(Buttons, PressedLookShowsOnlyWhileThePointerIsInside) {
  platform::null::keep_frames(true);
  VIDEO123->CLS(rgb(100, 100, 100));
  script_in({{0, "MouseDown x=55 y=55 button=1 buttons=1"}});
  QUELSOPROCESS();
  const long long start = frames();
  script_in({{2, "MouseMove x=300 y=300 buttons=1"}, {5, "MouseMove x=52 y=52 buttons=1"},
             {8, "MouseUp x=52 y=52 button=1"}});
  EXPECT_EQ(PRESSBUTTON(1, 50, 50, 70, 70), 1);
  const auto& kept = platform::null::kept_frames();
  // Frames count from 1 and the vector from 0, hence frame - 1. The pixel is (50, 50) in rows of
  // 640, the rectangle's top-left corner. On a grey background one channel is enough.
  auto corner = [&](long long frame) { return kept[size_t(frame - 1)][size_t(50 * 640 + 50)] & 0xFF; };
  // The pointer leaves at frame 2, returns at 5 and the button goes up at 8, so frames 1, 4 and 7
  // each fall inside one phase.
  EXPECT_LT(corner(start + 1), 100u) << "pressed: the top-left is shaded";
  EXPECT_EQ(corner(start + 4), 100u) << "outside: plain";
  EXPECT_LT(corner(start + 7), 100u) << "back inside: pressed again";
  platform::null::keep_frames(false);
}

TEST_F(Buttons, RightButtonAloneReturnsTwoAtOnce) {
  script_in({{0, "MouseDown x=55 y=55 button=2 buttons=2"}});
  QUELSOPROCESS();
  const auto before = snapshot();
  const long long start = frames();
  EXPECT_EQ(PRESSBUTTON(1, 50, 50, 70, 70), 2);
  // The script holds no release, so it is the call itself that leaves QMB at 0; it also presents
  // no frame and draws nothing.
  EXPECT_EQ(QMB, 0);
  EXPECT_EQ(frames(), start);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(Buttons, KeyPressEndsOnReleaseOrOnAnythingElse) {
  struct Case {
    const char* name;
    std::string interrupt;  // at frame 2
    uint8_t result;
  };
  const Case cases[] = {
      {"released", "KeyUp vk=0x41 scan=0x1E", 1},
      {"another key", "KeyDown vk=0x42 scan=0x30", 0},
      {"a mouse button", "MouseDown x=1 y=1 button=1 buttons=1", 0},
  };
  for (const Case& c : cases) {
    script_in({{0, "KeyDown vk=0x41 scan=0x1E ch=97"}});
    QUELSOPROCESS();
    ASSERT_TRUE(QKEYS[0x41]);
    QKEY5 = 0;  // the dispatch consumed the shortcut
    // The releases at frame 4 come after the interrupt at frame 2 and serve the next case, which
    // must start with no key or button held.
    script_in({{2, c.interrupt}, {4, "KeyUp vk=0x41 scan=0x1E"}, {4, "KeyUp vk=0x42 scan=0x30"},
               {4, "MouseUp x=1 y=1 button=1"}});
    EXPECT_EQ(PRESSBUTTONK(1, 50, 50, 70, 70, 0x41), c.result) << c.name;
    EXPECT_EQ(QKEY, 255) << c.name;
    EXPECT_EQ(QKEY5, 0u) << c.name;
    // Six steps carry the script past frame 4, so its releases are taken in before the next pass.
    for (int i = 0; i < 6; ++i) QUELSOPROCESS();
  }
}

TEST_F(Buttons, TimedPressAndWaitEndByTime) {
  script_in({{0, "MouseDown x=55 y=55 button=1 buttons=1"}});
  QUELSOPROCESS();
  // The timed press is measured on BUTTONTIMER, so it is restarted just before. A count of 50
  // lasts 50 / 85, about 0.588, and may run over by less than 0.1.
  BUTTONTIMER->RESTART();
  EXPECT_EQ(PRESSBUTTON3(50), 1);
  EXPECT_GE(BUTTONTIMER->GETELAPSED(), 50 / 85.0);
  EXPECT_LT(BUTTONTIMER->GETELAPSED(), 50 / 85.0 + 0.1);
  EXPECT_EQ(QMB, 1) << "still held";
  EXPECT_EQ(PRESSBUTTON2(1, 50, 50, 70, 70, 0.1), 1);
  script_in({{1, "MouseMove x=300 y=300 buttons=1"}});
  EXPECT_EQ(PRESSBUTTON2(1, 50, 50, 70, 70, 5.0), 0) << "left before the time";
  QREBOOT = 2;
  EXPECT_EQ(PRESSBUTTON3(50), 0);
  EXPECT_EQ(PRESSBUTTON2(1, 50, 50, 70, 70, 5.0), 0) << "a request counts as outside";
  // Left set, the request would make the next call return 0 as well.
  QREBOOT = 0;
  // PRESSBUTTON3 takes no rectangle, so a release with the pointer at (300, 300) still gives 1.
  script_in({{1, "MouseUp x=300 y=300 button=1"}});
  EXPECT_EQ(PRESSBUTTON3(5000), 1);
  EXPECT_EQ(QMB, 0);
}

#include <algorithm>
#include <functional>

#include "brellies/screens/bfrontscreen.h"
#include "brellies/play/bgraphics.h"
#include "brellies/screens/bhelppages.h"
#include "frontend_fixture.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/mz8fonts.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qfonts.h"
#include "quelso2/qrecover.h"
#include "quelso2/qwidgets.h"

namespace frontend {
namespace {

// Centres of the PAGE 1 to 3 buttons and of BACK.
constexpr int kPageY = 30, kBackX = 515, kBackY = 440;
int page_x(int page) { return 60 + 80 * (page - 1); }

class HelpPages : public FrontEnd {
 protected:
  // Loads SCRIPT with a late close, so that no run can hang.
  static void load(Script s) { s.add(600, "Close").load(); }
};

// Each page leads to the others; its own button is gone, so clicking its place does nothing.
TEST_F(HelpPages, PageButtonsLeadToTheOtherPages) {
  struct Page {
    MZINTEGER (*show)();
    MZINTEGER scene;
  };
  const Page pages[] = {{SHOWGAMEKEYS, 6}, {SHOWGAMERULES, 4}, {SHOWMENURULES, 5}};
  for (int page = 1; page <= 3; ++page)
    for (int target = 1; target <= 3; ++target) {
      const MZINTEGER level = QINSTANCE;
      load(Script().click(2, page_x(target), kPageY).esc(10));
      const MZINTEGER next = pages[page - 1].show();
      EXPECT_EQ(next, target == page ? 0 : target) << page << " -> " << target;
      EXPECT_EQ(SCENE, pages[page - 1].scene) << page;
      EXPECT_EQ(QINSTANCE, level);
      EXPECT_EQ(QEVENT, 0);
      if (target == page) capture("help-" + std::to_string(page));
    }
}

// Every text line ends inside the page: the band along its right edge shows only the backdrop.
TEST_F(HelpPages, TextLinesEndBeforeTheRightEdge) {
  for (MZINTEGER (*show)() : {SHOWGAMEKEYS, SHOWGAMERULES, SHOWMENURULES}) {
    load(Script().esc(3));
    show();
    int w = 0, h = 0;
    const std::vector<uint32_t>& frame = platform::null::last_frame(w, h);
    ASSERT_EQ(w, 640);
    ASSERT_NE(VID, nullptr);
    int covered = 0;
    for (int y = 60; y < 415; ++y)
      for (int x = 621; x < 637; ++x)
        covered += (frame[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF) != (VID->GETPIXEL(x, y) & 0xFFFFFF);
    EXPECT_EQ(covered, 0) << "scene " << SCENE;
  }
  // The lines' font keeps its size for the other screens.
  EXPECT_EQ(TTF[15]->CHARSIZEX, 13);
  EXPECT_EQ(TTF[15]->CHARSIZEY, 15);
}

// The button of the page on show looks pressed on the frame shown: a sunken bevel, darker than the
// backdrop along its top and left edges and lighter along its bottom and right ones, where the
// other pages' buttons are raised.
TEST_F(HelpPages, ThePageOnShowHasItsButtonPressed) {
  MZINTEGER (*const shows[])() = {SHOWGAMEKEYS, SHOWGAMERULES, SHOWMENURULES};
  for (int page = 1; page <= 3; ++page) {
    load(Script().esc(3));
    shows[page - 1]();
    capture("help-pressed-" + std::to_string(page));
    int w = 0, h = 0;
    const std::vector<uint32_t>& frame = platform::null::last_frame(w, h);
    ASSERT_EQ(w, 640);
    ASSERT_NE(VID, nullptr);
    // The shown pixels' brightness over the backdrop's along one edge of the 2-pixel bevel.
    auto ratio = [&](int x1, int y1, int x2, int y2) {
      double shown = 0, backdrop = 0;
      auto sum = [](uint32_t p) { return double((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)); };
      for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
          shown += sum(frame[size_t(y) * size_t(w) + size_t(x)]);
          backdrop += sum(VID->GETPIXEL(x, y));
        }
      return shown / backdrop;
    };
    for (int button = 1; button <= 3; ++button) {
      const int x1 = 20 + 80 * (button - 1), y1 = 20, x2 = x1 + 79, y2 = y1 + 19;
      const double lit = button == page ? 1 / 1.1 : 1.1, shaded = 1 / lit;  // beyond either bound
      const double top = ratio(x1 + 2, y1, x2 - 2, y1 + 1), left = ratio(x1, y1 + 2, x1 + 1, y2 - 2);
      const double bottom = ratio(x1 + 2, y2 - 1, x2 - 2, y2), right = ratio(x2 - 1, y1 + 2, x2, y2 - 2);
      SCOPED_TRACE("page " + std::to_string(page) + ", button " + std::to_string(button));
      if (button == page) {
        EXPECT_LT(top, lit);
        EXPECT_LT(left, lit);
        EXPECT_GT(bottom, shaded);
        EXPECT_GT(right, shaded);
      } else {
        EXPECT_GT(top, lit);
        EXPECT_GT(left, lit);
        EXPECT_LT(bottom, shaded);
        EXPECT_LT(right, shaded);
      }
    }
  }
}

TEST_F(HelpPages, ShowHelpFollowsThePagesUntilBack) {
  load(Script()
           .click(2, page_x(2), kPageY)
           .click(8, page_x(3), kPageY)
           .click(14, page_x(1), kPageY)
           .click(20, kBackX, kBackY));
  SHOWHELP(1);
  EXPECT_GE(platform::null::frame_count(), 20);
  EXPECT_EQ(SCENE, 6) << "the keys page was the last one shown";
  EXPECT_EQ(QREBOOT, 0);
  for (MZINTEGER outside : {0, 4, -1}) {
    const long long frames = platform::null::frame_count();
    SHOWHELP(outside);
    EXPECT_EQ(platform::null::frame_count(), frames) << outside << " shows nothing";
  }
}

TEST_F(HelpPages, RequestsEndTheHelpOrRebuildThePage) {
  load(Script().add(3, "Close"));
  SHOWHELP(2);
  EXPECT_EQ(QREBOOT, -2) << "the close is left for the menus";
  QREBOOT = 0;
  // F4 switches to full screen and the same page is built again.
  load(Script().f4(2).click(12, page_x(3), kPageY).esc(20));
  EXPECT_EQ(SHOWMENURULES(), 0);
  EXPECT_EQ(FULLSCREEN, 1);
  EXPECT_EQ(SCENE, 5);
}

// A screen in a level of its own is built and run one level up; its widgets, the event and the
// level go with it, and the level is back when the screen ends in a throw too.
TEST_F(HelpPages, AScreenInItsOwnLevelLeavesItHoweverItEnds) {
  struct Thrown {};
  QINSTANCE = 0;
  bool looped = false;
  const auto build = [] {
    EXPECT_EQ(QINSTANCE, 1);
    QBUTTON(7, 1, 10, 10, 40, 20, "");
    QEVENT = 7;
    return false;
  };
  run_in_own_level(build, [&] { looped = true; });
  EXPECT_FALSE(looped) << "a screen that did not build runs no loop";
  EXPECT_EQ(QINSTANCE, 0);
  EXPECT_EQ(QEVENT, 0);
  for (PBUTTON b = BUTTONLIST; b; b = b->NEXT) EXPECT_NE(b->I, 1) << "button " << b->EVENT << " stayed";
  const auto built = [&] {
    build();
    return true;
  };
  EXPECT_THROW(run_in_own_level(built, [] { throw Thrown{}; }), Thrown);
  EXPECT_EQ(QINSTANCE, 0);
  EXPECT_EQ(QEVENT, 0) << "after a throw";
  for (PBUTTON b = BUTTONLIST; b; b = b->NEXT) EXPECT_NE(b->I, 1) << "button " << b->EVENT << " stayed after a throw";
}

// A caption made after the help pages, or after the screens' corner button, looks as it does
// when made first: neither leaves its caption colour or font to the buttons made next.
TEST_F(HelpPages, TheNextCaptionLooksAsWhenMadeFirst) {
  // A button with a caption on a white ground in its own widget level; its pixels.
  auto probe = [] {
    ++QINSTANCE;
    VIDEO123->BAR(100, 200, 299, 239, QWHITE);
    QBUTTON(1, 1, 100, 200, 200, 40, "Probe");
    std::vector<uint32_t> pixels;
    for (MZINTEGER y = 200; y < 240; ++y)
      for (MZINTEGER x = 100; x < 300; ++x) pixels.push_back(VIDEO123->GETPIXEL(x, y));
    QCLEARBUTTONS();
    --QINSTANCE;
    return pixels;
  };
  const std::vector<uint32_t> first = probe();
  ASSERT_GT(std::count_if(first.begin(), first.end(), [](uint32_t p) { return p == QBLACK; }), 20)
      << "the caption is drawn in black";
  struct Route {
    const char* what;
    std::function<void()> run;
  };
  const Route routes[] = {
      {"the help pages, left by BACK",
       [] {
         load(Script().click(2, page_x(2), kPageY).click(8, kBackX, kBackY));
         SHOWHELP(1);
       }},
      {"the corner button",
       [] {
         ++QINSTANCE;
         esc_corner_button(1, "BACK");
         QCLEARBUTTONS();
         --QINSTANCE;
       }},
  };
  for (const Route& r : routes) {
    r.run();
    const std::vector<uint32_t> again = probe();
    ASSERT_EQ(again.size(), first.size());
    size_t changed = 0;
    for (size_t i = 0; i < first.size(); ++i) changed += again[i] != first[i];
    EXPECT_EQ(changed, 0u) << "pixels changed after " << r.what;
  }
}

}  // namespace
}  // namespace frontend

// The widget registry over buttons and a stand-in edit list: duplicate checks by level and
// event, clearing a level or everything, moving a level.
#include <algorithm>
#include <list>
#include <utility>

#include "tests/tkwidgets/widgets_fixture.h"

namespace {

// A list of plain records joined to the registry as the edit fields join it.
struct FakeWidget {
  MZINTEGER I, EVENT, X, Y;
};
std::list<FakeWidget> g_fakes;

const WidgetKind kFakeKind = {
    .noun = "an editbox",
    .find = [](MZINTEGER event) -> void* {
      for (FakeWidget& w : g_fakes)
        if (w.I == QINSTANCE && w.EVENT == event) return &w;
      return nullptr;
    },
    .level_of = [](const void* w) { return static_cast<const FakeWidget*>(w)->I; },
    .remove = [](void* w) { g_fakes.remove_if([w](const FakeWidget& f) { return &f == w; }); },
    .head_level = [](MZINTEGER& level) -> MZBOOLEAN {
      if (g_fakes.empty()) return false;
      level = g_fakes.front().I;
      return true;
    },
    .clear_level = [] { g_fakes.remove_if([](const FakeWidget& f) { return f.I == QINSTANCE; }); },
    .move_level =
        [](MZINTEGER mx, MZINTEGER my) {
          for (FakeWidget& w : g_fakes)
            if (w.I == QINSTANCE) w.X += mx, w.Y += my;
        },
};

class Registry : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    g_fakes.clear();
    saved_kind_ = EDIT_KIND;
    EDIT_KIND = &kFakeKind;
  }
  void TearDown() override {
    EDIT_KIND = saved_kind_;
    g_fakes.clear();
    WidgetTest::TearDown();
  }
  static PBUTTON button_at(MZINTEGER level, MZINTEGER event, MZINTEGER x = 10) {
    QINSTANCE = level;
    return QBUTTON(event, 1, x, 10, 40, 20, "");
  }
  const WidgetKind* saved_kind_ = nullptr;
  static std::vector<std::pair<int, int>> buttons() {
    std::vector<std::pair<int, int>> v;
    for (PBUTTON b = BUTTONLIST; b; b = b->NEXT) v.emplace_back(b->I, b->EVENT);
    return v;
  }
};

}  // namespace

TEST_F(Registry, ADuplicateEventInOneLevelRemovesTheOlderWidget) {
  button_at(0, 7);
  g_fakes.push_back({0, 7, 0, 0});  // an edit field made with the button's event
  QINSTANCE = 0;
  EXPECT_EQ(CHECKFOROBJECT(7), 1);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "a button is already using event /nj = 7/ninstance = 0");
  EXPECT_TRUE(buttons().empty());
  EXPECT_EQ(g_fakes.size(), 1u) << "only the first duplicate found goes";
  EXPECT_EQ(CHECKFOROBJECT(7), 1);
  EXPECT_EQ(errors().back(), "an editbox is already using event /nj = 7/ninstance = 0");
  EXPECT_TRUE(g_fakes.empty());
  EXPECT_EQ(CHECKFOROBJECT(7), 0);
}

TEST_F(Registry, TheSameEventInTwoLevelsIsNoDuplicate) {
  button_at(1, 5);
  button_at(2, 5);
  g_fakes.push_back({1, 6, 0, 0});
  QINSTANCE = 2;
  EXPECT_EQ(CHECKFOROBJECT(6), 0);
  EXPECT_EQ(buttons(), (std::vector<std::pair<int, int>>{{2, 5}, {1, 5}}));
  EXPECT_TRUE(errors().empty());
}

TEST_F(Registry, ASecondButtonWithTheEventReportsTwiceAndReplacesTheFirst) {
  PBUTTON first = button_at(3, 9);
  (void)first;
  PBUTTON second = button_at(3, 9, 100);
  ASSERT_EQ(errors().size(), 2u);
  EXPECT_EQ(errors()[0], "a button is already using event /nj = 9/ninstance = 3");
  EXPECT_EQ(errors()[1], "function: qButton/nthe object was deleted/nj = 9/ninstance = 3");
  EXPECT_EQ(BUTTONLIST, second);
  EXPECT_EQ(second->NEXT, nullptr);
}

TEST_F(Registry, ClearingALevelLeavesTheOthersAndForgetsTheLatestKey) {
  button_at(-1, 1);
  button_at(1, 2);
  button_at(2, 3);
  button_at(2, 4);
  g_fakes = {{2, 5, 0, 0}, {1, 6, 0, 0}};
  QKEY5 = 65;
  QINSTANCE = 2;
  QCLEAROBJECTS();
  EXPECT_EQ(buttons(), (std::vector<std::pair<int, int>>{{1, 2}, {-1, 1}}));
  ASSERT_EQ(g_fakes.size(), 1u);
  EXPECT_EQ(g_fakes.front().I, 1);
  EXPECT_EQ(QKEY5, 0u);
  EXPECT_TRUE(errors().empty());
}

TEST_F(Registry, ClearingEverythingEmptiesEveryListAndKeepsTheLevel) {
  button_at(-1, 1);
  button_at(4, 2);
  button_at(0, 3);
  g_fakes = {{3, 5, 0, 0}, {9, 6, 0, 0}, {3, 7, 0, 0}};
  QINSTANCE = 6;
  QKEY5 = 13;
  QCLEARALLOBJECTS();
  EXPECT_EQ(BUTTONLIST, nullptr);
  EXPECT_TRUE(g_fakes.empty());
  EXPECT_EQ(QINSTANCE, 6);
  EXPECT_EQ(QKEY5, 0u);
}

// A list whose clearing ends in a throw: the level is put back all the same.
TEST_F(Registry, ClearingEverythingKeepsTheLevelWhenAListThrows) {
  struct Thrown {};
  WidgetKind throwing = kFakeKind;
  throwing.clear_level = [] { throw Thrown{}; };
  EDIT_KIND = &throwing;
  button_at(4, 2);
  g_fakes = {{3, 5, 0, 0}};
  QINSTANCE = 6;
  EXPECT_THROW(QCLEARALLOBJECTS(), Thrown);
  EXPECT_EQ(QINSTANCE, 6);
}

// The level set for one scope is put back when it ends, by a throw too, or earlier by leave().
TEST_F(Registry, AnInstanceScopePutsTheLevelBack) {
  struct Thrown {};
  QINSTANCE = 2;
  try {
    const InstanceScope own(QINSTANCE + 1);
    EXPECT_EQ(QINSTANCE, 3);
    throw Thrown{};
  } catch (const Thrown&) {
  }
  EXPECT_EQ(QINSTANCE, 2);
  {
    InstanceScope header(-1);
    EXPECT_EQ(QINSTANCE, -1);
    header.leave();
    EXPECT_EQ(QINSTANCE, 2);
    QINSTANCE = 4;  // set after leaving: the end leaves it so
  }
  EXPECT_EQ(QINSTANCE, 4);
}

// A scope handed on (as a drop-down's level is returned to the list or menu) keeps the level until
// the one that took it ends, which puts back what was found, once; scopes inside each other put
// back the level each of them found.
TEST_F(Registry, AScopeHandedOnPutsBackWhatItFoundWhenItsTakerEnds) {
  QINSTANCE = 2;
  {
    InstanceScope made(QINSTANCE + 1);
    {
      const InstanceScope taken = std::move(made);
      EXPECT_EQ(QINSTANCE, 3) << "the level stays while the taker lives";
      {
        const InstanceScope inner(QINSTANCE + 1);
        EXPECT_EQ(QINSTANCE, 4);
      }
      EXPECT_EQ(QINSTANCE, 3);
    }
    EXPECT_EQ(QINSTANCE, 2);
    QINSTANCE = 5;
  }
  EXPECT_EQ(QINSTANCE, 5) << "the scope handed on puts nothing back";
}

TEST_F(Registry, MovingALevelShiftsItsWidgetsAndPaintsNothing) {
  PBUTTON mine = button_at(2, 1, 50);
  PBUTTON other = button_at(1, 2, 50);
  g_fakes = {{2, 5, 100, 100}, {1, 6, 100, 100}};
  const auto before = snapshot();
  QINSTANCE = 2;
  QMOVEOBJECTS(10, -5);
  EXPECT_EQ(std::make_pair(mine->X, mine->Y), std::make_pair(60, 5));
  EXPECT_EQ(std::make_pair(other->X, other->Y), std::make_pair(50, 10));
  EXPECT_EQ(std::make_pair(g_fakes.front().X, g_fakes.front().Y), std::make_pair(110, 95));
  EXPECT_EQ(std::make_pair(g_fakes.back().X, g_fakes.back().Y), std::make_pair(100, 100));
  EXPECT_EQ(snapshot(), before);
}

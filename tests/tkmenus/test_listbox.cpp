// The list box: keys, row clicks and its scroll bar choosing rows, the ways it closes with 0,
// the highlight kept in range and reset after every call, row markers read within their tables,
// and bevels drawn whole after a row's press.
#include <string>
#include <vector>

#include "platform/vkeys.h"
#include "quelso2/qlistbox.h"
#include "quelso2/qscroll.h"
#include "quelso2/qupdate.h"
#include "quelso2/qwidgets.h"
#include "tests/tkmenus/menus_fixture.h"

namespace {


class ListBox : public MenuToolkit {
 protected:
  // Ten items "item 1" .. "item 10", three rows of 20 pixels at (100, 100), 200 wide: the rows
  // start at y 105, the scroll bar stands at x 275 to 294.
  MZINTEGER open(const std::string& input, MZINTEGER preset = -1, MZINTEGER count = 10, MZINTEGER rows = 3) {
    TSTRLIST list;
    for (MZINTEGER i = 1; i <= count; ++i) list.SETSTR(i, "item " + std::to_string(i));
    return open_list(list, input, preset, count, rows);
  }
  MZINTEGER open_list(TSTRLIST& list, const std::string& input, MZINTEGER preset, MZINTEGER count, MZINTEGER rows) {
    script_from_now(input);
    LISTBOXLOCATION = preset;
    const long long before = frames();
    const MZINTEGER r = QLISTBOX(100, 100, 200, 20, rows, count, &list);
    EXPECT_LT(frames() - before, 250) << "the list ended by the script, not by the closing guard";
    EXPECT_EQ(LISTBOXLOCATION, -1);
    EXPECT_EQ(QINSTANCE, 0);
    QREBOOT = 0;
    return r;
  }
  static std::string click(int f, int x, int y, int release_x = -1, int release_y = -1) {
    if (release_x < 0) release_x = x;
    if (release_y < 0) release_y = y;
    const std::string at = " x=" + std::to_string(x) + " y=" + std::to_string(y);
    const std::string rel = " x=" + std::to_string(release_x) + " y=" + std::to_string(release_y);
    return "frame " + std::to_string(f) + "\nMouseMove" + at + "\nMouseDown" + at + " button=1 buttons=1\nframe " +
           std::to_string(f + 2) + "\nMouseMove" + rel + " buttons=1\nframe " + std::to_string(f + 3) + "\nMouseUp" +
           rel + " button=1\n";
  }
};

TEST_F(ListBox, KeysMoveTheHighlightWithinTheListAndEnterChoosesIt) {
  struct Case {
    const char* name;
    MZINTEGER preset;
    std::vector<int> keys;
    MZINTEGER result;
  };
  const std::vector<Case> cases = {
      {"down twice from none", -1, {VK_DOWN, VK_DOWN, VK_RETURN}, 2},
      {"up at the first row stays", 0, {VK_UP, VK_RETURN}, 1},
      {"page down by two rows", 0, {VK_PGDN, VK_RETURN}, 3},
      {"page down at the last row stays", 9, {VK_PGDN, VK_RETURN}, 10},
      {"page up", 9, {VK_PGUP, VK_RETURN}, 8},
      {"enter with no highlight does nothing", -1, {VK_RETURN, VK_ESCAPE}, 0},
      {"enter with no highlight leaves the list open", -1, {VK_RETURN, VK_DOWN, VK_RETURN}, 1},
  };
  for (const Case& c : cases) {
    std::string input;
    int f = 20;
    for (int k : c.keys) {
      input += key(f, k, k == VK_RETURN ? 0x1C : k == VK_ESCAPE ? 1 : 0x50, k != VK_RETURN && k != VK_ESCAPE);
      f += 3;
    }
    EXPECT_EQ(open(input, c.preset), c.result) << c.name;
  }
}

TEST_F(ListBox, ClosingWithoutAChoiceGivesNothing) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"escape", key(20, VK_ESCAPE, 1)},
      {"escape while unfolding", key(1, VK_ESCAPE, 1)},
      {"click outside", click(20, 500, 400)},
      {"alt", key(20, 18, 0x38)},
      {"ctrl", key(20, 17, 0x1D)},
      {"shift", key(20, 16, 0x2A)},
      {"windows key", key(20, 92, 0x5C, 1)},
      {"focus lost", "frame 20\nDeactivate\nframe 24\nActivate\n"},
      {"released outside the row", click(20, 150, 110, 150, 150) + key(30, VK_ESCAPE, 1)},
  };
  for (const auto& [name, input] : cases) EXPECT_EQ(open(input, 2), 0) << name;
}

TEST_F(ListBox, RowClicksChooseAndTheBarScrollsTheRows) {
  EXPECT_EQ(open(click(20, 150, 130)), 2) << "the second row";
  // One step on the bar's down arrow moves the rows by one.
  EXPECT_EQ(open(click(20, 285, 160) + click(40, 150, 110)), 2);
  // A preset highlight is scrolled to the top as far as the range allows.
  EXPECT_EQ(open(click(20, 150, 110), 5), 6);
  EXPECT_EQ(open(click(20, 150, 110), 9), 8);
  // Fewer items than rows: no bar, the rows run across the whole width.
  EXPECT_EQ(open(click(20, 285, 130), -1, 2, 3), 2);
}

// A pressed row's bevel is kept inside the rows only while the row is held: a frame drawn after
// the list, away from it, has its bevel.
TEST_F(ListBox, AFrameDrawnAfterARowPressHasItsBevel) {
  struct Case {
    const char* name;
    std::string input;
    MZINTEGER result;
  };
  const std::vector<Case> cases = {
      {"a row chosen", click(20, 150, 130), 2},
      {"a press let go off its row, then Esc", click(20, 150, 130, 150, 400) + key(30, VK_ESCAPE, 1), 0},
  };
  const auto red = [](MZINTEGER x, MZINTEGER y) { return red_of(VIDEO123->GETPIXEL(x, y)); };
  for (const auto& [name, input, result] : cases) {
    EXPECT_EQ(open(input), result) << name;
    const uint32_t grey = VIDEO123->RGB(100, 100, 100);
    VIDEO123->BAR(20, 300, 80, 340, grey);
    BUTTON(1, 20, 300, 80, 340);
    EXPECT_GT(red(50, 300), 100) << name << ": the lit top edge";
    EXPECT_LT(red(50, 340), 100) << name << ": the shaded bottom edge";
    EXPECT_EQ(red(50, 320), 100) << name << ": the face";
  }
}

TEST_F(ListBox, ClosingWhileItsBarsArrowIsHeldEndsTheHold) {
  const std::string input = "frame 20\nMouseMove x=285 y=160\nMouseDown x=285 y=160 button=1 buttons=1\n" +
                            key(26, 16, 0x2A) + "frame 30\nMouseUp x=285 y=160 button=1\n";
  EXPECT_EQ(open(input), 0);
  EXPECT_EQ(SCP, nullptr);
  EXPECT_EQ(QSTATE, 0);
  EXPECT_EQ(SCROLLLIST, nullptr);
  for (int i = 0; i < 3; ++i) UPDATEQUELSO();  // nothing reads the freed bar
}

TEST_F(ListBox, RowMarkersNameOnlyImagesThatExist) {
  TSTRLIST list;
  // An 8-character marker of kind 253 with icon code 65535, a colour marker, an image marker
  // naming an image past the table, a plain row.
  list.SETSTR(1, std::string("sym") + char(253) + char(255) + char(255) + char(0) + char(1) + char(10) + char(20) +
                     char(30));
  list.SETSTR(2, std::string("col") + char(254) + char(200) + char(100) + char(50));
  list.SETSTR(3, std::string("img") + char(255) + char(250) + char(0) + char(0));
  list.SETSTR(4, "plain");
  EXPECT_EQ(open_list(list, key(20, VK_DOWN, 0x50, 1) + key(23, VK_RETURN, 0x1C), -1, 4, 4), 1);
  EXPECT_TRUE(errors().empty());
}

TEST_F(ListBox, AScriptedResponderAnswersByResult) {
  QLISTBOXRESPONDERP = [](TSTRLIST* list, MZINTEGER total, MZINTEGER& result) {
    result = total == 10 && list->GETSTR(4) == "item 4" ? 4 : 0;
    return true;
  };
  const long long before = frames();
  EXPECT_EQ(open("", 2), 4);
  EXPECT_EQ(frames(), before);
}

}  // namespace

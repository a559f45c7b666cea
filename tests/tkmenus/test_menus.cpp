// Pop-up menus: the markup measured (sizes, tops, labels, codes), and menus driven by scripted
// keys and clicks through their items and sub-menus to their results.
#include <string>
#include <vector>

#include "platform/vkeys.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qupdate.h"
#include "quelso2/qwidgets.h"
#include "tests/tkmenus/menus_fixture.h"

namespace {


// In the markup "/" parts the items, "|" starts the right-hand label, "@" puts the byte after it
// as the item's code, and an item "-" is a separator line. This gives four items and one
// separator.
std::string file_menu() {
  return std::string("Save Changes|Ctrl+S@") + char(253) + "/Reload|Ctrl+R@" + char(252) + "/Test Level|Ctrl+T@" +
         char(254) + "/-/Back to Menu|ESC@" + char(255);
}

class MenuLayoutTest : public MenuToolkit {};

TEST_F(MenuLayoutTest, TheEditorsFileMenuMeasuresWithItsTopsLabelsAndCodes) {
  const MenuLayout l = menu_layout(file_menu());
  EXPECT_EQ(l.H, 104);
  ASSERT_EQ(l.items.size(), 4u);
  // The first item starts at 10 and each takes 19 rows; the separator before the last adds 9, so
  // 48 + 19 + 9 = 76. The height is 19 + 4 * 19 + 9 = 104.
  const std::vector<MZINTEGER> tops = {10, 29, 48, 76};
  const std::vector<std::string> rights = {"Ctrl+S", "Ctrl+R", "Ctrl+T", "ESC"};
  const std::vector<MZINTEGER> codes = {253, 252, 254, 255};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(l.items[i].top, tops[i]) << i;
    EXPECT_EQ(l.items[i].right, rights[i]) << i;
    EXPECT_EQ(l.items[i].code, codes[i]) << i;
  }
  // The widest item: "Save Changes" and "Ctrl+S" in 8-pixel cells, the bar's 35, and 30.
  EXPECT_EQ(l.W, (12 + 6) * 8 + 35 + 30);
}

struct MarkupCase {
  const char* name;
  std::string markup;
  MZINTEGER height;
  std::vector<std::string> lefts;
};

TEST_F(MenuLayoutTest, MarkupGivesItemsLiteralsAndHeights) {
  // A doubled "/", "&" or "~" stands for the character itself, as does "@" before a zero byte.
  // That byte is appended as a char because a C string would end there. Separators add height but
  // no entry in lefts: "A/B/-/C" gives 19 + 3 * 19 + 9 = 85.
  const std::vector<MarkupCase> cases = {
      {"separator after the second", "A/B/-/C", 85, {"A", "B", "C"}},
      {"a final slash adds an empty item", "A/B/", 19 + 3 * 19, {"A", "B", ""}},
      {"ending in a separator", "A/B/-", 19 + 2 * 19 + 9, {"A", "B"}},
      {"literals", std::string("a//b/c&&d/e~~f/g@") + '\0' + "h", 19 + 4 * 19, {"a/b", "c&d", "e~f", "g@h"}},
      {"keys, tooltip and marks", std::string("&Open#x~opens a file/") + char(1) + "Tick/!Off", 19 + 3 * 19,
       {"Open", "Tick", "Off"}},
  };
  for (const MarkupCase& c : cases) {
    const MenuLayout l = menu_layout(c.markup);
    EXPECT_EQ(l.H, c.height) << c.name;
    std::vector<std::string> lefts;
    for (const MenuItemLayout& it : l.items) lefts.push_back(it.left);
    EXPECT_EQ(lefts, c.lefts) << c.name;
  }
  const MenuLayout k = menu_layout(std::string("&Open#x~opens a file/") + char(1) + "Tick/!Off");
  // The underline position counts from 1 in the label without its "&", so the O of "Open" is 1.
  // The keys field gathers both shortcuts with their signs.
  EXPECT_EQ(k.items[0].underline, 1);
  EXPECT_EQ(k.items[0].keys, "&O#x");
  EXPECT_EQ(k.items[0].tooltip, "opens a file");
  EXPECT_EQ(k.items[1].mark, 1);
  EXPECT_TRUE(k.items[2].disabled);
  EXPECT_TRUE(errors().empty());
}

TEST_F(MenuLayoutTest, WidthsCountLabelsBarsAndMarksButNotTooltips) {
  // Characters are 8 pixels wide; every item adds 30; the widest item sets the width.
  struct Case {
    const char* name;
    std::string markup;
    MZINTEGER width;
  };
  // For example "Open|Ctrl+O" has ten characters, so 80 + 35 + 30 = 145. The 18-character label
  // inside the sub-menu would need 144 by itself, yet its parent stays at 32 + 60 + 30 = 122.
  const std::vector<Case> cases = {
      {"plain", "Open", 4 * 8 + 30},
      {"a tooltip adds nothing", "Open~opens a long file name", 4 * 8 + 30},
      {"a tilde in the tooltip adds nothing", "Open~a~~b", 4 * 8 + 30},
      {"a tick box adds 20", std::string(1, char(1)) + "Open", 4 * 8 + 20 + 30},
      {"a check box adds 20", std::string(1, char(2)) + "Open", 4 * 8 + 20 + 30},
      {"the bar adds 35", "Open|Ctrl+O", (4 + 6) * 8 + 35 + 30},
      {"a sub-menu adds 60", std::string("Open") + char(3) + "Wide sub-menu item" + char(3), 4 * 8 + 60 + 30},
      {"the widest item", std::string("A/") + char(1) + "Open~tip/B", 4 * 8 + 20 + 30},
  };
  for (const Case& c : cases) EXPECT_EQ(menu_layout(c.markup).W, c.width) << c.name;
}

TEST_F(MenuLayoutTest, ASubMenuWithoutItsClosingByteIsReportedAndStopsAtTheEnd) {
  // Byte 3 both opens and closes a sub-menu. Left open, it takes the rest of the text, so X and Y
  // belong to B and the outer menu keeps two items.
  const MenuLayout l = menu_layout(std::string("A/B") + char(3) + "X/Y");
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "error getNextLetter=-1, but it is still getting a sub menu");
  ASSERT_EQ(l.items.size(), 2u);
  EXPECT_TRUE(l.items[1].has_sub);
}

class Menus : public MenuToolkit {
 protected:
  // Runs one menu to its end and returns its result. The script counts from the present frame and
  // asks for a close 300 frames on, so a menu that never closes by itself fails the limit of 250
  // instead of hanging.
  MZINTEGER open(const std::string& markup, const std::string& input, MZINTEGER x = 100, MZINTEGER y = 100) {
    script_from_now(input);
    TSTRLIST list;
    // Cuts the markup into pieces of at most 255 bytes, so 300 bytes become 255 and 45. A cut may
    // fall inside an item, so the pieces only make sense as one running text.
    for (size_t k = 0; k < markup.size(); k += 255) list.APPEND(MZSTRING(markup.substr(k, 255)));
    const long long before = frames();
    const MZINTEGER r = QMENU2(1, x, y, &list);
    EXPECT_LT(frames() - before, 250) << "the menu ended by the script, not by the closing guard";
    QREBOOT = 0;
    return r;
  }
};

TEST_F(Menus, KeysChooseItemsSkippingDisabledOnesAndWrapping) {
  struct Case {
    const char* name;
    std::string markup;
    std::vector<int> keys;
    MZINTEGER result;
  };
  // Results are the item's number from 1, or 1000 plus its code: Reload has code 252 and gives
  // 1252. Disabled items keep their number, so C is 3 in "A/!B/C". Left gives -1, right without a
  // sub-menu -2, and closing without a choice 0.
  const std::vector<Case> cases = {
      {"down twice and enter gives the code", file_menu(), {VK_DOWN, VK_DOWN, VK_RETURN}, 1252},
      {"up from nothing highlights the last item", "A/!B/C", {VK_UP, VK_RETURN}, 3},
      {"down skips a disabled item", "A/!B/C", {VK_DOWN, VK_DOWN, VK_RETURN}, 3},
      {"down from the last wraps", "A/!B/C", {VK_UP, VK_DOWN, VK_RETURN}, 1},
      {"enter with nothing highlighted does nothing", "A/B", {VK_RETURN, VK_ESCAPE}, 0},
      {"only disabled items", "!A/!B", {VK_DOWN, VK_RETURN, VK_ESCAPE}, 0},
      {"right on an item without sub-menu", "A/B", {VK_DOWN, VK_RIGHT}, -2},
      {"left", "A/B", {VK_LEFT}, -1},
      {"an item's key", "A/&Open", {'O'}, 2},
  };
  for (const Case& c : cases) {
    std::string input;
    int f = 20;
    for (int k : c.keys) {
      // The four arrows share one scan code here, so the menu has to tell them apart by vk. Their
      // vk codes are consecutive, which lets the extended flag be set by a range test.
      input += key(f, k, k == VK_LEFT || k == VK_RIGHT || k == VK_UP || k == VK_DOWN ? 0x4B : 0,
                   k >= VK_LEFT && k <= VK_DOWN);
      f += 3;
    }
    EXPECT_EQ(open(c.markup, input), c.result) << c.name;
    EXPECT_EQ(QINSTANCE, 0) << c.name;
    EXPECT_EQ(MENULAYER, 0) << c.name;
    EXPECT_EQ(QEVENT, 0) << c.name;
  }
  EXPECT_TRUE(errors().empty());
}

TEST_F(Menus, EscapeModifiersWindowsKeysAndFocusLossGiveNothing) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"escape", key(20, VK_ESCAPE, 1)},
      {"alt", key(20, 18, 0x38)},
      {"ctrl", key(20, 17, 0x1D)},
      {"shift", key(20, 16, 0x2A)},
      {"windows key", key(20, 91, 0x5B, 1)},
      {"focus lost", "frame 20\nDeactivate\nframe 24\nActivate\n"},
      {"escape while opening", key(1, VK_ESCAPE, 1)},
  };
  for (const auto& [name, input] : cases) {
    // Cleared before each case because closing with Alt sets it, and it would otherwise carry over
    // into the next menu.
    DONTOPENMENU = false;
    EXPECT_EQ(open("A/B/C", input), 0) << name;
    EXPECT_EQ(QINSTANCE, 0) << name;
    if (std::string(name) == "alt") {
      EXPECT_TRUE(DONTOPENMENU);
    }
  }
}

// Item B covers y 129 to 147, so the click at 135 chooses it, and its code 7 gives 1007.
TEST_F(Menus, AClickOnAnItemChoosesItAndAClickOutsideIsPassedOnOnce) {
  // Items are 19 rows high from 10 below the menu's top; the menu stands at (100, 100).
  EXPECT_EQ(open(std::string("A/B@") + char(7) + "/C", "frame 20\nMouseMove x=120 y=135\nMouseDown x=120 y=135 button=1 buttons=1\n"
                             "frame 22\nMouseUp x=120 y=135 button=1\n"),
            1007);
  EXPECT_EQ(open("A/B/C", "frame 20\nMouseMove x=400 y=400\nMouseDown x=400 y=400 button=1 buttons=1\n"
                          "frame 22\nMouseUp x=400 y=400 button=1\n"),
            0);
  // The screen below sees the click in its next frame, once.
  QUELSOPROCESS();
  EXPECT_EQ(QMB, 1);
  EXPECT_EQ(QMB0, 0);
}

TEST_F(Menus, PlacementBelowMinusThreeSetsTheRightOrBottomEdge) {
  // "A/B/C" is 38 wide and 76 high; item A's button starts 10 in from the menu's left and top.
  struct Case {
    const char* name;
    MZINTEGER x, y, click_x, click_y;
  };
  // The width is 8 + 30 = 38 and the height 19 + 3 * 19 = 76. With the right edge at 400 the menu
  // starts at x 362 and the click falls at 376, inside item A's button, so a misplaced menu would
  // miss it.
  const std::vector<Case> cases = {
      {"right edge at 400", -400, 100, 400 - 38 + 14, 100 + 15},
      {"bottom edge at 300", 100, -300, 114, 300 - 76 + 15},
      {"both", -400, -300, 400 - 38 + 14, 300 - 76 + 15},
      {"-3 gives 0", -3, -3, 14, 15},
  };
  for (const Case& c : cases) {
    const std::string at = " x=" + std::to_string(c.click_x) + " y=" + std::to_string(c.click_y);
    EXPECT_EQ(open("A/B/C", "frame 20\nMouseMove" + at + "\nMouseDown" + at + " button=1 buttons=1\nframe 22\nMouseUp" + at +
                                " button=1\n",
                   c.x, c.y),
              1)
        << c.name;
  }
}

TEST_F(Menus, AMenuOpenedNearTheBottomEndsOnTheBottomEdgeAtAnyUnfoldingSpeed) {
  // "A/B/C" is 76 high, opened 20 above the bottom. At a high speed the menu unfolds in one step,
  // so only the clamp after the unfolding moves it up, to end on the bottom edge with item C 23 above it.
  const MZINTEGER sh = VIDEO123->MYHEIGHT, saved = MENUSPEED;
  for (MZINTEGER speed : {MZINTEGER(800), MZINTEGER(1000000)}) {
    MENUSPEED = speed;
    // On a 480-row screen this is 457: the menu's top is at 404 and item C starts at 404 + 10 + 2
    // * 19 = 452.
    const std::string at = " x=114 y=" + std::to_string(sh - 76 + 15 + 2 * 19);
    EXPECT_EQ(open("A/B/C", "frame 20\nMouseMove" + at + "\nMouseDown" + at + " button=1 buttons=1\nframe 22\nMouseUp" +
                                at + " button=1\n",
                   100, sh - 20),
              3)
        << "speed " << speed;
  }
  // The speed is a global and must not leak into later menus. The checks above are EXPECTs, so a
  // failed one does not skip this line.
  MENUSPEED = saved;
}

TEST_F(Menus, AClickOutsideTheUnfoldedPartClosesTheMenuWhileItUnfolds) {
  // The press lands on the lowest item's place before the menu has unfolded that far.
  EXPECT_EQ(open("A/B/C", "frame 1\nMouseMove x=120 y=170\nMouseDown x=120 y=170 button=1 buttons=1\n"
                          "frame 3\nMouseUp x=120 y=170 button=1\n"),
            0);
  EXPECT_EQ(QINSTANCE, 0);
  EXPECT_EQ(MENULAYER, 0);
}

TEST_F(Menus, SubMenusReturnTheirItemsAndCodesAndLeftClosesOnlyTheSubMenu) {
  // Without a code, a sub-menu's item returns the parent's number times 100 plus its own: the
  // third item's Y gives 302. Z has code 7 and gives 1007 instead.
  const std::string markup = std::string("A/B/Sub") + char(3) + "X/Y/Z@" + char(7) + char(3);
  std::string down3 = key(20, VK_DOWN, 0x50, 1) + key(23, VK_DOWN, 0x50, 1) + key(26, VK_DOWN, 0x50, 1) +
                      key(29, VK_RIGHT, 0x4D, 1);
  EXPECT_EQ(open(markup, down3 + key(60, VK_DOWN, 0x50, 1) + key(63, VK_DOWN, 0x50, 1) + key(66, VK_RETURN, 0x1C)),
            302);
  EXPECT_EQ(open(markup, down3 + key(60, VK_UP, 0x48, 1) + key(63, VK_RETURN, 0x1C)), 1007);
  // Left in the sub-menu: back in the parent, which an Escape then closes.
  EXPECT_EQ(open(markup, down3 + key(60, VK_LEFT, 0x4B, 1) + key(90, VK_ESCAPE, 1)), 0);
  EXPECT_EQ(MENULAYER, 0);
  EXPECT_TRUE(errors().empty());
}

TEST_F(Menus, MoreItemsThanTheImageTablesAreReportedAndShownWithoutImages) {
  std::string markup;
  for (int i = 1; i <= 60; ++i) markup += (i > 1 ? "/" : "") + std::string(1, char('A' + i % 26));
  for (int i = 0; i <= MENU_ITEMS; ++i) QM[i] = 999;  // no such built-in image
  // At the usual 19 rows, 60 items would need 1140 rows; at 6 they need 360.
  MENUHEIGHT = 6;  // so that the 60 rows fit on the screen
  EXPECT_EQ(open(markup, key(20, VK_UP, 0x48, 1) + key(23, VK_RETURN, 0x1C), 0, 0), 60);
  ASSERT_FALSE(errors().empty());
  EXPECT_EQ(errors()[0].rfind("qMenu", 0), 0u) << errors()[0];
  EXPECT_EQ(QM[1], 0) << "the outermost menu clears the image tables";
}

TEST_F(Menus, AScriptedResponderAnswersWithoutOpeningAndTheOneShotSettingsGoBack) {
  // Static because the responder lambda captures nothing and can reach only variables that outlive
  // the call.
  static std::string asked;
  QMENURESPONDERP = [](const std::string& markup, MZINTEGER& result) {
    asked = markup;
    result = 1252;
    return true;
  };
  // Both settings are meant for one menu. They have to be cleared even when the responder answers
  // and no menu opens, or the next menu would inherit them.
  QM[3] = 7;
  QMENUFORCEWIDTH = 300;
  const long long before = frames();
  EXPECT_EQ(QMENU1(1, -1, -1, MZSTRING(file_menu())), 1252);
  EXPECT_EQ(frames(), before) << "no frame runs";
  EXPECT_EQ(asked, file_menu());
  EXPECT_EQ(QM[3], 0);
  EXPECT_EQ(QMENUFORCEWIDTH, 0);
}

}  // namespace

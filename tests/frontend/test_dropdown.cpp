/*
 * Checks what a drop-down list is given: the anchor globals SETBUTTONDROPDOWNA takes from a
 * button, and the names listed_names finds in a folder.
 */
#include "brellies/screens/bdropdown.h"
#include "frontend_fixture.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qwidgets.h"

namespace frontend {
namespace {

using DropDown = FrontEnd;

TEST_F(DropDown, AnchorsTheNextListToTheButtonOrLeavesTheLastAnchoring) {
  ++QINSTANCE;
  QBUTTON(7, 2, 190, 200, 260, 40, "LIST");
  SETBUTTONDROPDOWNA(7, 2);
  // The far edges are inclusive: 190 + 260 - 1 = 449 and 200 + 40 - 1 = 239.
  const std::vector<MZINTEGER> anchored = {190, 200, 449, 239, 2, 260};
  EXPECT_EQ(std::vector<MZINTEGER>({MENUBUTTONX1, MENUBUTTONY1, MENUBUTTONX2, MENUBUTTONY2, MENUBUTTONZ,
                                    QMENUFORCEWIDTH}),
            anchored);
  // No button of that event in this instance (the other one is a level below).
  SETBUTTONDROPDOWNA(8, 1);
  ++QINSTANCE;
  SETBUTTONDROPDOWNA(7, 1);
  EXPECT_EQ(std::vector<MZINTEGER>({MENUBUTTONX1, MENUBUTTONY1, MENUBUTTONX2, MENUBUTTONY2, MENUBUTTONZ,
                                    QMENUFORCEWIDTH}),
            anchored);
  --QINSTANCE;
  // Runs before the level drops, while QINSTANCE is still the one the button was made in.
  QCLEAROBJECTS();
  --QINSTANCE;
}

TEST_F(DropDown, ListedNamesAreSortedWithoutTheirExtension) {
  for (const char* f : {"b.qlev", "A.qlev", "c.QLEV", "skip.txt", "d.qlev.bak"}) home_.write(std::string("lv/") + f, "");
  // A folder whose name matches the pattern is listed like a file.
  fs::create_directories(host("lv/Folder.qlev"));
  std::vector<std::string> names;
  for (const MZSTRING& n : listed_names(MZSTRING(home_.internal() + "lv\\"), "*.qlev")) names.push_back(n.str());
  // The order ignores case; by character code "Folder" would come before "b".
  EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "c", "Folder"}));
  EXPECT_TRUE(listed_names(MZSTRING(home_.internal() + "none\\"), "*.qlev").empty());
}

}  // namespace
}  // namespace frontend

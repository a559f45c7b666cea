// The editor's commands: the File and Options menus by mode, the background lists, Clear All,
// the layers, Reload, Save and Back with names in markup, the test-level round trip and failed saves.
#include <filesystem>

#include "brellies/editor/beditcmds.h"
#include "brellies/editor/beditor.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/files/blevelfile.h"
#include "brellies/core/bmodes.h"
#include "quelso2/qmsgwnd.h"
#include "tests/editor/editor_fixture.h"

using namespace editortest;

namespace {

class Commands : public Editor {
 protected:
  // The number of buttons of the message window whose markup starts with HEADING.
  static size_t buttons_of(const std::string& heading) {
    for (const std::string& t : MessageResponder::texts())
      if (t.rfind(heading, 0) == 0) {
        const MZSTRING text(t.substr(0, 255)), rest(t.size() > 255 ? t.substr(255) : std::string());
        const MZSTRING texts[2] = {text, rest};
        return layout_message(texts, 2).buttons.size();
      }
    return 0;
  }
};

}  // namespace

TEST_F(Commands, TheFileMenuOffersTestLevelOnlyForCustomLevels) {
  EDITMODEN = 1;
  const MZSTRING custom = file_menu_markup();
  EXPECT_EQ(custom, MZSTRING("Save Changes|Ctrl+S@") + char(253) + "/Reload|Ctrl+R@" + char(252) +
                        "/Test Level|Ctrl+T@" + char(254) + "/-/Back to Menu|ESC@" + char(255));
  EDITMODEN = 3;
  EXPECT_EQ(menu_layout(file_menu_markup().str()).items.size() + 1, menu_layout(custom.str()).items.size());
  EXPECT_EQ(file_menu_markup().view().find("Test Level"), std::string_view::npos);
  // The menu's result runs its command; Test Level is refused in the campaign mode.
  dropdowns().menu = {1254, 1253};
  responder_.answer(1);  // confirm the save
  UPDATEBOOL = true;
  MENU_FILE();
  EXPECT_EQ(TESTLEVEL, 0);
  EXPECT_FALSE(EQUIT);
  MENU_FILE();
  EXPECT_FALSE(UPDATEBOOL);
  EXPECT_EQ(asked("/hSave/nConfirm save changes to fixture"), 1);
}

TEST_F(Commands, KeysRunTheirCommandsAndACampaignLevelHasNoTest) {
  // Ctrl+T in a campaign level does nothing; Ctrl+R asks to reload (No), Back then asks to save.
  script(click(3, 45, 25) + ctrl(6, 'T') + ctrl(12, 'R') + esc(20));
  responder_.answer(2);  // Reload: No
  responder_.answer(2);  // Back: Don't Save
  ENTEREDITMODE(3);
  EXPECT_EQ(TESTLEVEL, 0);
  EXPECT_FALSE(std::filesystem::exists(host("data/Brellies/test.qfx")));
  EXPECT_EQ(asked("/hReload/nAre you sure you want to reload?"), 1);
  EXPECT_EQ(asked("/hQuit"), 1);
}

TEST_F(Commands, TheLayersSubMenuTicksHiddenLayersAndIsNoChangeToTheLevel) {
  auto ticks = [] {
    int n = 0;
    const MZSTRING markup = options_menu_markup();
    for (char c : markup.view()) n += c == 1;
    return n;
  };
  EXPECT_EQ(ticks(), 0);
  struct Step {
    MZINTEGER result;
    bool obstacles, pickups, ships;
  };
  const Step steps[] = {{505, true, true, true}, {504, false, false, false}, {501, false, false, true},
                        {502, false, true, true}, {503, true, true, true},   {502, true, false, true}};
  UPDATEBOOL = false;
  for (const Step& s : steps) {
    REFRESHBOOL = false;
    dropdowns().menu = {s.result};
    MENU_OPTIONS();
    EXPECT_EQ(HIDELAYER[1], s.obstacles) << s.result;
    EXPECT_EQ(HIDELAYER[2], s.pickups) << s.result;
    EXPECT_EQ(HIDELAYER[4], s.ships) << s.result;
    EXPECT_TRUE(REFRESHBOOL);
    EXPECT_EQ(ticks(), int(s.obstacles) + int(s.pickups) + int(s.ships));
  }
  EXPECT_FALSE(UPDATEBOOL);
  HIDELAYER[1] = HIDELAYER[2] = HIDELAYER[4] = false;
}

TEST_F(Commands, ClearAllEmptiesTheGridButLeavesTheChangedFlag) {
  // From the editor: Options, Clear All, Yes; Back then leaves without asking.
  dropdowns().menu = {4};
  responder_.answer(1);
  script(click(3, 90, 320) + esc(8));
  ENTEREDITMODE(1);
  EXPECT_EQ(asked("/hClear All/nAre you sure you want to clear all/b"), 1);
  EXPECT_EQ(asked("/hQuit"), 0);
  EXPECT_EQ(SPOT[5][2], 0);
  EXPECT_EQ(stored(file_bytes("data/Brellies/levels/fixture.qlev"), 5, 2, 0), 1006) << "the file keeps its content";
  // The rows under the play area are cleared too; No leaves everything.
  SPOT[3][18] = 16;
  SPOT2[3][3] = 85;
  UPDATEBOOL = true;
  responder_.answer(2);
  run_options_item(4);
  EXPECT_EQ(SPOT2[3][3], 85);
  responder_.answer(1);
  run_options_item(4);
  EXPECT_EQ(SPOT[3][18], 0);
  EXPECT_EQ(SPOT2[3][3], 0);
  EXPECT_TRUE(UPDATEBOOL);
}

TEST_F(Commands, TheUserBackgroundListGoesPatternByPattern) {
  namespace fs = std::filesystem;
  const fs::path images = host("data/Brellies/images");
  fs::remove(images);  // the linked folder: a folder of this test's own instead
  for (const char* name : {"z.jpg", "b.jpeg", "a.jpg", "c.qtg", "d.bmp", "e.pcx", "f.txt", "g.jpe", "h.gif"})
    home_.write(std::string("data/Brellies/images/") + name, "x");
  fs::create_directories(images / "folder.jpg");
  BACKGROUNDFILENAME = "c.qtg";
  BACKGROUNDPATH = MAINDIR + "data\\Brellies\\images\\";
  dropdowns().list = {2, 0};
  UPDATEBOOL = REFRESHBOOL = false;
  choose_background(2);
  ASSERT_EQ(dropdowns().lists.size(), 1u);
  EXPECT_EQ(dropdowns().lists[0],
            (std::vector<std::string>{"a.jpg", "z.jpg", "c.qtg", "b.jpeg", "g.jpe", "d.bmp", "h.gif", "e.pcx"}));
  EXPECT_EQ(dropdowns().list_locations[0], 2) << "opens on the current background";
  EXPECT_EQ(BACKGROUNDFILENAME, MZSTRING("z.jpg"));
  EXPECT_EQ(BACKGROUNDPATH, MAINDIR + "data\\Brellies\\images\\");
  EXPECT_TRUE(UPDATEBOOL);
  EXPECT_TRUE(REFRESHBOOL);
  // Closed without a choice: nothing changes.
  UPDATEBOOL = REFRESHBOOL = false;
  choose_background(2);
  EXPECT_EQ(BACKGROUNDFILENAME, MZSTRING("z.jpg"));
  EXPECT_FALSE(UPDATEBOOL);
  EXPECT_FALSE(REFRESHBOOL);
}

TEST_F(Commands, TheBuiltInListHoldsTheBuiltInPictures) {
  dropdowns().list = {1};
  choose_background(1);
  ASSERT_EQ(dropdowns().lists.size(), 1u);
  ASSERT_FALSE(dropdowns().lists[0].empty());
  for (const std::string& name : dropdowns().lists[0]) EXPECT_EQ(name.substr(name.size() - 4), ".qtg");
  EXPECT_EQ(BACKGROUNDFILENAME.str(), dropdowns().lists[0][0]);
  EXPECT_EQ(BACKGROUNDPATH, MAINDIR + "data\\Brellies\\builtin\\");
}

TEST_F(Commands, NamesInQuestionsCannotAddButtons) {
  MAPPATH = MZSTRING("C:\\odd/bfolder\\");
  MAPFILENAME = "x/bad.qlev";
  UPDATEBOOL = true;
  responder_.answer(2);
  MENUITEMRELOAD();
  responder_.answer(3);
  MYEXIT();
  responder_.answer(2);
  MENUITEMSAVECHANGES();
  EXPECT_EQ(buttons_of("/hReload"), 2u);
  EXPECT_EQ(buttons_of("/hQuit"), 3u);
  EXPECT_EQ(buttons_of("/hSave"), 2u);
  EXPECT_TRUE(UPDATEBOOL) << "every question was declined";
  EXPECT_FALSE(EQUIT);
}

TEST_F(Commands, ReloadReadsTheFileBackAndClearsTheChange) {
  LOADMAP(MAPPATH, MAPFILENAME);
  SPOT[0][2] = 0;
  UPDATEBOOL = true;
  REFRESHBOOL = false;
  responder_.answer(1);
  MENUITEMRELOAD();
  EXPECT_EQ(SPOT[0][2], 1001);
  EXPECT_FALSE(UPDATEBOOL);
  EXPECT_TRUE(REFRESHBOOL);
}

TEST_F(Commands, ATestLevelComesBackToTheEditedFileWithItsUnsavedWork) {
  script(click(3, 45, 25) + ctrl(6, 'T'));
  ENTEREDITMODE(1);
  EXPECT_EQ(TESTLEVEL, 1);
  EXPECT_EQ(GAMELEVELMODE, MODE_TEST_LEVEL);
  EXPECT_EQ(LEVEL, 0);
  EXPECT_EQ(MAPFILENAME, MZSTRING("test.qfx"));
  EXPECT_EQ(MAPPATH, MAINDIR + "data\\Brellies\\");
  EXPECT_EQ(stored(file_bytes("data/Brellies/test.qfx"), 1, 1, 0), 16);
  EXPECT_EQ(stored(file_bytes("data/Brellies/levels/fixture.qlev"), 1, 1, 0), 0);

  // Played and back: the tested grid, the edited file's name, and the Back question.
  GAMELEVELMODE = MODE_CAMPAIGN;
  script(esc(3));
  responder_.answer(1);  // Save
  ENTEREDITMODE(1);
  EXPECT_EQ(TESTLEVEL, 0);
  EXPECT_EQ(MAPFILENAME, MZSTRING("fixture.qlev"));
  EXPECT_EQ(platform::null::window_title(), "Brellies - Level Editor [fixture]");
  EXPECT_EQ(asked("/hQuit/nSave changes to fixture"), 1);
  const std::string b = file_bytes("data/Brellies/levels/fixture.qlev");
  EXPECT_EQ(stored(b, 1, 1, 0), 16);
  EXPECT_EQ(stored(b, 0, 2, 0), 1001);
}

TEST_F(Commands, AFailedSaveKeepsTheWorkAndTheEditor) {
  std::filesystem::create_directories(host("data/Brellies/test.qfx"));  // no file can take its place
  script(click(3, 45, 25) + ctrl(6, 'T') + esc(14));
  responder_.answer(1);  // OK to the save error
  responder_.answer(1);  // Back: Save, into the same folder, which works
  ENTEREDITMODE(1);
  EXPECT_EQ(asked("/hError Saving Map"), 1);
  EXPECT_EQ(TESTLEVEL, 0);
  EXPECT_EQ(GAMELEVELMODE, MODE_CAMPAIGN);
  EXPECT_EQ(MAPFILENAME, MZSTRING("fixture.qlev"));
  EXPECT_EQ(asked("/hQuit"), 1) << "the test did not start, the editor stayed with the work unsaved";
  EXPECT_EQ(stored(file_bytes("data/Brellies/levels/fixture.qlev"), 1, 1, 0), 16);

  // Save Changes and Back into a folder that is missing: still unsaved, still here.
  MAPPATH = MAINDIR + "data\\Brellies\\gone\\";
  UPDATEBOOL = true;
  EQUIT = false;
  responder_.answer(1);
  responder_.answer(1);
  MENUITEMSAVECHANGES();
  EXPECT_TRUE(UPDATEBOOL);
  responder_.answer(1);
  responder_.answer(1);
  MYEXIT();
  EXPECT_FALSE(EQUIT);
  EXPECT_EQ(asked("/hError Saving Map"), 3);
}

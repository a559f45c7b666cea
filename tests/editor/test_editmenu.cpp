// The level-editor menu: new level names, edit and copy through the level list, the way back into
// the editor after a test level, and the menu's own screen.
#include <cstdlib>
#include <filesystem>

#include "brellies/files/bconfig.h"
#include "brellies/screens/bdropdown.h"
#include "brellies/editor/beditmenu.h"
#include "brellies/editor/beditor.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/menus/bmainmenu.h"
#include "brellies/core/bmodes.h"
#include "mz8suite/mz8image.h"
#include "quelso2/qstrlist.h"
#include "quelso2/quelso2.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/temp_dir.h"

using namespace editortest;

namespace {

class EditMenu : public Editor {};

}  // namespace

TEST_F(EditMenu, NewLevelNames) {
  struct Case {
    const char* typed;
    const char* file;     // the name taken, or "" when refused
    const char* refusal;  // the heading of the refusal shown first
  };
  const Case cases[] = {
      {"Alpha", "Alpha.qlev", nullptr},
      {"beta.qlev", "beta.qlev", nullptr},
      {"Gamma.QLEV", "Gamma.QLEV.qlev", nullptr},
      {"abcdefghijklmnopqrstuvwxyz012345", "abcdefghijklmnopqrstuvwxyz012345.qlev", nullptr},
      {"", "", "/hMapname Error/nYou must enter a name."},
      {".qlev", "", "/hMapname Error/nYou must enter a name."},
      {"fixture", "", "/hMapname Error/nThat level name is already used"},
      {"FIXTURE", "", "/hMapname Error/nThat level name is already used"},
      {"a:b", "", "Map names can't contain any of the following characters:"},
  };
  for (const Case& c : cases) {
    responder_.plug();
    STARTEDITOR = false;
    responder_.answer(1, c.typed);
    if (c.refusal) {
      responder_.answer(1);  // OK to the refusal
      responder_.answer(2);  // Cancel the second asking
    }
    CREATENEWLEVELNAME();
    const auto& texts = MessageResponder::texts();
    ASSERT_GE(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("/hEnter Level Name/nPlease enter a name for the new level:/e*/b&Ok#", 0), 0u);
    if (!c.refusal) {
      EXPECT_TRUE(STARTEDITOR) << c.typed;
      EXPECT_EQ(MAPFILENAME, MZSTRING(c.file)) << c.typed;
      EXPECT_EQ(MAPPATH, MAINDIR + "data\\Brellies\\levels\\");
      EXPECT_EQ(texts.size(), 1u) << c.typed;
    } else {
      EXPECT_FALSE(STARTEDITOR) << c.typed;
      ASSERT_EQ(texts.size(), 3u) << c.typed;
      EXPECT_NE(texts[1].find(c.refusal), std::string::npos) << c.typed << ": " << texts[1];
      EXPECT_EQ(texts[2], texts[0]) << "asked again";
      EXPECT_EQ(WEDIT[1], MZSTRING(c.typed)) << "the window holds what was typed";
    }
  }
}

TEST_F(EditMenu, TheLevelListMarksTheLastLevelAndSkipsOtherFiles) {
  home_.write("data/Brellies/levels/second.qlev", "x");
  home_.write("data/Brellies/levels/notes.txt", "x");
  LASTMAPFILENAME = "second.qlev";
  LISTBOXLOCATION = -1;
  TSTRLIST list;
  EXPECT_EQ(FINDLEVELS(list), 2);
  EXPECT_EQ(list.GETSTR(1), MZSTRING("fixture"));
  EXPECT_EQ(list.GETSTR(2), MZSTRING("second"));
  EXPECT_EQ(LISTBOXLOCATION, 1);
}

TEST_F(EditMenu, CreateEditAndBack) {
  // CREATE A NEW LEVEL (fires on release) opens the editor on the new name; Esc leaves the
  // editor, the second leaves the menu. Then EDIT A LEVEL (fires on press) with the list.
  responder_.answer(1, "Fresh");
  dropdowns().list = {1};
  script(click(3, 300, 230) + esc(50) + click(70, 300, 290) + esc(100) + esc(120));
  LEVELEDITOR();
  EXPECT_EQ(asked("/hEnter Level Name"), 1);
  ASSERT_EQ(dropdowns().lists.size(), 1u);
  EXPECT_EQ(dropdowns().lists[0], std::vector<std::string>{"fixture"});
  EXPECT_EQ(MAPFILENAME, MZSTRING("fixture.qlev"));
  EXPECT_EQ(LASTMAPFILENAME, MZSTRING("fixture.qlev"));
  EXPECT_TRUE(MAPFILENAME2.empty());
  EXPECT_FALSE(std::filesystem::exists(host("data/Brellies/levels/Fresh.qlev"))) << "nothing was saved";
  EXPECT_EQ(QREBOOT, 0) << "both loops ended on Esc, not on the closing request";
}

// BROWSE LEVEL FILES hands the levels folder to the desktop; where that fails (no xdg-open
// on the PATH, or one that fails) the toolkit's own window says so in the game's window, with
// no system box, and the menu goes on to its Esc.
TEST_F(EditMenu, BrowseLevelFilesThatCannotOpenSaysSoInTheGamesWindow) {
  TempDir bin;
  ASSERT_TRUE(bin.ok());
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  struct Case {
    const char* name;
    const char* opener;  // the stand-in xdg-open's status; nullptr: none on the PATH
    int messages;
  } cases[] = {{"no opener", nullptr, 1}, {"the opener fails", "exit 4", 1}, {"the folder opens", "exit 0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t opened = platform::null::opened_targets().size();
    responder_.plug();
    responder_.when_empty(2);
    responder_.answer(1);  // OK
    if (c.opener) {
      bin.write("xdg-open", std::string("#!/bin/sh\n") + c.opener + "\n");
      std::filesystem::permissions(bin.path() / "xdg-open", std::filesystem::perms::owner_all);
    }
    ::setenv("PATH", c.opener ? bin.host().c_str() : "/nonexistent", 1);
    platform::null::set_real_opener(true);
    script(click(3, 320, 332) + esc(60));
    LEVELEDITOR();
    platform::null::set_real_opener(false);
    ::setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(platform::null::opened_targets().size(), opened + 1);
    EXPECT_EQ(platform::null::opened_targets().back(), std::filesystem::canonical(host("data/Brellies/levels")).string() + "/");
    EXPECT_EQ(asked("/hError/nError -> Unable to open HTML browser/nPlease install a web browser before you can "
                    "view this page."),
              c.messages);
    EXPECT_EQ(MessageResponder::texts().size(), size_t(c.messages));
    EXPECT_TRUE(platform::null::shown_messages().empty()) << "no system box";
    EXPECT_FALSE(platform::window_minimized());
    EXPECT_EQ(QREBOOT, 0) << "the menu ended on its Esc";
  }
}

TEST_F(EditMenu, NoLevelsToEditOrCopy) {
  std::filesystem::remove(host("data/Brellies/levels/fixture.qlev"));
  script(click(3, 300, 290) + click(50, 300, 260) + esc(100));
  responder_.answer(1);
  responder_.answer(1);
  LEVELEDITOR();
  EXPECT_EQ(asked("/hEdit a Level/nThere are no levels to edit."), 1);
  EXPECT_EQ(asked("/hCopy a Level/nThere are no levels to copy."), 1);
  EXPECT_TRUE(dropdowns().lists.empty());
}

TEST_F(EditMenu, ACopyTestedAndSavedKeepsTheSourceAndWritesTheCopy) {
  // Copy the fixture as "Twin", paint a cell, test it: the menu ends for the test level.
  dropdowns().list = {1};
  responder_.answer(1, "Twin");
  script(click(3, 300, 260) + click(50, 45, 25) + ctrl(60, 'T'));
  LEVELEDITOR();
  EXPECT_EQ(TESTLEVEL, 1);
  EXPECT_EQ(stored(file_bytes("data/Brellies/test.qfx"), 1, 1, 0), 16);
  EXPECT_EQ(stored(file_bytes("data/Brellies/test.qfx"), 4, 2, 0), 1005) << "the copy's source is under the paint";
  // The flow played it; the menu goes straight back into the editor on the tested grid, and a
  // close there asks to save the unsaved copy.
  GAMELEVELMODE = MODE_TEST_LEVEL;
  script("frame 3\nClose\n");
  responder_.answer(1);  // Save
  LEVELEDITOR();
  EXPECT_EQ(TESTLEVEL, 0);
  EXPECT_EQ(asked("/hQuit/nSave changes to Twin"), 1);
  const std::string twin = file_bytes("data/Brellies/levels/Twin.qlev");
  EXPECT_EQ(stored(twin, 1, 1, 0), 16);
  EXPECT_EQ(stored(twin, 4, 2, 0), 1005);
  EXPECT_EQ(stored(file_bytes("data/Brellies/levels/fixture.qlev"), 1, 1, 0), 0) << "the source is untouched";
}

TEST_F(EditMenu, ACancelledCopyOpensNoEditor) {
  dropdowns().list = {1};
  responder_.answer(2);  // Cancel the name
  script(click(3, 300, 260) + esc(10));
  LEVELEDITOR();
  EXPECT_EQ(MAPFILENAME2, MZSTRING("fixture.qlev"));
  EXPECT_TRUE(UPDATEBOOL2);
  EXPECT_EQ(asked("/hQuit"), 0);
}

TEST_F(EditMenu, TheTitlePictureIsLeftOutWhenMissing) {
  auto changed_pixels = [] {
    int n = 0;
    // Inside the screen's frame.
    for (MZINTEGER y = 8; y < 170; y += 2)
      for (MZINTEGER x = 4; x < 636; x += 2) n += VIDEO123->GETPIXEL(x, y) != VID->GETPIXEL(x, y);
    return n;
  };
  std::filesystem::create_symlink(std::filesystem::path(BRELLIES_BINARY_DIR) / "data/Brellies/title1.bmq",
                                  host("data/Brellies/title1.bmq"));
  build_level_editor_menu();
  EXPECT_GT(changed_pixels(), 500) << "the picture over the backdrop";
  std::filesystem::remove(host("data/Brellies/title1.bmq"));
  build_level_editor_menu();
  EXPECT_EQ(changed_pixels(), 0) << "no picture: the backdrop";
}

// The editor's button captions are dark red (80, 30, 30) on every way into it: after the
// name window of a new level or of a copy, after the level list, and back from a test level
// through the main menu.
TEST_F(EditMenu, TheEditorsCaptionsAreDarkRedOnEveryRouteIn) {
  struct Caption {
    const char* name;
    int x1, y1, x2, y2;  // inside the button, clear of its bevel
  };
  const Caption captions[] = {
      {"BACK", 456, 426, 603, 453}, {"File", 14, 313, 55, 326}, {"Edit Obstacles", 24, 353, 215, 366}};
  // Counts the caption's pixels of the dark red and of black in a frame of the editor.
  auto check = [&](const char* route, const gameprogram::FrameGrab& grab) {
    const std::vector<uint32_t>& f = grab.pixels();
    ASSERT_EQ(f.size(), 640u * 480u) << route;
    for (const Caption& c : captions) {
      int red = 0, black = 0;
      for (int y = c.y1; y <= c.y2; ++y)
        for (int x = c.x1; x <= c.x2; ++x) {
          const uint32_t p = f[size_t(y) * 640 + size_t(x)] & 0xFFFFFF;
          red += p == 0x501E1E;
          black += p == 0;
        }
      EXPECT_GT(red, 10) << route << ": " << c.name;
      EXPECT_EQ(black, 0) << route << ": " << c.name;
    }
  };
  struct Route {
    const char* what;
    int x, y;  // the menu button
  };
  for (const Route& r : {Route{"CREATE A NEW LEVEL", 300, 230}, Route{"COPY AND EDIT A LEVEL", 300, 260},
                         Route{"EDIT A LEVEL", 300, 290}}) {
    responder_.plug();
    responder_.when_empty(2);
    responder_.answer(1, "Fresh");  // the name of a new level or of the copy
    dropdowns().list = {1};
    const gameprogram::FrameGrab grab(platform::null::frame_count() + 50);
    script(click(3, r.x, r.y) + esc(60) + esc(80));
    LEVELEDITOR();
    check(r.what, grab);
  }
  // A test level started from the editor; the flow comes back through the main menu, whose
  // own captions are black.
  responder_.plug();
  responder_.answer(1, "Tried");
  script(click(3, 300, 230) + ctrl(40, 'T'));
  LEVELEDITOR();
  ASSERT_EQ(TESTLEVEL, 1);
  GAMELEVELMODE = MODE_TEST_LEVEL;
  const gameprogram::FrameGrab grab(platform::null::frame_count() + 50);
  script(esc(60) + esc(80) + esc(100));
  SHOWMAINMENU();
  check("back from a test level", grab);
}

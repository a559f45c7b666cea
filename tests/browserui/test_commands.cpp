#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "browser/browsedialog.h"
#include "browser/browsewnd.h"
#include "browser/previewpane.h"
#include "mz8suite/convert.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/reg.h"
#include "platform/null/null_controls.h"
#include "platform/platform.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qfonts.h"
#include "quelso2/qmenu.h"
#include "quelso2/qmsgwnd.h"
#include "tests/browserui/browserui_fixture.h"
#include "tests/support/frame_grab.h"

namespace {

using Operations = BrowserUi;
using PathMenu = BrowserUi;
using Controls = BrowserUi;

}  // namespace

TEST_F(Operations, DeleteAsksAndSelectsTheNeighbour) {
  folder("full");
  file("full/inside.bmp");
  file("a.bmp");
  file("b.bmp");
  // Listing: .., full, a.bmp, b.bmp
  struct Case {
    std::string name;         // selected by the file name at the opening
    std::vector<MZINTEGER> answers;
    bool gone;
    std::string next_name;    // the file name afterwards
  } cases[] = {
      {"b.bmp", {2}, false, "b.bmp"},       // No keeps it
      {"b.bmp", {1}, true, "a.bmp"},        // the last entry: the one before it
      {"a.bmp", {1}, true, ""},             // the only file left: its neighbour is the folder "full"
  };
  for (const Case& c : cases) {
    rec.INIT("*", root(), MZSTRING(c.name));
    windows().clear();
    for (MZINTEGER a : c.answers) answer(a);
    std::string name_after;
    run("load", {{5, del()}}, [&](BrowseDialog& d, long long f) {
      if (f >= 12) name_after = d.WNDREC->FILENAME.str();
    }, 20);
    ASSERT_FALSE(windows().empty()) << c.name;
    EXPECT_EQ(windows()[0].rfind("/hDelete File", 0), 0u);
    EXPECT_EQ(exists(c.name), !c.gone) << c.name;
    if (c.name == "a.bmp") {
      EXPECT_EQ(name_after, "full");
    } else {
      EXPECT_EQ(name_after, c.next_name) << c.name;
    }
  }
  // A folder that holds files is not removed; the message says why.
  rec.INIT("*", root(), "full");
  windows().clear();
  answer(1);
  run("load", {{5, del()}}, {}, 20);
  ASSERT_EQ(windows().size(), 2u);
  EXPECT_NE(windows()[1].find("Could not delete the folder"), std::string::npos);
  EXPECT_TRUE(exists("full/inside.bmp"));
}

TEST_F(Operations, DeleteNeverNamesTheParentOrTheFolderItself) {
  // Only the parent entry is left after the file goes: it is no neighbour.
  file("only.bmp");
  rec.INIT("*", root(), "only.bmp");
  answer(1);
  std::string name_after = "?";
  run("load", {{5, del()}}, [&](BrowseDialog& d, long long f) {
    if (f >= 12) name_after = d.WNDREC->FILENAME.str();
  }, 20);
  EXPECT_FALSE(exists("only.bmp"));
  EXPECT_EQ(name_after, "");
  // With the parent entry or nothing selected, Delete asks nothing.
  windows().clear();
  rec.INIT("*", root(), "");
  run("load", {{5, down()}, {10, del()}, {15, down()}}, {}, 25);
  EXPECT_TRUE(windows().empty());
  EXPECT_TRUE(std::filesystem::exists(dir.path()));
}

TEST_F(Operations, RenameTable) {
  struct Case {
    std::string existing, typed;
    std::vector<MZINTEGER> answers;  // the prompt, then any question
    std::string result;              // the files afterwards, "" unchanged
    std::string window;              // a window shown after the prompt, "" none
  } cases[] = {
      {"holiday.jpg", "trip", {1}, "trip.jpg", ""},
      {"holiday.jpg", "trip.png", {1, 1}, "trip.png", "/hRename"},
      {"holiday.jpg", "trip.png", {1, 2}, "", "/hRename"},
      {"a.txt", "A.TXT", {1}, "A.TXT", ""},
      {"a.txt", "b.txt", {1, 999, 2}, "", "/hError Renaming File"},  // clash, then Cancel
      {"a.txt", "B.TXT", {1, 999, 2}, "", "/hError Renaming File"},  // case-only clash with another file
      {"a.txt", "a.txt", {1}, "", ""},
      {"a.txt", "../escape.txt", {1, 999, 2}, "", "/hError Renaming File"},
  };
  for (const Case& c : cases) {
    TempDir fresh;
    fresh.write(c.existing, "x");
    fresh.write("b.txt", "other");
    TBROWSEWND r;
    r.INIT("*", MZSTRING(fresh.internal()), "");
    BrowseDialog d;
    d.WNDREC = &r;
    windows().clear();
    window_answers().clear();
    for (MZINTEGER a : c.answers) answer(a);
    // The prompt's edit slot takes the typed name.
    MESSAGERESPONDERP = [](const MZSTRING& text) -> MZINTEGER {
      windows().push_back(text.str());
      const MZINTEGER a = window_answers().empty() ? 999 : window_answers().front();
      if (!window_answers().empty()) window_answers().pop_front();
      return a;
    };
    WEDIT[1] = "";
    const std::string typed = c.typed;
    // MYRENAMEFILE fills slot 1 with the old name; the user's typing replaces it.
    static std::string typed_name;
    typed_name = typed;
    MESSAGERESPONDERP = [](const MZSTRING& text) -> MZINTEGER {
      windows().push_back(text.str());
      if (text.str().find("/hRename File") == 0 || text.str().find("/hRename Folder") == 0) {
        if (WEDIT[1].str() == "") return 999;
        WEDIT[1] = MZSTRING(typed_name);
      }
      const MZINTEGER a = window_answers().empty() ? 999 : window_answers().front();
      if (!window_answers().empty()) window_answers().pop_front();
      return a;
    };
    const MZSTRING now = d.MYRENAMEFILE(MZSTRING(c.existing), 141);
    const std::string what = c.existing + " -> " + c.typed;
    if (c.result.empty()) {
      EXPECT_EQ(now.str(), c.existing) << what;
      EXPECT_TRUE(std::filesystem::exists(fresh.path() / c.existing)) << what;
    } else {
      EXPECT_EQ(now.str(), c.result) << what;
      EXPECT_TRUE(std::filesystem::exists(fresh.path() / c.result)) << what;
    }
    EXPECT_EQ(std::filesystem::exists(fresh.path() / "b.txt"), true) << what;
    EXPECT_FALSE(std::filesystem::exists(fresh.path().parent_path() / "escape.txt")) << what;
    if (!c.window.empty()) {
      ASSERT_GE(windows().size(), 2u) << what;
      EXPECT_EQ(windows()[1].rfind(c.window, 0), 0u) << what << ": " << windows()[1];
    }
  }
}

TEST_F(Operations, GoingUpFromTheRoot) {
  struct Case {
    std::string from, to;
  } cases[] = {
      {"\\a\\b\\", "\\a\\"},
      {"\\a\\", "\\"},
      {"\\", DESKDIR.str()},
  };
  for (const Case& c : cases) {
    TBROWSEWND r;
    r.INIT("*", MZSTRING(c.from), "");
    BrowseDialog d;
    d.WNDREC = &r;
    d.PREVDRAWN[1] = true;
    d.FILEVIEWY = 7;
    EXPECT_EQ(d.PATHUP(), 0);
    EXPECT_EQ(r.PATH.str(), c.to) << c.from;
    EXPECT_EQ(d.FILEVIEWY, 0);
  }
}

TEST_F(Operations, NewFolderByButtonAndByTypedPath) {
  rec.INIT("*", root(), "");
  // The New button asks for a name; the prompt's slot holds what was typed.
  static std::string typed;
  typed = "fresh";
  MESSAGERESPONDERP = [](const MZSTRING& text) -> MZINTEGER {
    windows().push_back(text.str());
    if (text.str().find("/hCreate Folder.../nEnter") == 0) {
      WEDIT[1] = MZSTRING(typed);
      return 1;
    }
    if (text.str().find("/hPath not found") == 0) return 1;
    return 999;
  };
  std::string selected;
  run("load", {}, [&](BrowseDialog& d, long long f) {
    if (f == 3) QEVENT = 11;
    if (f >= 6) selected = d.entry_name(d.FILEP2).str();
  }, 10);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "fresh"));
  EXPECT_EQ(selected, "fresh");
  // A typed path of a missing folder, in either separator, is offered and made.
  const std::string host = (dir.path() / "typed" / "deep").string();
  std::string path_after;
  run("load", {}, [&](BrowseDialog& d, long long f) {
    if (f == 3) {
      d.WNDREC->PATH = MZSTRING(platform::from_host_path((dir.path() / "typed").string()).substr(0) + "/");
      for (size_t i = 0; i < d.WNDREC->PATH.size(); ++i)
        if (d.WNDREC->PATH[i] == '\\') d.WNDREC->PATH[i] = '/';
      QEVENT = 1;
    }
    if (f >= 6) path_after = d.WNDREC->PATH.str();
  }, 10);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "typed"));
  EXPECT_EQ(path_after, root().str() + "typed\\");
  (void)host;
}

TEST_F(PathMenu, SpecialFoldersThenDrivesEscapedAndCapped) {
  const MZSTRING saved = MAINDIR;
  MAINDIR = "\\home\\ann & bob\\";
  for (MZINTEGER type : {0, 1}) {
    TBROWSEWND r;
    r.INIT("*", root(), "");
    r.BROWSETYPE = type;
    BrowseDialog d;
    d.WNDREC = &r;
    d.GETPATHSFORMENU();
    const std::string text = menu_markup(*PATHSTRLIST);
    const MZINTEGER first = type == 1 ? 2 : 1;
    if (type == 1) {
      EXPECT_EQ(PATHLIST[1], FONTSDIR);
      EXPECT_EQ(QM[1], 44);
    }
    EXPECT_EQ(PATHLIST[first], MAINDIR);
    EXPECT_EQ(QM[first], 45);
    EXPECT_EQ(PATHLIST[first + 1], DESKDIR);
    EXPECT_EQ(QM[first + 2], 129);
    EXPECT_EQ(text.rfind(type == 1 ? "Windows Fonts (" : "Main Program Location (\\home\\ann && bob\\)/", 0), 0u)
        << text;
    EXPECT_NE(text.find("(\\)   "), std::string::npos) << text;  // the root drive
    EXPECT_EQ(PATHLIST[first + 3], "\\");
    EXPECT_LE(DRIVESUPTO, 50);
    // The menu's items are exactly the folders counted.
    EXPECT_EQ(MZINTEGER(menu_layout(text).items.size()), DRIVESUPTO);
  }
  MAINDIR = saved;
  // The menu shows a folder's markup characters as they are, and they give its item no result code.
  const MenuLayout item = menu_layout(drive_item_text("\\media\\a@b_c\\", 1234567));
  ASSERT_EQ(item.items.size(), 1u);
  EXPECT_EQ(item.items[0].left, "(\\media\\a@b_c\\)   1,234,567 bytes free");
  EXPECT_EQ(item.items[0].code, 0);
  EXPECT_EQ(drive_item_text("\\x\\", -1), "(\\x\\)   0 bytes free");
}

TEST_F(PathMenu, TheOpenedMenuOpensAFolderWhoseNameHoldsMarkup) {
  folder("me@home_1");
  const MZSTRING saved = MAINDIR;
  MAINDIR = inside("me@home_1\\");
  rec.INIT("*", root(), "");
  const Box b = box();
  // The drop-down button beside the path field, then the real menu's first item (Main Program
  // Location), which opens under the field (its top at y + 55) in rows 22 pixels high.
  QMENURESPONDERP = nullptr;
  const int bx = int(b.x + b.w) - 181, by = int(b.y) + 45;
  const int ix = int(b.x) + 250, iy = int(b.y) + 55 + 10 + 11;
  std::string path;
  run("load", join(left(5, bx, by), left(30, ix, iy)), [&](BrowseDialog& d, long long f) {
    if (f >= 50) path = d.WNDREC->PATH.str();
  }, 52);
  MAINDIR = saved;
  EXPECT_EQ(path, root().str() + "me@home_1\\");
}

// The Location list's rows of free space show the null backend's fixed figure whatever the disk
// holds, so that a run repeats: the list opened, a file written in the folder browsed, and the list
// opened again shows the same rows in the same frame.
TEST_F(PathMenu, TheLocationListShowsTheSameFreeSpaceWhateverTheDiskHolds) {
  const Box b = box();
  const int bx = int(b.x + b.w) - 181, by = int(b.y) + 45;  // the drop-down button beside the path
  const auto open_the_list = [&] {
    menu_texts().clear();
    const FrameGrab open(frames() + 25);  // the menu's own loop runs then
    run("load", join(left(5, bx, by), std::vector<std::pair<int, std::string>>{{40, esc()}}), {}, 60);
    EXPECT_EQ(menu_texts().size(), 1u);
    return std::make_pair(menu_texts().empty() ? std::string() : menu_texts().front(), open.pixels());
  };
  const auto first = open_the_list();
  const std::string fixed = "   " + COMMAINT(platform::null::kFreeSpace).str() + " bytes free";
  EXPECT_NE(first.first.find("(\\)" + fixed), std::string::npos) << first.first;  // the root drive
  ASSERT_FALSE(first.second.empty());
  file("grown.bin", std::string(size_t(4) << 20, 'x'));
  const auto second = open_the_list();
  EXPECT_EQ(second.first, first.first);
  EXPECT_TRUE(second.second == first.second) << "the list's frame differs";
}

TEST_F(PathMenu, ChoosingTheFolderShownChangesNothing) {
  file("a.bmp");
  rec.INIT("*", MAINDIR, "");
  MZINTEGER backint = 0;
  menu_answers().push_back(1);  // Main Program Location: the folder shown
  run("load", {}, [&](BrowseDialog& d, long long f) {
    if (f == 3) QEVENT = 13;
    if (f >= 6) backint = d.BACKINT;
  }, 10);
  EXPECT_EQ(backint, 1);
  EXPECT_EQ(menu_texts().size(), 1u);
}

TEST_F(Controls, OkCaptionsAndQuality) {
  folder("sub");
  file("there.bmp");
  struct Case {
    std::string mode, name;
    std::string caption, verb;
  } cases[] = {
      {"load", "there.bmp", "Open", "&Open"},
      {"load", "nothing.bmp", "Open", "&Open"},
      {"save", "there.bmp", "Overwrite", "&Overwrite"},
      {"save", "new.bmp", "Save", "&Error"},
      {"save", "sub", "Open", "&Open"},
  };
  for (const Case& c : cases) {
    rec.INIT("*", root(), MZSTRING(c.name));
    std::string caption, verb;
    run(c.mode, {}, [&](BrowseDialog& d, long long f) {
      if (f != 3) return;
      d.FILEP2 = -1;
      d.DRAWOKCANCEL();
      if (TBUTTON* b = QBUTTONOF(1)) caption = b->TXT.str();
      verb = d.OPENSTRING.str();
      QEVENT = 999;
    });
    EXPECT_EQ(caption, c.caption) << c.mode << " " << c.name;
    EXPECT_EQ(verb, c.verb) << c.mode << " " << c.name;
  }
  // Saving a jpg shows the quality field; the menu's items set the quality.
  rec.INIT("*", root(), "x.jpg");
  bool quality_shown = false;
  menu_answers().push_back(8);
  run("save", {}, [&](BrowseDialog& d, long long f) {
    if (f == 3) {
      quality_shown = d.E4 != nullptr && d.COMPRESSIONDRAWN == 2;
      d.QUALITYMENU();
      QEVENT = 999;
    }
  });
  EXPECT_TRUE(quality_shown);
  EXPECT_EQ(rec.JPGCOMPRESSION, 70);
  rec.INIT("*", root(), "x.bmp");
  run("save", {}, [&](BrowseDialog& d, long long f) {
    if (f == 3) {
      quality_shown = d.E4 != nullptr;
      QEVENT = 999;
    }
  });
  EXPECT_FALSE(quality_shown);
}

// Delete and rename act on the entry exactly as listed, its folder included: when the entry, or the
// folder it was listed in, has gone while the question was open, the failure is reported and an
// entry or folder spelled in other letter case is left alone.
TEST_F(Operations, AVanishedEntryNeverMeansAnotherSpelling) {
  struct Case {
    std::string listed, other;  // the entry chosen and its case twin, below the folder browsed
    bool is_folder, twin_read_only, rename;
    std::string error;          // the message shown instead
    std::string goes = "";      // what another program renames away while asked; "" the entry goes
  } cases[] = {
      {"photo.bmp", "PHOTO.BMP", false, false, false, "Could not delete file"},
      {"photo.bmp", "PHOTO.BMP", false, true, false, "Could not delete file"},
      {"pics", "PICS", true, false, false, "Could not delete the folder"},
      {"photo.bmp", "PHOTO.BMP", false, false, true, "/hError Renaming File"},
      {"pics", "PICS", true, false, true, "/hError Renaming File"},
      {"Pics/photo.bmp", "PICS/photo.bmp", false, false, false, "Could not delete file", "Pics"},
      {"Pics/photo.bmp", "PICS/photo.bmp", false, true, false, "Could not delete file", "Pics"},
      {"Pics/album", "PICS/album", true, false, false, "Could not delete the folder", "Pics"},
      {"Pics/photo.bmp", "PICS/photo.bmp", false, false, true, "/hError Renaming File", "Pics"},
      {"Pics/album", "PICS/album", true, false, true, "/hError Renaming File", "Pics"},
  };
  static std::filesystem::path vanishing, moved_to;
  for (const Case& c : cases) {
    TempDir fresh;
    for (const std::string& n : {c.listed, c.other}) {
      if (c.is_folder)
        std::filesystem::create_directories(fresh.path() / n);
      else
        fresh.write(n, "x");
    }
    const auto twin = fresh.path() / c.other;
    if (c.twin_read_only) std::filesystem::permissions(twin, std::filesystem::perms::owner_read);
    const std::filesystem::path listed(c.listed);
    const std::string folder = listed.has_parent_path() ? listed.parent_path().string() + "\\" : "";
    const std::string name = listed.filename().string();
    TBROWSEWND r;
    r.INIT("*", MZSTRING(fresh.internal() + folder), "");
    BrowseDialog d;
    d.WNDREC = &r;
    windows().clear();
    vanishing = fresh.path() / (c.goes.empty() ? c.listed : c.goes);
    moved_to = c.goes.empty() ? std::filesystem::path() : fresh.path() / "Gone";
    // Another program removes the entry (or renames its folder away) while the question is open;
    // the user says Yes (or types a new name), and OK to anything else.
    MESSAGERESPONDERP = [](const MZSTRING& text) -> MZINTEGER {
      windows().push_back(text.str());
      const std::string t = text.str();
      if (t.rfind("/hDelete", 0) == 0 || t.rfind("/hRename", 0) == 0) {
        if (moved_to.empty())
          std::filesystem::remove(vanishing);
        else
          std::filesystem::rename(vanishing, moved_to);
        if (t.rfind("/hRename", 0) == 0) WEDIT[1] = "renamed";
        return 1;
      }
      return t.rfind("/hError Renaming File/nThere was", 0) == 0 ? 999 : 1;
    };
    const std::string what = c.listed + (c.rename ? " renamed" : " deleted");
    if (c.rename) {
      EXPECT_EQ(d.MYRENAMEFILE(MZSTRING(name), c.is_folder ? KIND_FOLDER : 141).str(), name) << what;
      EXPECT_FALSE(std::filesystem::exists(twin.parent_path() / (c.is_folder ? "renamed" : "renamed.bmp"))) << what;
    } else {
      EXPECT_EQ(d.MYDELETEFILE(MZSTRING(fresh.internal() + folder + name), c.is_folder ? KIND_FOLDER : 141), 1)
          << what;
    }
    EXPECT_TRUE(std::filesystem::exists(twin)) << what;
    EXPECT_EQ((std::filesystem::status(twin).permissions() & std::filesystem::perms::owner_write) ==
                  std::filesystem::perms::none,
              c.twin_read_only)
        << what;
    ASSERT_EQ(windows().size(), 2u) << what;  // the question, then the failure: no read-only question
    EXPECT_NE(windows()[1].find(c.error), std::string::npos) << what << ": " << windows()[1];
  }
}

// A folder reached through a typed name is held as the disk spells it, so that its entries are
// deleted as listed.
TEST_F(Operations, ATypedFolderIsHeldInTheDiskSpelling) {
  file("Pics/photo.bmp");
  rec.INIT("*", inside("pICS\\"), "photo.bmp");
  answer(1);  // Yes, delete
  std::string path_shown;
  run("load", {{5, del()}}, [&](BrowseDialog& d, long long f) {
    if (f == 3) path_shown = d.WNDREC->PATH.str();
  }, 20);
  EXPECT_EQ(path_shown, inside("Pics\\").str());
  ASSERT_FALSE(windows().empty());
  EXPECT_EQ(windows()[0].rfind("/hDelete File", 0), 0u) << windows()[0];
  EXPECT_FALSE(exists("Pics/photo.bmp"));
}

// Saving over a listed file whose folder another program renamed away while the overwrite question
// was open: the folder is reported gone, and a read-only file of the same name in a folder spelled
// in other letter case is neither asked about nor changed.
TEST_F(Operations, AnOverwriteInAVanishedFolderLeavesTheCaseTwinAlone) {
  file("Pics/photo.bmp");
  file("PICS/photo.bmp");
  const auto twin = dir.path() / "PICS" / "photo.bmp";
  std::filesystem::permissions(twin, std::filesystem::perms::owner_read);
  static std::filesystem::path vanishing;
  vanishing = dir.path() / "Pics";
  MESSAGERESPONDERP = [](const MZSTRING& text) -> MZINTEGER {
    windows().push_back(text.str());
    if (text.str().rfind("/hFile Already Exists", 0) == 0)
      std::filesystem::rename(vanishing, vanishing.parent_path() / "Gone");
    return 1;
  };
  rec.INIT("*", inside("Pics\\"), "photo.bmp");
  run("save", {{5, enter()}, {8, enter()}}, {}, 30);
  ASSERT_EQ(windows().size(), 2u);
  EXPECT_EQ(windows()[0].rfind("/hFile Already Exists", 0), 0u) << windows()[0];
  EXPECT_EQ(windows()[1].rfind("/hPath Not Found", 0), 0u) << windows()[1];
  EXPECT_EQ(rec.RESULT1, 1) << "the dialog stayed open until cancelled";
  EXPECT_EQ(std::filesystem::status(twin).permissions() & std::filesystem::perms::owner_write,
            std::filesystem::perms::none);
}

// Saving over a hard link to a read-only file outside the folder: after both questions the mark,
// which the other name shares, is not taken away; the failure says so, the save goes no further,
// and the other name stays read-only for everyone.
TEST_F(Operations, SavingOverAHardLinkLeavesItsOtherNameReadOnly) {
  TempDir outside;
  ASSERT_TRUE(outside.ok());
  const auto other = outside.path() / "photo.bmp";
  std::ofstream(other) << "keep";
  const auto read_only = std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                         std::filesystem::perms::others_read;
  std::filesystem::permissions(other, read_only);
  std::filesystem::create_hard_link(other, dir.path() / "twin.bmp");
  rec.INIT("*", root(), "twin.bmp");
  answer(1);  // OK, overwrite
  answer(1);  // OK, though it is read-only
  run("save", {{5, enter()}, {8, enter()}}, {}, 30);
  EXPECT_EQ(std::filesystem::status(other).permissions(), read_only);
  EXPECT_EQ(std::filesystem::status(dir.path() / "twin.bmp").permissions(), read_only);
  EXPECT_EQ(rec.RESULT1, 1) << "the dialog stayed open until cancelled";
  ASSERT_EQ(windows().size(), 3u);
  EXPECT_EQ(windows()[0].rfind("/hFile Already Exists", 0), 0u) << windows()[0];
  EXPECT_EQ(windows()[1].rfind("/hError. Read-Only File", 0), 0u) << windows()[1];
  EXPECT_NE(windows()[2].find("The read-only mark could not be removed"), std::string::npos) << windows()[2];
}

// Deleting a link to a read-only file outside the folder: the user agrees to delete it though what it
// leads to is read-only, and the link goes while that file keeps its mark.
TEST_F(Operations, DeletingALinkLeavesTheModeOfWhatItLeadsTo) {
  TempDir outside;
  ASSERT_TRUE(outside.ok());
  const auto target = outside.path() / "photo.bmp";
  std::ofstream(target) << "x";
  const auto read_only = std::filesystem::perms::owner_read | std::filesystem::perms::group_read;
  std::filesystem::permissions(target, read_only);
  std::filesystem::create_symlink(target, dir.path() / "shortcut.bmp");
  BrowseDialog d;
  d.WNDREC = &rec;
  answer(1);  // Yes, delete
  answer(1);  // OK, though it is read-only
  EXPECT_EQ(d.MYDELETEFILE(inside("shortcut.bmp"), 141), 0);
  ASSERT_EQ(windows().size(), 2u);
  EXPECT_EQ(windows()[1].rfind("/hError. Read-Only File", 0), 0u) << windows()[1];
  EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(dir.path() / "shortcut.bmp")));
  EXPECT_EQ(std::filesystem::status(target).permissions(), read_only);
}

// Deleting a hard link to a read-only file outside the folder: the read-only question is asked as
// for any read-only file; agreed, the name goes and the other name stays read-only for everyone;
// cancelled, both stay.
TEST_F(Operations, DeletingAHardLinkLeavesItsOtherNameReadOnly) {
  struct Case {
    MZINTEGER answer;  // to the read-only question
    MZINTEGER result;
    bool gone;
  };
  const Case cases[] = {{1, 0, true}, {2, 1, false}};
  TempDir outside;
  ASSERT_TRUE(outside.ok());
  const auto other = outside.path() / "photo.bmp", link = dir.path() / "twin.bmp";
  const auto read_only = std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                         std::filesystem::perms::others_read;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gone ? "agreed" : "cancelled");
    std::filesystem::remove(link);
    std::filesystem::remove(other);
    std::ofstream(other) << "x";
    std::filesystem::permissions(other, read_only);
    std::filesystem::create_hard_link(other, link);
    windows().clear();
    BrowseDialog d;
    d.WNDREC = &rec;
    answer(1);  // Yes, delete
    answer(c.answer);
    EXPECT_EQ(d.MYDELETEFILE(inside("twin.bmp"), 141), c.result);
    ASSERT_EQ(windows().size(), 2u);
    EXPECT_EQ(windows()[1].rfind("/hError. Read-Only File", 0), 0u) << windows()[1];
    EXPECT_EQ(std::filesystem::exists(link), !c.gone);
    EXPECT_EQ(std::filesystem::status(other).permissions(), read_only);
    if (!c.gone) {
      EXPECT_EQ(std::filesystem::status(link).permissions(), read_only);
    }
  }
}

// A read-only folder that still holds files: the user agrees to delete it, the delete fails, and
// the folder keeps its read-only mark.
TEST_F(Operations, AFailedDeleteKeepsTheReadOnlyMark) {
  folder("locked");
  file("locked/inside.bmp");
  const auto locked = dir.path() / "locked";
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  BrowseDialog d;
  d.WNDREC = &rec;
  answer(1);  // Yes, delete
  answer(1);  // OK, though it is read-only
  EXPECT_EQ(d.MYDELETEFILE(inside("locked"), KIND_FOLDER), 1);
  ASSERT_EQ(windows().size(), 3u);
  EXPECT_EQ(windows()[1].rfind("/hError. Read-Only Folder", 0), 0u) << windows()[1];
  EXPECT_NE(windows()[2].find("Could not delete the folder"), std::string::npos) << windows()[2];
  EXPECT_TRUE(std::filesystem::exists(locked / "inside.bmp"));
  EXPECT_EQ(std::filesystem::status(locked).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
}

// The program folder below a folder whose name has no Windows-1252 spelling: the browser lists that
// folder under its stand-in, opens it and goes on inside it; a file whose name has such characters
// is listed with its stand-in, and choosing it says the name cannot be used, naming it.
TEST_F(Operations, FoldersNamedOutsideWindows1252AreBrowsedByTheirStandIn) {
  const std::string downloads = "\u0417\u0430\u0433\u0440\u0443\u0437\u043a\u0438";  // 8 letters
  folder(downloads + "/Brellies");
  file(downloads + "/\u0424\u043e\u0442\u043e.bmp");
  ::setenv("BRELLIES_HOME", (dir.path() / downloads / "Brellies").c_str(), 1);
  const MZSTRING program(platform::program_folder());
  ::unsetenv("BRELLIES_HOME");
  ASSERT_EQ(program.str(), inside("________\\Brellies\\").str());
  struct Case {
    MZSTRING path, name;
    std::string opened;                 // the folder shown after Enter
    std::vector<std::string> listing;   // its entries
    std::string window;                 // the start of a message shown, "" none
  } cases[] = {
      {root(), "________", inside("________\\").str(), {"..", "Brellies", "????.bmp"}, ""},
      {inside("________\\"), "Brellies", program.str(), {".."}, ""},
      {inside("________\\"), "????.bmp", inside("________\\").str(), {"..", "Brellies", "????.bmp"},
       "/hError. Name Not Usable/nThe name/n/n ????.bmp"},
  };
  for (const Case& c : cases) {
    rec.INIT("*", c.path, c.name);
    windows().clear();
    std::string path;
    std::vector<std::string> entries;
    run("load", {{5, enter()}}, [&](BrowseDialog& d, long long f) {
      if (f < 15) return;
      path = d.WNDREC->PATH.str();
      entries = listing(d);
    }, 20);
    EXPECT_EQ(path, c.opened) << c.name.str();
    EXPECT_EQ(entries, c.listing) << c.name.str();
    if (c.window.empty()) {
      EXPECT_TRUE(windows().empty()) << c.name.str() << ": " << windows()[0];
    } else {
      ASSERT_FALSE(windows().empty()) << c.name.str();
      EXPECT_EQ(windows()[0].rfind(c.window, 0), 0u) << windows()[0];
    }
  }
}

// A listed name that cannot be spelled as its file (two names shown alike through their stand-ins,
// a "\\" in a host name beside a folder that makes the same path): OK, delete and rename say so,
// the pane too, the dialog stays open, and no file is reached: none is loaded, changed or removed,
// and the caller is handed nothing.
TEST_F(Operations, ANameThatIsNotUsableReachesNoFile) {
  struct Case {
    std::string mode, action;        // action: "ok" (the button), "rename" or "delete" (the row's menu)
    std::vector<std::string> files;  // host names below the folder browsed; the last is the one reached by mistake
    std::string name;                // the entry chosen, as listed
    int row;                         // its row
  } cases[] = {
      {"load", "ok", {"\u5199\u771f.bmp", "\u65e5\u672c.bmp"}, "??.bmp", 1},
      {"load", "ok", {"a\\b.bmp", "a/b.bmp"}, "a\\b.bmp", 2},
      {"save", "ok", {"\u5199\u771f.bmp", "\u65e5\u672c.bmp"}, "??.bmp", 1},
      {"save", "ok", {"a\\b.bmp", "a/b.bmp"}, "a\\b.bmp", 2},
      {"load", "delete", {"\u5199\u771f.bmp", "\u65e5\u672c.bmp"}, "??.bmp", 1},
      {"load", "delete", {"a\\b.bmp", "a/b.bmp"}, "a\\b.bmp", 2},
      {"load", "rename", {"a\\b.bmp", "a/b.bmp"}, "a\\b.bmp", 2},
  };
  for (const Case& c : cases) {
    TempDir fresh;
    for (const std::string& f : c.files) {
      std::filesystem::create_directories((fresh.path() / f).parent_path());
      TIMAGE img(4, 4);
      img.CLS(img.RGB(10, 10, 200));
      img.SAVEIMAGE(MZSTRING(fresh.internal() + "made.bmp"));
      std::filesystem::rename(fresh.path() / "made.bmp", fresh.path() / f);
    }
    const auto tree = [&fresh] {
      std::vector<std::pair<std::string, std::filesystem::file_time_type>> t;
      for (const auto& e : std::filesystem::recursive_directory_iterator(fresh.path()))
        t.push_back({e.path().string(), std::filesystem::last_write_time(e.path())});
      std::sort(t.begin(), t.end());
      return t;
    };
    const auto before = tree();
    const std::string what = c.mode + " " + c.action + " " + c.name;
    rec.INIT("*", MZSTRING(fresh.internal()), MZSTRING(c.name));
    rec.EXTC = c.mode == "save" ? 2 : 1;  // the BMP entry
    if (c.mode == "save") rec.IMAGE2 = new TIMAGE(4, 4);
    std::vector<std::pair<int, std::string>> events;
    if (c.action != "ok") {
      const Box b = box(c.mode);
      events = {{5, click(b.row_x(), b.row_y(c.row), 2)}, {7, release(b.row_x(), b.row_y(c.row), 2)}};
      menu_answers().push_back(c.action == "rename" ? 2 : 3);
    }
    windows().clear();
    pane_text_log().clear();
    bool selected = false, picture = false;
    MYTYPEOFRECT pane;
    run(c.mode, events, [&](BrowseDialog& d, long long f) {
      selected = selected || (d.FILEP2 >= 0 && d.entry_name(d.FILEP2) == MZSTRING(c.name));
      picture = picture || d.WNDREC->IMAGE1 != nullptr;
      pane = d.PREVIEWRECT;
      if (f == 5 && c.action == "ok") QEVENT = 1;  // the OK button
    }, 40);
    menu_answers().clear();
    EXPECT_TRUE(selected) << what << ": the entry is listed and chosen";
    const std::string first = windows().empty() ? "" : windows()[0];
    EXPECT_EQ(first.rfind("/hError. Name Not Usable/nThe name/n/n " + c.name, 0), 0u) << what << ": " << first;
    // The pane says it too, each line whole inside the pane.
    std::string said;
    for (const PaneText& t : pane_text_log()) {
      said += (said.empty() ? "" : " ") + t.text;
      EXPECT_LE(t.x + TTF[95]->TEXTWIDTH(MZSTRING(t.text)), pane.R) << what << ": " << t.text;
    }
    EXPECT_NE(said.find("Error. Name Not Usable The name " + c.name +
                        " holds characters that this program cannot spell. Please rename it with another program."),
              std::string::npos)
        << what << ": " << said;
    EXPECT_EQ(rec.RESULT1, 1) << what << ": the dialog stayed open until cancelled";
    EXPECT_FALSE(picture) << what << ": no file was loaded";
    EXPECT_EQ(rec.IMAGE1, nullptr) << what;
    EXPECT_TRUE(tree() == before) << what << ": the files are as they were";
    delete rec.IMAGE2;
    rec.IMAGE2 = nullptr;
  }
}

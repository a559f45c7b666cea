#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "browser/browsedialog.h"
#include "browser/browsewnd.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/reg.h"
#include "quelso2/qscroll.h"
#include "tests/browserui/browserui_fixture.h"

namespace {

using Opening = BrowserUi;
using Listing = BrowserUi;
using Keys = BrowserUi;
using Accepting = BrowserUi;
using TypeAhead = BrowserUi;

}  // namespace

TEST_F(Opening, TheDefaultWindowIsClampedToItsMinimumWithFifteenRows) {
  MZINTEGER w = 0, h = 0, shown = 0, wx = 0, wy = 0;
  MYTYPEOFRECT files;
  std::string caption;
  run("load", {}, [&](BrowseDialog& d, long long) {
    w = d.WND.WW, h = d.WND.WH, shown = d.FILESSHOWN, files = d.FILESRECT;
    wx = d.WND.WX, wy = d.WND.WY;
    caption = d.WND.WS.str();
    QEVENT = 999;
  });
  EXPECT_EQ(w, 620);
  EXPECT_EQ(h, 460);
  EXPECT_EQ(rec.W, 620);
  EXPECT_EQ(shown, 15);
  EXPECT_EQ(caption, "Load Image");
  EXPECT_EQ(files.L, wx + 313);
  EXPECT_EQ(files.T, wy + 90);
  EXPECT_EQ(files.R, wx + 592);
  EXPECT_EQ(files.B, wy + 379);
  EXPECT_EQ(rec.RESULT1, 1);
}

TEST_F(Opening, FolderQualityAndNameAtTheStart) {
  folder("a");
  struct Case {
    std::string mode, path, name;
    MZINTEGER quality;
    std::string opened_path, opened_name;
    MZINTEGER opened_quality;
  } cases[] = {
      {"load", "", "", 80, DESKDIR.str() + "\\", "", 80},
      {"load", root().str() + "a\\missing\\deeper\\", "", -5, root().str() + "a\\", "", 100},
      {"save", root().str(), "", 150, root().str(), "untitled", 100},
  };
  for (const Case& c : cases) {
    rec.INIT("*", MZSTRING(c.path), MZSTRING(c.name));
    rec.JPGCOMPRESSION = c.quality;
    std::string path, name;
    run(c.mode, {}, [&](BrowseDialog& d, long long) {
      path = d.WNDREC->PATH.str();
      name = d.WNDREC->FILENAME.str();
      QEVENT = 999;
    });
    EXPECT_EQ(path, c.opened_path) << c.mode << " " << c.path;
    EXPECT_EQ(name, c.opened_name) << c.mode << " " << c.path;
    EXPECT_EQ(rec.JPGCOMPRESSION, c.opened_quality) << c.mode << " " << c.path;
    // Cancel gives back what came in.
    EXPECT_EQ(rec.PATH.str(), c.path);
    EXPECT_EQ(rec.FILENAME.str(), c.name);
    EXPECT_EQ(rec.RESULT1, 1);
    EXPECT_EQ(QFILEEVENT, 1);
  }
}

TEST_F(Listing, OrderKindsAndTheScrollBarAtSixteenEntries) {
  folder("Zeta");
  file("a.BMP");
  file("b.jpg");
  file("c.txt");
  for (int i = 0; i < 11; ++i) file("p" + std::to_string(10 + i) + ".gif");
  std::vector<std::string> names;
  bool bar = true;
  MZINTEGER count = 0, offset = -1, width = 0;
  run("load", {}, [&](BrowseDialog& d, long long) {
    names = listing(d);
    bar = d.FILESCROLL != nullptr;
    count = d.FILECOUNT;
    offset = d.SCROLLOFFSET;
    width = d.FILESWIDTH;
    QEVENT = 999;
  });
  ASSERT_EQ(count, 15);
  EXPECT_EQ(names[0], "..");
  EXPECT_EQ(names[1], "Zeta");
  EXPECT_EQ(names[2], "a.BMP");
  EXPECT_EQ(names[3], "b.jpg");
  EXPECT_FALSE(bar);
  EXPECT_EQ(offset, 16);
  EXPECT_EQ(width, 280 + 16);

  file("p99.gif");
  run("load", {}, [&](BrowseDialog& d, long long) {
    bar = d.FILESCROLL != nullptr;
    count = d.FILECOUNT;
    width = d.FILESWIDTH;
    QEVENT = 999;
  });
  EXPECT_EQ(count, 16);
  EXPECT_TRUE(bar);
  EXPECT_EQ(width, 280);
}

TEST_F(Listing, RowsAreDrawnWithTheSelectionMarked) {
  file("b.jpg");
  file("c.bmp");
  rec.FILENAME = "c.bmp";
  MZINTEGER wx = 0, wy = 0;
  std::vector<int> selected, plain;
  run("load", {}, [&](BrowseDialog& d, long long f) {
    wx = d.WND.WX, wy = d.WND.WY;
    if (f < 3) return;
    // Row 2 holds the selection (a blue gradient), row 1 is white.
    selected = channels(wx + 313 + 200, wy + 90 + 2 * 20 + 1);
    plain = channels(wx + 313 + 200, wy + 90 + 20 + 1);
    QEVENT = 999;
  });
  ASSERT_EQ(selected.size(), 3u);
  EXPECT_GT(selected[2], selected[0] + 40);
  EXPECT_EQ(plain, (std::vector<int>{255, 255, 255}));
}

TEST_F(Keys, UpDownPagesAndEndsStepTheSelection) {
  for (int i = 0; i < 30; ++i) file("f" + std::to_string(10 + i) + ".bmp");
  // Entry 0 is the parent entry; 31 entries in all.
  struct Step {
    std::string key;
    MZINTEGER p2, viewy;
    std::string name;
  } steps[] = {
      {down(), 0, 0, ""},           // no selection: the first entry
      {down(), 1, 0, "f10.bmp"},
      {up(), 0, 0, "f10.bmp"},      // the parent entry leaves the name
      {up(), 0, 0, "f10.bmp"},      // at the top it stays
      {pgdn(), 14, 0, "f23.bmp"},
      {pgdn(), 28, 14, "f37.bmp"},
      {pgdn(), 30, 16, "f39.bmp"},  // stops at the last entry
      {down(), 30, 16, "f39.bmp"},
      {home(), 0, 0, "f39.bmp"},
      {end(), 30, 16, "f39.bmp"},
      {pgup(), 16, 16, "f25.bmp"},
  };
  std::vector<std::pair<int, std::string>> events;
  int frame = 5;
  for (const Step& s : steps) {
    events.push_back({frame, s.key});
    frame += 6;
  }
  std::vector<MZINTEGER> p2(std::size(steps)), viewy(std::size(steps));
  std::vector<std::string> names(std::size(steps));
  run("load", events, [&](BrowseDialog& d, long long f) {
    const long long i = (f - 5) / 6;
    if (f >= 8 && (f - 5) % 6 == 4 && i < long(std::size(steps))) {
      p2[size_t(i)] = d.FILEP2;
      viewy[size_t(i)] = d.FILEVIEWY;
      names[size_t(i)] = d.WNDREC->FILENAME.str();
    }
  }, frame + 2);
  for (size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(p2[i], steps[i].p2) << "step " << i;
    EXPECT_EQ(viewy[i], steps[i].viewy) << "step " << i;
    EXPECT_EQ(names[i], steps[i].name) << "step " << i;
  }
}

TEST_F(Accepting, SavePhotoUnderJpgGivesPhotoDotJpg) {
  rec.INIT("*", root(), "PHOTO.JPG");  // starts on the jpg entry
  // The first Enter ends the name field's editing, the second is OK.
  run("save", {{5, enter()}, {8, enter()}});
  EXPECT_EQ(rec.RESULT1, 0);
  EXPECT_EQ(rec.FILENAME.str(), "PHOTO.JPG");  // a name of that entry keeps its extension

  rec.INIT("*", root(), "photo");
  rec.EXTC = 0;
  MZINTEGER extc = 0;
  // "photo" starts on bmp; the menu chooses jpg, which the name takes at once.
  menu_answers().push_back(1);
  run("save", {{5, key(18, 0x38) /* Alt alone: the field lets go */}, {8, click(150, 430)}, {9, release(150, 430)},
               {14, enter()}},
      [&](BrowseDialog& d, long long) { extc = d.WNDREC->EXTC; });
  EXPECT_EQ(rec.RESULT1, 0);
  EXPECT_EQ(rec.FILENAME.str(), "photo.jpg");
  EXPECT_EQ(extc, 1);
}

TEST_F(Accepting, LoadTakesFilesByTypeAndPreview) {
  file("font.ttf", "not really a font");
  file("notes.txt");
  file("pic.bmp", "not a picture");
  struct Case {
    std::string key, name;
    MZINTEGER result;
    std::string message;  // the start of the window shown, "" none
  } cases[] = {
      // No preview is made for fonts: the file is taken as it is.
      {"#", "font.ttf", 0, ""},
      {"notes;Notes", "notes.txt", 0, ""},
      // A picture that does not load is refused.
      {"*", "pic.bmp", 1, "/hError. No File Was Loaded"},
      // A name typed without its extension under a one-extension entry.
      {"#", "font", 0, ""},
      {"*", "missing.bmp", 1, "/hError. File Not Found"},
  };
  for (const Case& c : cases) {
    rec.INIT(MZSTRING(c.key), root(), MZSTRING(c.name));
    if (c.key == "notes;Notes") rec.EXTC = 2;
    MessageResponder::texts().clear();
    run("load", {{5, enter()}}, {}, 40);
    EXPECT_EQ(rec.RESULT1, c.result) << c.key << " " << c.name;
    if (c.message.empty()) {
      EXPECT_TRUE(MessageResponder::texts().empty()) << c.key << " " << c.name;
    } else {
      ASSERT_FALSE(MessageResponder::texts().empty()) << c.key << " " << c.name;
      EXPECT_EQ(MessageResponder::texts()[0].rfind(c.message, 0), 0u) << MessageResponder::texts()[0];
    }
    if (c.result == 0 && c.name == "font") {
      EXPECT_EQ(rec.FILENAME.str(), "font.ttf");
    }
  }
}

TEST_F(Accepting, AllFilesNeverTurnsANameIntoAWildcard) {
  file("photo.bmp", "not a picture");
  rec.INIT("*", root(), "photo");
  MessageResponder::texts().clear();
  // All Files is entry 6 in load mode.
  menu_answers().push_back(6);
  run("load", {{5, click(150, 430)}, {6, release(150, 430)}, {10, enter()}}, {}, 40);
  EXPECT_EQ(rec.RESULT1, 1);
  ASSERT_FALSE(MessageResponder::texts().empty());
  EXPECT_EQ(MessageResponder::texts()[0].rfind("/hError. File Not Found", 0), 0u);
}

TEST_F(Accepting, SaveOverAnExistingFileAsksAndCancelStaysOpen) {
  file("old.bmp");
  rec.INIT("*", root(), "old.bmp");
  answer(2);  // Cancel in the overwrite question
  bool open_after = false;
  run("save", {{5, enter()}, {8, enter()}}, [&](BrowseDialog&, long long f) { open_after = open_after || f > 20; },
      30);
  ASSERT_FALSE(MessageResponder::texts().empty());
  EXPECT_EQ(MessageResponder::texts()[0].rfind("/hFile Already Exists", 0), 0u);
  EXPECT_TRUE(open_after);
  EXPECT_EQ(rec.RESULT1, 1);
  EXPECT_EQ(rec.FILENAME.str(), "old.bmp");

  answer(1);
  run("save", {{5, enter()}, {8, enter()}});
  EXPECT_EQ(rec.RESULT1, 0);
}

TEST_F(Accepting, TooLongIsRefusedBeforeAnyQuestionAboutTheFile) {
  // A folder deep enough that the name brings the whole to 254 characters.
  std::string deep;
  while (root().size() + deep.size() + 20 < 240) deep += "dddddddddd\\";
  folder(std::filesystem::path(deep).string());
  const MZSTRING path = inside(deep);
  const size_t room = 254 - path.size();
  const std::string name = std::string(room - 4, 'n') + ".bmp";  // 254 in all
  std::filesystem::path host = dir.path();
  for (char& c : deep)
    if (c == '\\') c = '/';
  file(deep + name);
  std::filesystem::permissions(host / (deep + name), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  rec.INIT("*", path, MZSTRING(name));
  run("save", {{5, enter()}, {8, enter()}}, {}, 30);
  ASSERT_EQ(MessageResponder::texts().size(), 1u);
  EXPECT_EQ(MessageResponder::texts()[0].rfind("/hError. Path+Filename Too Long", 0), 0u);
  EXPECT_EQ(rec.RESULT1, 1);
  // The read-only mark is untouched.
  EXPECT_EQ(std::filesystem::status(host / (deep + name)).permissions() & std::filesystem::perms::owner_write,
            std::filesystem::perms::none);

  // One character shorter is accepted.
  const std::string shorter = std::string(room - 5, 'n') + ".bmp";
  rec.INIT("*", path, MZSTRING(shorter));
  run("save", {{5, enter()}, {8, enter()}}, {}, 30);
  EXPECT_EQ(rec.RESULT1, 0);
}

TEST_F(Accepting, ARebuildKeepsHistoryTopRowAndName) {
  folder("sub");
  for (int i = 0; i < 25; ++i) file("sub/f" + std::to_string(10 + i) + ".bmp");
  rec.INIT("*", root(), "");
  MZINTEGER backint = 0, viewy_before = -1, viewy_after = -1, reboot = 0;
  std::string name_after;
  bool rebuilt = false;
  // Into sub by the path field's typed folder, then far down, then a screen change.
  run("load", {}, [&](BrowseDialog& d, long long f) {
    if (f == 3) {
      d.WNDREC->PATH = inside("sub\\");
    } else if (f == 8) {
      d.WNDREC->FILENAME = "f30.bmp";
      d.FILEVIEWY = 8;
      viewy_before = d.FILEVIEWY;
      QREBOOT = -1;
      rebuilt = true;
    } else if (rebuilt && f == 12) {
      backint = d.BACKINT;
      viewy_after = d.FILEVIEWY;
      name_after = d.WNDREC->FILENAME.str();
      reboot = d.REBOOT;
      QEVENT = 999;
    }
  });
  EXPECT_EQ(reboot, 1);
  EXPECT_EQ(backint, 2);
  EXPECT_EQ(viewy_after, viewy_before);
  EXPECT_EQ(name_after, "f30.bmp");
}

TEST_F(TypeAhead, PrefixesWrapBeepsAndFoldersKeepTheName) {
  folder("beta");
  file("a1.bmp");
  file("b1.bmp");
  file("b2.bmp");
  file("Beta.jpg");
  rec.INIT("*", root(), "");
  // Listing: .., beta, a1.bmp, b1.bmp, b2.bmp, Beta.jpg
  struct Step {
    int frame;
    char c;
    MZINTEGER p2;
    std::string name;
  } steps[] = {
      {5, 'b', 1, ""},             // the folder beta: the name stays
      {100, 'b', 3, "b1.bmp"},     // a new search after the pause
      {103, '2', 4, "b2.bmp"},     // extends to "b2"
      {200, 'B', 5, "Beta.jpg"},   // a capital finds beta too
      {300, 'b', 1, "Beta.jpg"},   // wraps to the top
      {400, 'z', 1, "Beta.jpg"},   // no match: a beep, nothing moves
  };
  std::vector<std::pair<int, std::string>> events;
  for (const Step& s : steps) events.push_back({s.frame, typed(s.c)});
  std::vector<MZINTEGER> p2;
  std::vector<std::string> names;
  size_t next = 0;
  const int beeps_before = platform::null::beep_count();
  int beeps = 0;
  run("load", events, [&](BrowseDialog& d, long long f) {
    // A pause of two seconds on the virtual clock before each key that starts a new search.
    for (const Step& s : steps)
      if (f == s.frame - 1 && s.frame != 103) platform::null::set_time(platform::seconds() + 2.0);
    if (next < std::size(steps) && f >= steps[next].frame + 2) {
      p2.push_back(d.FILEP2);
      names.push_back(d.WNDREC->FILENAME.str());
      ++next;
    }
    beeps = platform::null::beep_count() - beeps_before;
  }, 410);
  ASSERT_EQ(p2.size(), std::size(steps));
  for (size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(p2[i], steps[i].p2) << "step " << i;
    EXPECT_EQ(names[i], steps[i].name) << "step " << i;
  }
  EXPECT_EQ(beeps, 1);
}

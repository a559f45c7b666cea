// The file list driven by the mouse: the row under the pointer, clicks and double clicks, the
// right-click menus, and the history of folders with Back and Forward.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "browser/browsedialog.h"
#include "browser/browsewnd.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/reg.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qmenu.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qprogress.h"
#include "quelso2/qstrlist.h"
#include "tests/browserui/browserui_fixture.h"

namespace {

class Rows : public BrowserUi {
 protected:
  // A picture the preview loads, so that loading it can be accepted.
  void picture(const std::string& relative) {
    TIMAGE img(8, 6);
    img.CLS(img.RGB(40, 90, 200));
    img.SAVEIMAGE(inside(relative));
  }
  // An accepted load hands the loaded picture to the caller, who frees it.
  void forget_picture() {
    delete rec.IMAGE1;
    rec.IMAGE1 = nullptr;
  }
};
using PopUps = Rows;
using History = Rows;

}  // namespace

TEST_F(Rows, ThePointerOutlinesOnlyTheNamedRowUnderIt) {
  folder("sub");
  file("a.bmp");
  // Listing: .., sub, a.bmp; rows 3 and on are empty.
  const Box b = box();
  struct Probe {
    int frame, x, y;
    MZINTEGER row;  // FILEP afterwards
  } probes[] = {
      {5, b.row_x(), b.row_y(2), 2},
      {10, b.row_x(), b.row_y(1), 1},
      {15, b.row_x(), b.row_y(4), -1},                       // an empty row
      {20, b.row_x(), b.row_y(2), 2},
      {25, int(b.files.L) - 40, b.row_y(2), -1},             // left of the list
      {30, int(b.files.R), b.row_y(2), -1},                  // the right edge is outside
  };
  std::vector<std::pair<int, std::string>> events;
  for (const Probe& p : probes)
    events.push_back({p.frame, "MouseMove x=" + std::to_string(p.x) + " y=" + std::to_string(p.y)});
  std::vector<MZINTEGER> rows;
  std::vector<bool> outlined;  // row 2's corner in the outline's colour
  std::vector<MZINTEGER> selected;
  run("load", events, [&](BrowseDialog& d, long long f) {
    for (const Probe& p : probes)
      if (f == p.frame + 3) {
        rows.push_back(d.FILEP);
        outlined.push_back(channels(b.files.L, b.files.T + 40) != std::vector<int>{255, 255, 255});
        selected.push_back(d.FILEP2);
      }
  }, 40);
  ASSERT_EQ(rows.size(), std::size(probes));
  for (size_t i = 0; i < std::size(probes); ++i) {
    EXPECT_EQ(rows[i], probes[i].row) << "probe " << i;
    EXPECT_EQ(outlined[i], probes[i].row == 2) << "probe " << i;
    EXPECT_EQ(selected[i], -1) << "pointing selects nothing";
  }
}

TEST_F(Rows, ClicksSelectOpenGoUpAndAccept) {
  folder("sub");
  picture("a.bmp");
  file("b.bmp", "not a picture");
  const Box b = box();
  const std::string parent = [&] {
    std::string p = root().str();
    p.pop_back();
    return p.substr(0, p.rfind('\\') + 1);
  }();
  // Listing: .., sub, a.bmp, b.bmp.
  struct Case {
    const char* what;
    int row;
    bool twice;
    std::string path, name;  // afterwards, while the dialog is open ("" for path: unchanged)
    MZINTEGER selected;
    bool accepted;
  } cases[] = {
      {"a folder clicked", 1, false, "", "", 1, false},
      {"a file clicked", 2, false, "", "a.bmp", 2, false},
      {"the parent entry clicked", 0, false, "", "", 0, false},
      {"a folder opened", 1, true, root().str() + "sub\\", "", -1, false},
      {"the parent entry opened", 0, true, parent, "", -1, false},
      {"a picture opened", 2, true, "", "a.bmp", 2, true},
      // A file whose preview gave no picture is refused, and the dialog stays.
      {"a broken picture opened", 3, true, "", "b.bmp", 3, false},
      {"an empty row clicked", 6, false, "", "", -1, false},
  };
  for (const Case& c : cases) {
    rec.INIT("*", root(), "");
    windows().clear();
    const auto events = c.twice ? twice(5, b.row_x(), b.row_y(c.row)) : left(5, b.row_x(), b.row_y(c.row));
    std::string path, name;
    MZINTEGER selected = -2;
    bool armed = false, looked = false;
    run("load", events, [&](BrowseDialog& d, long long f) {
      if (f >= 7 && !looked) looked = true, armed = d.COUNT2PREVBOOL && d.COUNT2PREV > 0.2;
      if (f >= 20) {
        path = d.WNDREC->PATH.str();
        name = d.WNDREC->FILENAME.str();
        selected = d.FILEP2;
      }
    }, 22);
    SCOPED_TRACE(c.what);
    if (c.accepted) {
      EXPECT_EQ(rec.RESULT1, 0);
      EXPECT_EQ(rec.FILENAME.str(), c.name);
      EXPECT_NE(rec.IMAGE1, nullptr);
      forget_picture();
      continue;
    }
    EXPECT_EQ(rec.RESULT1, 1);
    EXPECT_EQ(path, c.path.empty() ? root().str() : c.path);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(selected, c.selected);
    // A click on a file starts the delayed preview of 5/17 s.
    if (std::string(c.what) == "a file clicked") {
      EXPECT_TRUE(armed);
    }
    if (std::string(c.what) == "a broken picture opened") {
      ASSERT_FALSE(windows().empty());
      EXPECT_EQ(windows()[0].rfind("/hError. No File Was Loaded", 0), 0u);
    } else {
      EXPECT_TRUE(windows().empty()) << windows()[0];
    }
  }
}

TEST_F(Rows, AClickedFileIsPreviewedOnceTheDelayHasPassed) {
  picture("a.bmp");
  const Box b = box();
  std::string soon, later;
  run("load", left(5, b.row_x(), b.row_y(1)), [&](BrowseDialog& d, long long f) {
    if (f == 8) soon = d.PREVLAST.str();
    if (f >= 60) later = d.PREVLAST.str();
  }, 62);
  EXPECT_EQ(soon, "");
  EXPECT_EQ(later, root().str() + "a.bmp");
}

// A stitch file of real size (154,000 stitches, 462 KB) takes long enough to preview for the
// progress box to be drawn: it stands in the middle of the screen, outside the pane the preview
// draws in, with no clipping error; the pane gets its picture and keeps its clip, and the file list
// beside it is as it was under the box.
TEST_F(Rows, ALargeStitchFileIsPreviewedUnderItsProgressBox) {
  // A 91 x 101 block filled row by row: 10 stitches of 9 right, 1 down, 10 of 9 left, 1 down; the
  // next pass goes up the same way.
  constexpr int kStitches = 154'000, kRows = 100, kAcross = 10;
  std::string dst = "ST:" + std::to_string(kStitches) + "\r+X:90\r-X:0\r+Y:0\r-Y:" + std::to_string(kRows) + "\r";
  dst.resize(512, ' ');
  for (int n = 0, row = 0, pass = 0; n < kStitches; ++pass)
    for (int r = 0; r < kRows && n < kStitches; ++r, ++row) {
      const char across = row % 2 == 0 ? 0x04 : 0x08, step = pass % 2 == 0 ? 0x40 : char(0x80);
      for (int i = 0; i < kAcross && n < kStitches; ++i, ++n) dst += {across, 0, 0x03};
      if (n < kStitches) dst += {step, 0, 0x03}, ++n;
    }
  file("big.dst", dst);
  rec.INIT("dst", root(), "");
  const Box b = box();
  using Clip = std::array<MZINTEGER, 4>;
  Clip before{}, after{};
  uint32_t middle = 0, list_before = 0, list_after = 0;
  bool shown = false;
  MYTYPEOFRECT pane{};
  run("load", left(5, b.row_x(), b.row_y(1)), [&](BrowseDialog& d, long long) {
    const bool previewed = d.WNDREC->IMAGE1 != nullptr;
    Clip& c = previewed ? after : before;
    VIDEO123->GETCLIPREGION(c[0], c[1], c[2], c[3]);
    const WholeClipScope whole(VIDEO123);
    // Under the box's right part, in the file list.
    (previewed ? list_after : list_before) = VIDEO123->GETPIXEL(PROGRESSX + PROGRESSW - 10, PROGRESSY + 50);
    if (shown || !previewed) return;
    shown = true;
    pane = d.PREVIEWRECT;
    middle = VIDEO123->GETPIXEL((pane.L + pane.R) / 2, (pane.T + pane.B) / 2);
  }, 120);
  ASSERT_TRUE(shown);
  EXPECT_GT(PROGRESS2_R, 0) << "the progress box was drawn";
  EXPECT_TRUE(errors().empty()) << errors().front();
  EXPECT_TRUE(windows().empty()) << windows().front();
  EXPECT_EQ((std::array<int, 3>{red_of(middle), green_of(middle), blue_of(middle)}), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(after, before);
  EXPECT_GT(PROGRESSX + PROGRESSW - 10, b.files.L);
  EXPECT_EQ(list_after, list_before);
}

TEST_F(PopUps, EachKindOfRowOffersItsMenuWithTheNameShownAsItIs) {
  folder("a&b");
  file("photo@2x.jpg");
  file("x~y#z_1.bmp");
  // Listing: .., a&b, photo@2x.jpg, x~y#z_1.bmp.
  const Box b = box();
  const std::string at = std::string("photo@") + '\0' + "2x.jpg";
  struct Case {
    std::string mode;
    int row;
    std::string markup;  // "" no menu
    std::string first;   // the first item as the menu shows it
  } cases[] = {
      {"load", 0, "&Up One Folder Level/-/&Create a New Folder", "Up One Folder Level"},
      {"load", 1, "&Open Folder (a&&b)/&Rename Folder/&Delete Folder/-/&Create a New Folder", "Open Folder (a&b)"},
      {"load", 2, "&Open (" + at + ")/&Rename/&Delete/-/&Create a New Folder", "Open (photo@2x.jpg)"},
      // "#" has no literal form in a menu: it shows as "?", and takes no key of its own.
      {"load", 3, "&Open (x~~y?z_1.bmp)/&Rename/&Delete/-/&Create a New Folder", "Open (x~y?z_1.bmp)"},
      // Saving lists the bmp files only.
      {"save", 2, "&Overwrite (x~~y?z_1.bmp)/&Rename/&Delete/-/&Create a New Folder", "Overwrite (x~y?z_1.bmp)"},
      {"load", 7, "", ""},  // empty space below the entries
  };
  for (const Case& c : cases) {
    rec.INIT("*", root(), "");
    menu_texts().clear();
    menu_answers().push_back(0);
    run(c.mode, right(5, b.row_x(), b.row_y(c.row)), {}, 15);
    menu_answers().clear();
    SCOPED_TRACE(c.mode + " row " + std::to_string(c.row));
    if (c.markup.empty()) {
      EXPECT_TRUE(menu_texts().empty());
      continue;
    }
    ASSERT_EQ(menu_texts().size(), 1u);
    EXPECT_EQ(menu_texts()[0], c.markup);
    const MenuLayout m = menu_layout(menu_texts()[0]);
    ASSERT_EQ(m.items.size(), c.row == 0 ? 2u : 4u);
    EXPECT_EQ(m.items[0].left, c.first);
    EXPECT_EQ(m.items[0].code, 0) << "the name gives the item no result code of its own";
    EXPECT_EQ(m.items[0].keys, "&" + c.first.substr(0, 1));
  }
}

TEST_F(PopUps, TheOpenedMenuChoosesTheEntryUnderAnyName) {
  // The real menu, its first item chosen by its key: the names with markup characters still
  // open their file.
  for (const std::string name : {"photo@2x.bmp", "a&b_c.bmp", "x~y.bmp"}) {
    TempDir fresh;
    TIMAGE img(4, 4);
    img.SAVEIMAGE(MZSTRING(fresh.internal() + name));
    rec.INIT("*", MZSTRING(fresh.internal()), "");
    const Box b = box();
    QMENURESPONDERP = nullptr;
    run("load", join(right(5, b.row_x(), b.row_y(1)), std::vector<std::pair<int, std::string>>{{25, typed('o')}}), {},
        60);
    EXPECT_EQ(rec.RESULT1, 0) << name;
    EXPECT_EQ(rec.FILENAME.str(), name);
    forget_picture();
  }
}

TEST_F(PopUps, ItemsActOnTheEntryTheMenuWasOpenedOn) {
  struct Case {
    const char* what;
    int row;
    MZINTEGER item;
    std::vector<MZINTEGER> answers;
    std::string window;  // the first window shown, "" none
    std::string path;    // the folder afterwards ("" the same)
    std::string gone, made;
  } cases[] = {
      {"file: open", 3, 1, {}, "", "", "", ""},
      {"file: rename", 3, 2, {1}, "/hRename File", "", "c.bmp", "renamed.bmp"},
      {"file: delete", 3, 3, {1}, "/hDelete File", "", "c.bmp", ""},
      {"file: new folder", 3, 4, {1}, "/hCreate Folder...", "", "", "made"},
      {"folder: open", 1, 1, {}, "", "sub\\", "", ""},
      {"folder: rename", 1, 2, {1}, "/hRename Folder", "", "sub", "renamed"},
      {"folder: delete", 1, 3, {1}, "/hDelete Folder", "", "sub", ""},
      {"folder: new folder", 1, 4, {1}, "/hCreate Folder...", "", "", "made"},
      {"parent: up", 0, 1, {}, "", "..", "", ""},
      {"parent: new folder", 0, 2, {1}, "/hCreate Folder...", "", "", "made"},
      {"file: menu closed", 3, 0, {}, "", "", "", ""},
  };
  for (const Case& c : cases) {
    TempDir fresh;
    std::filesystem::create_directories(fresh.path() / "sub");
    fresh.write("b.bmp", "b");
    fresh.write("c.bmp", "c");
    // Listing: .., sub, b.bmp, c.bmp.
    {
      TIMAGE img(4, 4);
      img.SAVEIMAGE(MZSTRING(fresh.internal() + "c.bmp"));
    }
    rec.INIT("*", MZSTRING(fresh.internal()), "");
    const Box b = box();
    windows().clear();
    menu_texts().clear();
    menu_answers().push_back(c.item);
    static std::string typed;
    typed = std::string(c.what).rfind("file", 0) == 0 && c.item == 2 ? "renamed.bmp"
            : c.item == 2 && c.row == 1                              ? "renamed"
                                                                     : "made";
    static std::deque<MZINTEGER> answers;
    answers.assign(c.answers.begin(), c.answers.end());
    MESSAGERESPONDERP = [](const MZSTRING& text) -> MZINTEGER {
      windows().push_back(text.str());
      if (text.str().find("/e^") != std::string::npos) WEDIT[1] = MZSTRING(typed);
      if (answers.empty()) return 999;
      const MZINTEGER a = answers.front();
      answers.pop_front();
      return a;
    };
    std::string path;
    run("load", right(5, b.row_x(), b.row_y(c.row)), [&](BrowseDialog& d, long long f) {
      if (f >= 20) path = d.WNDREC->PATH.str();
    }, 22);
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == "file: open") {
      EXPECT_EQ(rec.RESULT1, 0);
      EXPECT_EQ(rec.FILENAME.str(), "c.bmp");
      forget_picture();
      continue;
    }
    EXPECT_EQ(rec.RESULT1, 1);
    if (c.window.empty()) {
      EXPECT_TRUE(windows().empty()) << windows()[0];
    } else {
      ASSERT_FALSE(windows().empty());
      EXPECT_EQ(windows()[0].rfind(c.window, 0), 0u) << windows()[0];
    }
    std::string expect_path = fresh.internal();
    if (c.path == "..") {
      expect_path.pop_back();
      expect_path = expect_path.substr(0, expect_path.rfind('\\') + 1);
    } else {
      expect_path += c.path;
    }
    EXPECT_EQ(path, expect_path);
    if (!c.gone.empty()) {
      EXPECT_FALSE(std::filesystem::exists(fresh.path() / c.gone));
    }
    if (!c.made.empty()) {
      EXPECT_TRUE(std::filesystem::exists(fresh.path() / c.made));
    }
    // What the menu was not opened on is untouched.
    EXPECT_TRUE(std::filesystem::exists(fresh.path() / "b.bmp"));
    if (c.row != 1) {
      EXPECT_TRUE(std::filesystem::is_directory(fresh.path() / "sub"));
    }
  }
}

TEST_F(History, BackAndForwardRetraceTheFoldersAndANewFolderDropsTheLaterOnes) {
  folder("A/B/C");
  folder("A/B/E");
  rec.INIT("*", inside("A\\"), "");
  const Box b = box();
  const int back_x = int(b.x) + 40, fwd_x = int(b.x) + 85, hy = int(b.y) + 45;
  const std::string A = root().str() + "A\\", B = A + "B\\", C = B + "C\\", E = B + "E\\";
  // Listing of A: .., B; of B: .., C, E.
  struct Step {
    std::vector<std::pair<int, std::string>> input;
    std::string path;
    MZINTEGER backint, entries;
    bool back, forward;  // the buttons offered
  } steps[] = {
      {twice(5, b.row_x(), b.row_y(1)), B, 2, 2, true, false},
      {twice(25, b.row_x(), b.row_y(1)), C, 3, 3, true, false},
      {left(45, back_x, hy), B, 2, 3, true, true},
      {left(65, back_x, hy), A, 1, 3, false, true},
      {left(85, back_x, hy), A, 1, 3, false, true},  // nothing before the first folder
      {left(105, fwd_x, hy), B, 2, 3, true, true},
      {twice(125, b.row_x(), b.row_y(2)), E, 3, 3, true, false},  // C is dropped
      {left(145, fwd_x, hy), E, 3, 3, true, false},
  };
  std::vector<std::pair<int, std::string>> events;
  for (const Step& s : steps) events.insert(events.end(), s.input.begin(), s.input.end());
  struct Seen {
    std::string path, tooltip;
    MZINTEGER backint = 0, entries = 0;
    bool back = false, forward = false;
  };
  std::vector<Seen> seen;
  run("load", events, [&](BrowseDialog& d, long long f) {
    if (seen.size() >= std::size(steps) || f < 20 * long(seen.size() + 1)) return;
    Seen s;
    s.path = d.WNDREC->PATH.str();
    s.backint = d.BACKINT;
    s.entries = d.BACKLIST->STRN;
    TBUTTON* bb = QBUTTONOF(15);
    s.back = bb != nullptr;
    if (bb) s.tooltip = bb->HELPTIP.str();
    s.forward = QBUTTONOF(16) != nullptr;
    seen.push_back(s);
  }, 170);
  ASSERT_EQ(seen.size(), std::size(steps));
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_EQ(seen[i].path, steps[i].path);
    EXPECT_EQ(seen[i].backint, steps[i].backint);
    EXPECT_EQ(seen[i].entries, steps[i].entries);
    EXPECT_EQ(seen[i].back, steps[i].back);
    EXPECT_EQ(seen[i].forward, steps[i].forward);
  }
  // Back names the folder it goes to.
  EXPECT_EQ(seen[2].tooltip, "Back to " + A);
  EXPECT_EQ(seen[1].tooltip, "Back to " + B);
}

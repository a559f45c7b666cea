/*
 * Tests how BrowseDialog turns a mode, a type key and a file name into filter entries, and what
 * the chosen entry then does to the saved name and the folder listing. BUILDFILETYPES has to run
 * first: it fills EXT and EXTT, sets EXTN and picks the starting type in EXTC. SETFILETYPE and
 * READLISTING work from those values, and FINDFILEATKEY searches the finished listing. The dialog
 * keeps its choice in the test's own TBROWSEWND, while the listed names are read back through AGET
 * and AGETN.
 */
#include <filesystem>

#include "browser/browsedialog.h"
#include "mz8suite/mz8timer.h"
#include "platform/null/null_controls.h"
#include "quelso2/afile.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/quelso2.h"
#include "tests/browser/browser_fixture.h"

namespace {

class FileTypes : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    rec.INIT("*", MZSTRING(home_.internal()), "");
    // The dialog works on this record through the pointer, so the tests can set fields before a
    // call and read the results from the same object.
    dlg.WNDREC = &rec;
  }
  void TearDown() override {
    // The listed names are kept outside the dialog and would otherwise stay for the next test.
    CLEARNAMES();
    BrowserTest::TearDown();
  }
  void build(const std::string& mode, const std::string& key, const std::string& name) {
    dlg.MODE = MZSTRING(mode);
    rec.EXTENSION = MZSTRING(key);
    rec.FILENAME = MZSTRING(name);
    dlg.BUILDFILETYPES();
  }
  std::string menu() const {
    std::string s;
    // The menu text is held in numbered pieces starting at 1; joined, it can be compared without
    // regard to where it was split.
    for (MZINTEGER i = 1; i <= dlg.MENUSTR.STRN; ++i) s += dlg.MENUSTR.GETSTR(i).str();
    return s;
  }
  // The listing as "name:kind" in order; the parent entry as "..".
  std::vector<std::string> listing() const {
    std::vector<std::string> v;
    for (MZINTEGER i = 1; i <= dlg.FILECOUNT; ++i) {
      std::string n = AGET(i).str();
      // The parent entry carries a leading NUL character; it is dropped so that the expected lists
      // can be plain text.
      if (!n.empty() && n[0] == '\0') n = n.substr(1);
      v.push_back(n + ":" + std::to_string(AGETN(i)));
    }
    return v;
  }

  TBROWSEWND rec;
  BrowseDialog dlg;
};

}  // namespace

TEST_F(FileTypes, TypeKeysByModeAndName) {
  struct Case {
    const char* mode;
    const char* key;
    const char* name;
    int entries;  // filter entries, All Files not counted
    // Counted from 1. In load mode EXTN + 1 stands for All Files, as in the a.qfx row, where one
    // entry gives 2. Save mode has no such entry, so a.QFX falls back to 1 there.
    MZINTEGER extc;
    const char* caption;
    const char* shown;
  } cases[] = {
      {"load", "*", "", 5, 1, "Load Image", "All Images(*.bmp,jpg,jpeg,jpe,jfif,jif,gif,pcx)"},
      {"save", "*", "photo.jpeg", 2, 1, "Save Image As ...", "JPG Compressed JPEG Image(*.jpg)"},
      {"save", "*", "picture.png", 2, 2, "Save Image As ...", "BMP Windows Bitmap File(*.bmp)"},
      {"save", "*", "untitled", 2, 2, "Save Image As ...", "BMP Windows Bitmap File(*.bmp)"},
      {"load", "qmvdesign", "", 1, 1, "Load Design", "Tapestry Designs(*.qmvd)"},
      {"save", "^", "", 1, 1, "Save Design As ...", "Image Designs(*.qmvi)"},
      {"load", "shape", "", 1, 1, "Load Shape", "Shapes(*.qmvs)"},
      {"save", "dst", "", 1, 1, "Save DST File As ...", "Tajima (embroidery machine format)(*.dst)"},
      {"load", "$", "a.qfx", 1, 2, "Load File", "All Files(*.*)"},
      {"load", "$", "a.qsp", 1, 1, "Load File", "Qarns Sprites Files(*.qsp)"},
      {"save", "$", "a.QFX", 1, 1, "Save File As ...", "Qarns Sprites Files(*.qsp)"},
      {"load", "clipbit", "", 1, 1, "Load Clipbit", "Tapestry Design Clipbits(*.qmvc)"},
      {"save", "#", "", 1, 1, "Save TTF As ...", "True Type Fonts(*.ttf)"},
      {"load", "txt;Text files", "", 1, 1, "Load File", "Text files(*.txt)"},
  };
  for (const auto& c : cases) {
    build(c.mode, c.key, c.name);
    const std::string what = std::string(c.mode) + " " + c.key + " " + c.name;
    EXPECT_EQ(dlg.EXTN, c.entries) << what;
    EXPECT_EQ(rec.EXTC, c.extc) << what;
    EXPECT_EQ(dlg.CAPTION().str(), c.caption) << what;
    EXPECT_EQ(dlg.EXTENSIONSHOWN.str(), c.shown) << what;
  }
  build("load", "*", "");
  EXPECT_EQ(menu(),
            "&1: All Images (*.bmp,jpg,jpeg,jpe,jfif,jif,gif,pcx)/&2: BMP Windows Bitmap Files (*.bmp)/&3: Compressed "
            "JPEG Images (*.jpg,jpeg,jpe,jfif,jif)/&4: GIF Images (*.gif)/&5: PCX Images (*.pcx)/&6: All Files (*.*)");
  build("save", "txt;Text files", "");
  EXPECT_EQ(menu(), "&1: Text files (*.txt)");
}

// A slash parts the entries and a semicolon parts the extensions from their caption. A separator
// in first position is taken as text: in "a;;x/b;/c" the captions are ";x" and "/c", and "a//b"
// yields the extension "/b".
TEST_F(FileTypes, CustomFilterLists) {
  struct Case {
    const char* key;
    std::vector<std::pair<std::string, std::string>> entries;
  } cases[] = {
      {"bmp;Bitmaps/jpg,jpeg;JPEG pictures", {{"bmp", "Bitmaps"}, {"jpg,jpeg", "JPEG pictures"}}},
      {"a//b", {{"a", ""}, {"/b", ""}}},
      {"a;;x/b;/c", {{"a", ";x"}, {"b", "/c"}}},
      {"plain", {{"plain", ""}}},
  };
  for (const auto& c : cases) {
    build("save", c.key, "");
    ASSERT_EQ(dlg.EXTN, int(c.entries.size())) << c.key;
    for (size_t i = 0; i < c.entries.size(); ++i) {
      // Both arrays are filled from index 1.
      EXPECT_EQ(dlg.EXT[i + 1].str(), c.entries[i].first) << c.key;
      EXPECT_EQ(dlg.EXTT[i + 1].str(), c.entries[i].second) << c.key;
    }
  }
  // A key that spells about 128 entries keeps the first 50 (49 and All Files in load mode).
  std::string many;
  for (int i = 0; i < 127; ++i) many += "x/";
  build("save", many, "");
  EXPECT_EQ(dlg.EXTN, 50);
  // All Files takes the last of the 50 places, so in load mode one custom entry fewer fits.
  build("load", many, "");
  EXPECT_EQ(dlg.EXTN, 49);
  EXPECT_EQ(dlg.EXTT[50].str(), "All Files");
}

// In save mode a new type replaces the extension of the name, or adds one where there is none,
// using the first extension of the entry: "jpg,jpeg" turns pic into pic.jpg. A "*" entry has no
// extension to give and leaves the name as it is, and so does load mode.
TEST_F(FileTypes, ChoosingATypeRenamesTheSavedFile) {
  build("save", "*", "photo.jpeg");
  dlg.SETFILETYPE(2);
  EXPECT_EQ(rec.FILENAME, "photo.bmp");
  EXPECT_EQ(rec.EXTC, 2);
  dlg.SETFILETYPE(1);
  EXPECT_EQ(rec.FILENAME, "photo.jpg");
  build("save", "bmp;B/jpg,jpeg;J/*;Any", "pic");
  dlg.SETFILETYPE(2);
  EXPECT_EQ(rec.FILENAME, "pic.jpg");
  dlg.SETFILETYPE(3);
  EXPECT_EQ(rec.FILENAME, "pic.jpg");
  build("load", "*", "photo.jpeg");
  dlg.SETFILETYPE(6);
  EXPECT_EQ(rec.FILENAME, "photo.jpeg");
  EXPECT_TRUE(dlg.all_files());
}

// The expected order is the parent, then the folders, then the files, sorted without regard to
// case, so alpha comes before Zeta. The filter ignores case too, yet names keep the spelling they
// have on disk.
TEST_F(FileTypes, ListingFollowsTheFilter) {
  for (const char* f : {"a.BMP", "b.jpg", "c.txt", "x.qmvd", "y.qsp", "s.DST"}) write(f, {1});
  std::filesystem::create_directories(host("Zeta"));
  std::filesystem::create_directories(host("alpha"));
  struct Case {
    const char* mode;
    const char* key;
    MZINTEGER extc;
    std::vector<std::string> want;
  } cases[] = {
      {"load", "*", 2, {"..:150", "alpha:150", "Zeta:150", "a.BMP:140"}},
      {"load", "*", 1, {"..:150", "alpha:150", "Zeta:150", "a.BMP:140", "b.jpg:141"}},
      {"save", "*", 1, {"..:150", "alpha:150", "Zeta:150", "b.jpg:141"}},
      {"load", "*", 6,
       {"..:150", "alpha:150", "Zeta:150", "a.BMP:140", "b.jpg:141", "c.txt:152", "s.DST:153", "x.qmvd:148",
        "y.qsp:149"}},
      {"load", "$", 1, {"..:150", "alpha:150", "Zeta:150", "y.qsp:149"}},
      {"load", "dst", 1, {"..:150", "alpha:150", "Zeta:150", "s.DST:153"}},
      {"load", "txt;Text files", 1, {"..:150", "alpha:150", "Zeta:150"}},
  };
  for (const auto& c : cases) {
    build(c.mode, c.key, "");
    // Set after build, because BUILDFILETYPES chooses a type itself and would overwrite it.
    rec.EXTC = c.extc;
    dlg.READLISTING();
    EXPECT_EQ(listing(), c.want) << c.mode << " " << c.key << " " << c.extc;
    // The parent entry is counted among the folders: two real ones and "..".
    EXPECT_EQ(dlg.FOLDERCOUNT, 3);
    EXPECT_EQ(dlg.FOLDERUPCOUNT, 1);
  }
  // The root has no parent, so its first entry must not start with the NUL mark. The count is
  // asserted first because AGET(1) needs an entry to read.
  rec.PATH = "\\";
  dlg.READLISTING();
  EXPECT_EQ(dlg.FOLDERUPCOUNT, 0);
  ASSERT_GT(dlg.FILECOUNT, 0);
  EXPECT_NE(AGET(1)[0], '\0');
}

TEST_F(FileTypes, TypeAheadOnTheVirtualClock) {
  for (const char* f : {"a1.txt", "b1.txt", "b2.txt", "beta.jpg", "bb.txt"}) write(f, {1});
  std::filesystem::create_directories(host("bdir"));
  build("load", "*", "");
  // One past the last filter entry is All Files, so the text files are listed as well.
  rec.EXTC = dlg.EXTN + 1;
  dlg.READLISTING();
  // .., bdir, a1.txt, b1.txt, b2.txt, bb.txt, beta.jpg
  ASSERT_EQ(dlg.FILECOUNT, 7);
  // KEYTIMER is global and will point at a local timer, so the old pointer must be put back before
  // the test returns. Checks after this point are EXPECT, not ASSERT, since a failed ASSERT would
  // leave without restoring it.
  TTIMER* saved = KEYTIMER;
  TTIMER timer;
  timer.START();
  KEYTIMER = &timer;
  double now = 1000;
  // Moves the clock on before each key. A pause of 5 seconds starts a new search; one of 0.5 adds
  // the letter to the prefix typed so far.
  auto type = [&](char c, double pause) {
    now += pause;
    platform::null::set_time(now);
    return dlg.FINDFILEATKEY(uint8_t(c));
  };
  // FILEP2 counts from 0, unlike AGET: b1.txt is the fourth entry.
  dlg.FILEP2 = 3;  // b1.txt
  rec.FILENAME = "b1.txt";
  // A new search begins after the selection, so b moves from b1.txt to b2.txt instead of finding
  // the same file again.
  EXPECT_EQ(type('b', 5), 1);
  EXPECT_EQ(rec.FILENAME, "b2.txt");
  EXPECT_EQ(type('B', 5), 1);
  EXPECT_EQ(rec.FILENAME, "bb.txt");
  EXPECT_EQ(type('b', 0.5), 1) << "an extended prefix tests the selection first";
  EXPECT_EQ(rec.FILENAME, "bb.txt");
  EXPECT_EQ(type('x', 0.5), 0) << "bbx matches nothing";
  EXPECT_EQ(rec.FILENAME, "bb.txt");
  const int beeps = platform::null::beep_count();
  EXPECT_GT(beeps, 0);
  // Typing on into the selected name keeps it.
  EXPECT_EQ(type('b', 5), 1);
  EXPECT_EQ(type('e', 0.5), 1);
  EXPECT_EQ(type('t', 0.5), 1);
  EXPECT_EQ(rec.FILENAME, "beta.jpg");
  // A new search wraps past the end to the folder, which leaves the name alone.
  EXPECT_EQ(type('b', 5), 1);
  EXPECT_EQ(dlg.FILEP2, 1);
  EXPECT_EQ(rec.FILENAME, "beta.jpg");
  EXPECT_TRUE(dlg.COUNT2PREVBOOL);
  EXPECT_EQ(type('.', 5), 0) << "the parent entry is never matched";
  dlg.FILECOUNT = 0;
  EXPECT_EQ(type('a', 5), 0);
  // The two failed searches, on "." and in the empty list, beep once each; the successful ones in
  // between must not.
  EXPECT_EQ(platform::null::beep_count(), beeps + 2);
  KEYTIMER = saved;
}

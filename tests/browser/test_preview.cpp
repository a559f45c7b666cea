/*
 * Drives the preview pane of BrowseDialog from file to screen: files are written to a temporary
 * folder, SHOWPREVIEW loads and draws them, and the tests read back pixels from VIDEO123 and the
 * logged pane texts. Pane 1 shows IMAGE1 in PREVIEWRECT and pane 2 shows IMAGE2 in PREVIEWRECT2.
 * PREVLAST holds the path of the file shown, so a test that needs the same file read again has to
 * call CLEARPREVIEW first. The text log grows until it is cleared, which is why many tests empty
 * it right before the call they examine. The last tests cover the type words and the messages
 * about size limits.
 */
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "browser/designlimits.h"
#include "browser/dstpreview.h"
#include "browser/previewpane.h"
#include "mz8suite/mz8crash.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/qbuttons.h"
#include "tests/browser/browser_fixture.h"

namespace {

class PreviewPane : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    rec.INIT("*", MZSTRING(home_.internal()), "");
    dlg.WNDREC = &rec;
    dlg.PREVIEWRECT = make_rect(20, 60, 316, 349);  // 296 x 289, fit box 286 x 279
    dlg.PREVIEWRECT2 = make_rect(20, 370, 316, 460);
    dlg.PREVIEWBACKCOLOR = DESKTOPCOLOR;
    // The log is shared by all the tests, so lines from an earlier one must go before anything is
    // compared.
    pane_text_log().clear();
  }
  void TearDown() override {
    // The record's pictures are freed here, so a test that puts its own picture into rec must
    // create it with new and must not delete it. Deleting a null pointer does nothing.
    delete rec.IMAGE1;
    delete rec.IMAGE2;
    BrowserTest::TearDown();
  }

  // A BMP picture of w x h in one colour, written as NAME.
  void picture(const std::string& name, MZINTEGER w, MZINTEGER h, std::array<uint8_t, 3> c) {
    TIMAGE img(w, h);
    img.CLS(img.RGB(c[0], c[1], c[2]));
    img.SAVEIMAGE(internal(name));
  }
  void show(const std::string& key, const std::string& name) {
    rec.EXTENSION = MZSTRING(key);
    rec.FILENAME = MZSTRING(name);
    // Shows the file in pane 1. If PREVLAST already names this path, the picture on hand is kept
    // and the file is not read.
    dlg.SHOWPREVIEW(1);
  }
  std::array<int, 3> screen(MZINTEGER x, MZINTEGER y) const { return rgb_at(VIDEO123, x, y); }
  // The texts written, in order.
  static std::vector<std::string> texts() {
    std::vector<std::string> v;
    for (const auto& t : pane_text_log()) v.push_back(t.text);
    return v;
  }
  // Searches from the end because one spot can be written more than once. The pointer leads into
  // the log, so it must be used before the log is cleared.
  static const PaneText* text_at(MZINTEGER x, MZINTEGER y) {
    // The last text written there.
    const auto& log = pane_text_log();
    for (auto it = log.rbegin(); it != log.rend(); ++it)
      if (it->x == x && it->y == y) return &*it;
    return nullptr;
  }

  TBROWSEWND rec;
  BrowseDialog dlg;
  // The pane's background as it reads on the screen while PREVIEWBACKCOLOR is DESKTOPCOLOR.
  const std::array<int, 3> back{230, 230, 220};
};

MZINTEGER g_wx, g_wy;
std::vector<std::string> g_texts;
// Takes the place of the message window: it keeps the position and the five texts for the test and
// returns 1 at once, so nothing waits for a user.
MZINTEGER capture_window(MZINTEGER WX, MZINTEGER WY, const MZSTRING& A, const MZSTRING& B, const MZSTRING& C,
                         const MZSTRING& D, const MZSTRING& E) {
  g_wx = WX;
  g_wy = WY;
  g_texts = {A.str(), B.str(), C.str(), D.str(), E.str()};
  return 1;
}

}  // namespace

TEST_F(PreviewPane, PicturesAreFittedCentredAndCaptioned) {
  struct Case {
    // The picture is scaled by the smaller of 286 / w and 279 / h, up as well as down: 572 x 400
    // is halved to 286 x 200, and 143 x 50 is doubled to 286 x 100. For 1 x 500 the width would
    // come to 0.558, so a side is kept at 1 or more.
    MZINTEGER w, h, nw, nh;
  } cases[] = {{572, 400, 286, 200}, {143, 50, 286, 100}, {100, 558, 50, 279}, {1, 500, 1, 279}, {900, 1, 286, 1}};
  const MYTYPEOFRECT& r = dlg.PREVIEWRECT;
  for (const auto& c : cases) {
    const std::string name = "photo" + std::to_string(c.w) + ".bmp";
    picture(name, c.w, c.h, {200, 10, 10});
    pane_text_log().clear();
    show("*", name);
    ASSERT_NE(rec.IMAGE1, nullptr);
    EXPECT_EQ(rec.IMAGE1->MYWIDTH, c.w) << "the loaded picture itself is kept";
    // The halves are integer divisions and must be taken in this order to hit the exact pixel. For
    // 286 x 200 the pane's centre is (168, 204), which puts the corner at (25, 104).
    const MZINTEGER x0 = (r.L + r.R) / 2 - c.nw / 2, y0 = (r.T + r.B) / 2 - c.nh / 2;
    EXPECT_EQ(screen(x0, y0), (std::array<int, 3>{200, 10, 10})) << c.w;
    EXPECT_EQ(screen(x0 + c.nw - 1, y0 + c.nh - 1), (std::array<int, 3>{200, 10, 10})) << c.w;
    // One pixel outside the left, right and bottom edges must still be background, so a picture
    // drawn one pixel too large or out of place is noticed.
    EXPECT_EQ(screen(x0 - 1, y0 + 1), back) << c.w;
    EXPECT_EQ(screen(x0 + c.nw, y0 + c.nh - 1), back) << c.w;
    EXPECT_EQ(screen(x0 + 1, y0 + c.nh), back) << c.w;
    const PaneText* cap = text_at((r.L + r.R) / 2 - 30, r.T - 14);
    ASSERT_NE(cap, nullptr);
    // The caption gives the size of the file's picture, not the scaled size.
    EXPECT_EQ(cap->text, "BMP " + std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(dlg.PREVLAST, internal(name));
  }
  // The example pane: 572 x 400 lands 5 right of L and 44 below T.
  EXPECT_EQ((r.L + r.R) / 2 - 286 / 2, r.L + 5);
  EXPECT_EQ((r.T + r.B) / 2 - 200 / 2, r.T + 44);
}

// The image size is 640 x 480 and the design size 7 x 9, so the numbers show which pair a caption
// used. Picture files take the first pair, design files the second, and fonts have a fixed text.
// An extension that is not known to the table gives an empty caption, and case does not matter.
TEST_F(PreviewPane, CaptionTable) {
  struct Case {
    const char* name;
    const char* caption;
  } cases[] = {{"a.jpg", "JPEG 640x480"}, {"a.JPEG", "JPEG 640x480"}, {"a.jpe", "JPEG 640x480"},
               {"a.jfif", "JPEG 640x480"}, {"a.Jif", "JPEG 640x480"}, {"a.gif", "GIF 640x480"},
               {"a.bmp", "BMP 640x480"},   {"a.pcx", "PCX 640x480"},  {"a.ttf", "True Type Font"},
               {"a.qft", "Stitched Font"}, {"a.qmvc", "7x9"},         {"a.QMVL", "7x9"},
               {"a.qmvd", "7x9"},          {"a.qmvi", "7x9"},         {"a.bmq", ""},
               {"a.qtg", ""},              {"a", ""},                 {"a.qmvs", ""}};
  for (const auto& c : cases) EXPECT_EQ(preview_caption(c.name, 640, 480, 7, 9).str(), c.caption) << c.name;
}

TEST_F(PreviewPane, LoadFailuresShowTheirTexts) {
  write("notes.txt", {'h', 'i'});
  // The signature is right but the header breaks off, so the extension is accepted and the failure
  // comes from reading the picture.
  write("broken.bmp", {'B', 'M', 1, 2, 3});
  const MZINTEGER x = dlg.PREVIEWRECT.L + 10, t = dlg.PREVIEWRECT.T;
  show("*", "notes.txt");
  EXPECT_EQ(rec.IMAGE1, nullptr);
  ASSERT_NE(text_at(x, t + 15), nullptr);
  EXPECT_EQ(text_at(x, t + 15)->text, "Unsupported File Extension");
  EXPECT_EQ(text_at(x, t + 35)->text, ".txt");
  pane_text_log().clear();
  show("*", "broken.bmp");
  EXPECT_EQ(rec.IMAGE1, nullptr);
  ASSERT_NE(text_at(x, t + 15), nullptr);
  EXPECT_EQ(text_at(x, t + 15)->text, "Error Loading Image");
  ASSERT_NE(text_at(x, t + 35), nullptr);
  // The wording of the reason is left open; the pane only has to give one.
  EXPECT_FALSE(text_at(x, t + 35)->text.empty());
  // No file name, or a file that is not there: the pane is cleared and nothing is loaded.
  pane_text_log().clear();
  show("*", "absent.bmp");
  EXPECT_TRUE(texts().empty());
  EXPECT_EQ(dlg.PREVLAST, "");
}

// In a folder of 248 characters a longer name does not fit a path: cut, "pic.bmp_____.bmp" would
// name "pic.bmp". The pane shows nothing, as for a missing file, and the DST reader reads nothing.
TEST_F(PreviewPane, ANameThatDoesNotFitNeverPreviewsAnother) {
  std::string relative;
  // Adds folder names until the whole path has 248 characters, each step using n letters and one
  // backslash. With 120 left it adds 50 + 1, then 68 + 1. Switching at 101 keeps the last step
  // from being left with too little for a name.
  for (size_t rem = 248 - home_.internal().size(); rem > 0;) {
    const size_t n = rem > 101 ? 50 : rem - 1;
    relative += std::string(n, 'd') + "\\";
    rem -= n + 1;
  }
  std::string host_relative = relative;
  std::replace(host_relative.begin(), host_relative.end(), '\\', '/');
  rec.PATH = MZSTRING(home_.internal() + relative);
  // The tests need this exact length: 248 and the 7 characters of pic.bmp make 255, while the
  // longer name makes 264, and cut back to 255 it would read pic.bmp again.
  ASSERT_EQ(rec.PATH.size(), 248u);
  write(host_relative + "pic.dst", dst_file({"ST: 1", "+X: 5", "-X: 5", "+Y: 5", "-Y: 5"}, {{0x01, 0, 0x03}}));
  picture(relative + "pic.bmp", 30, 30, {200, 10, 10});
  for (const char* shown : {"pic.bmp", "pic.dst"}) {
    const bool dst = std::string(shown) == "pic.dst";
    // The short name goes first, so its picture is on the screen and in IMAGE1 when the longer one
    // is chosen; a pane that was not cleared would show up below.
    show(dst ? "dst" : "*", shown);
    ASSERT_NE(rec.IMAGE1, nullptr) << shown << ": the short name is previewed";
    const std::string longer = std::string(shown) + "_____" + (dst ? ".dst" : ".bmp");
    // The longer file does exist, so an empty pane comes from the length of its path and not from
    // a missing file.
    write(host_relative + longer, {'x'});
    pane_text_log().clear();
    show(dst ? "dst" : "*", longer);
    EXPECT_EQ(dlg.PREVLAST, "") << longer;
    EXPECT_TRUE(texts().empty()) << longer;
    const MYTYPEOFRECT& r = dlg.PREVIEWRECT;
    EXPECT_EQ(screen((r.L + r.R) / 2, (r.T + r.B) / 2), back) << longer << ": the pane shows nothing";
    // Calls the DST reader without the dialog, since it builds the path from DSTWND itself and has
    // to refuse the long name on its own.
    DSTWND.PATH = rec.PATH;
    DSTWND.FILENAME = MZSTRING(longer);
    TIMAGE* img = nullptr;
    EXPECT_EQ(LOADDSTPREVIEW(img), -1) << longer;
    EXPECT_EQ(img, nullptr) << longer;
    delete img;
  }
}

// The pane previews a listed entry as listed. A name that cannot be spelled as its file (two
// names shown alike through stand-ins, a "\\" in a host name) says so and reaches no file; an
// entry whose folder another program renamed away shows nothing, as a missing file does, and
// never its case twin.
TEST_F(PreviewPane, AListedNameIsPreviewedAsListedOrNotAtAll) {
  using Rgb = std::array<uint8_t, 3>;
  // The file behind the chosen entry gets the first colour and the one that must not be reached
  // gets the second, so a picture on the screen tells which file was read.
  const Rgb mine{200, 10, 10}, other{10, 10, 200};
  struct Case {
    std::string key;
    std::string listed, other;  // host names below the folder: the entry chosen, the file it must not reach
    std::string folder;         // the folder browsed (internal, below the temporary folder)
    std::string name;           // the entry as listed
    std::string goes;           // renamed away after the listing, "" nothing
    bool shown;                 // the entry's own picture is previewed
    bool not_usable;            // else the pane shows nothing
  } cases[] = {
      {"*", "\u5199\u771f.bmp", "\u65e5\u672c.bmp", "", "??.bmp", "", false, true},
      {"*", "a\\b.bmp", "a/b.bmp", "", "a\\b.bmp", "", false, true},
      {"dst", "a\\b.dst", "a/b.dst", "", "a\\b.dst", "", false, true},
      {"*", "Pics/photo.bmp", "PICS/photo.bmp", "Pics\\", "photo.bmp", "Pics", false, false},
      {"dst", "Pics/photo.dst", "PICS/photo.dst", "Pics\\", "photo.dst", "Pics", false, false},
      {"*", "Pics/photo.bmp", "PICS/photo.bmp", "Pics\\", "photo.bmp", "", true, false},
  };
  const MYTYPEOFRECT& r = dlg.PREVIEWRECT;
  const MZINTEGER x = r.L + 10;
  for (const Case& c : cases) {
    const std::string what = c.key + " " + c.listed + (c.goes.empty() ? "" : ", " + c.goes + " gone");
    // A new folder for each case, so that files left from one case cannot appear in the listing of
    // the next.
    TempDir fresh;
    for (const auto& [name, colour] : {std::pair{c.listed, mine}, std::pair{c.other, other}}) {
      const std::filesystem::path to = fresh.path() / name;
      std::filesystem::create_directories(to.parent_path());
      if (c.key == "dst") {
        // A DST file holds no such colour, so the two files differ in their extents instead: 50
        // gives a side of 101 and 20 a side of 41.
        const MZINTEGER side = colour == mine ? 50 : 20;
        const std::string s = std::to_string(side);
        write("made.dst", dst_file({"ST: 1", "+X: " + s, "-X: " + s, "+Y: " + s, "-Y: " + s}, {{0x01, 0, 0x03}}));
        // The file is made under a plain name and then moved with the host's own path functions,
        // because the final name may be one that the program's paths cannot express.
        std::filesystem::rename(host("made.dst"), to);
      } else {
        picture("made.bmp", 30, 30, colour);
        std::filesystem::rename(host("made.bmp"), to);
      }
    }
    delete rec.IMAGE1;
    rec.INIT(MZSTRING(c.key), MZSTRING(fresh.internal() + c.folder), "");
    rec.EXTC = 1;  // all files
    dlg.READLISTING();
    // The folder has to go after the listing was read, so the entry is still on offer while its
    // file is out of reach. PICS stays behind, and a lookup that ignores case would end up there.
    if (!c.goes.empty()) std::filesystem::rename(fresh.path() / c.goes, fresh.path() / "Gone");
    // Without this the dialog could take the path for the file already shown and skip the load.
    dlg.CLEARPREVIEW(1);
    pane_text_log().clear();
    show(c.key, c.name);
    if (c.shown) {
      ASSERT_NE(rec.IMAGE1, nullptr) << what;
      EXPECT_EQ(screen((r.L + r.R) / 2, (r.T + r.B) / 2), (std::array<int, 3>{mine[0], mine[1], mine[2]})) << what;
      continue;
    }
    EXPECT_EQ(rec.IMAGE1, nullptr) << what;
    if (c.not_usable) {
      EXPECT_EQ(texts(), (std::vector<std::string>{"Error. Name Not Usable", "The name", c.name,
                                                   "holds characters that this program cannot spell.",
                                                   "Please rename it with another program."}))
          << what;
      // The lines start 15 below the top of the pane and follow each other at steps of 15.
      for (size_t i = 0; i < texts().size(); ++i) {
        const PaneText* line = text_at(x, r.T + 15 + 15 * MZINTEGER(i));
        EXPECT_TRUE(line && line->text == texts()[i]) << what << ": line " << i << " in its place";
      }
    } else {
      EXPECT_TRUE(texts().empty()) << what << ": " << (texts().empty() ? "" : texts()[0]);
      EXPECT_EQ(screen((r.L + r.R) / 2, (r.T + r.B) / 2), back) << what;
    }
    // Nothing counts as shown after a refusal, so choosing the entry again makes a fresh attempt.
    EXPECT_EQ(dlg.PREVLAST, "") << what;
  }
}

// The file is replaced by a larger picture between the two calls, yet pointer and width stay the
// same because PREVLAST still names the path. A file changed on disk is therefore seen only after
// CLEARPREVIEW.
TEST_F(PreviewPane, TheFileShownIsNotLoadedTwice) {
  picture("p.bmp", 30, 30, {1, 2, 3});
  show("*", "p.bmp");
  TIMAGE* first = rec.IMAGE1;
  ASSERT_NE(first, nullptr);
  picture("p.bmp", 40, 40, {9, 9, 9});
  show("*", "p.bmp");
  EXPECT_EQ(rec.IMAGE1, first);
  EXPECT_EQ(rec.IMAGE1->MYWIDTH, 30);
  dlg.CLEARPREVIEW(1);
  show("*", "p.bmp");
  EXPECT_EQ(rec.IMAGE1->MYWIDTH, 40);
}

TEST_F(PreviewPane, TransparentPartsShowThePaneBackground) {
  // A type key that loads nothing shows what IMAGE1 holds, with the caption of the file's extension.
  write("font.ttf", {0});
  // The size equals the fit box, so the picture is drawn without scaling and its pixel (0, 0)
  // lands 5 right of and 5 below the pane's corner.
  auto* img = new TIMAGE(286, 279);
  const TCOLOUR key = img->RGB(0, 255, 0);
  img->CLS(key);
  // Columns 0 to 142 become red and the rest keeps the transparent colour. The two checks below
  // look at column 10 and column 200, one in each half.
  img->BAR(0, 0, 142, 278, img->RGB(255, 0, 0));
  img->TRANSPARENT = key;
  img->SETFLAG(IMAGE_TRANSPARENT, true);
  rec.IMAGE1 = img;
  // The background is changed before the pane is cleared and to a colour the picture does not
  // contain, so seeing it proves that the pane shows through.
  dlg.PREVIEWBACKCOLOR = VIDEO123->RGB(10, 20, 30);
  dlg.CLEARPREVIEW(1);
  show("$", "font.ttf");
  const MZINTEGER x0 = dlg.PREVIEWRECT.L + 5, y0 = dlg.PREVIEWRECT.T + 5;
  EXPECT_EQ(screen(x0 + 10, y0 + 10), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(screen(x0 + 200, y0 + 10), (std::array<int, 3>{10, 20, 30}));
  // The picture must still be the test's own: drawing it may not replace it with a scaled copy.
  EXPECT_EQ(rec.IMAGE1, img);
  ASSERT_FALSE(texts().empty());
  EXPECT_EQ(texts().back(), "True Type Font");
}

TEST_F(PreviewPane, ImageWithoutPixelsShowsWhy) {
  write("e.bmp", {0});
  // The "$" key loads nothing for this file, so the picture without width set here reaches the
  // drawing step, which must report it and not divide by its size.
  rec.IMAGE1 = new TIMAGE(0, 5);
  show("$", "e.bmp");
  EXPECT_EQ(texts(), (std::vector<std::string>{"Error Displaying Preview:", "Width or Height=0"}));
}

TEST_F(PreviewPane, SaveModeReportsAMissingImageOncePerLayout) {
  dlg.SHOWPREVIEW(2);
  // The second call must stay silent: PREVDRAWN[2] records that this pane has been dealt with, so
  // the error is logged once and not at every redraw.
  dlg.SHOWPREVIEW(2);
  EXPECT_EQ(runtime_error_log(), (std::vector<std::string>{"centerPreview -> no image to show"}));
  // Clearing the flag makes the pane draw again. The log still holds one line afterwards, because
  // this time there is an image.
  dlg.PREVDRAWN[2] = false;  // a new layout
  rec.IMAGE2 = new TIMAGE(10, 10);
  rec.IMAGE2->CLS(rec.IMAGE2->RGB(5, 6, 7));
  dlg.SHOWPREVIEW(2);
  EXPECT_EQ(runtime_error_log().size(), 1u);
  // The centre of PREVIEWRECT2, which shows that pane 2 draws IMAGE2 in its own rectangle.
  EXPECT_EQ(screen((20 + 316) / 2, (370 + 460) / 2), (std::array<int, 3>{5, 6, 7}));
}

TEST_F(PreviewPane, DstFilesAreReadThroughTheDialogsRecord) {
  const MYTYPEOFRECT& r = dlg.PREVIEWRECT;
  write("square.dst", dst_file({"ST: 1", "+X: 50", "-X: 50", "+Y: 50", "-Y: 50"}, {{0x01, 0, 0x03}}));
  show("dst", "square.dst");
  ASSERT_NE(rec.IMAGE1, nullptr);
  // The dialog copies its path and name into DSTWND, the record from which LOADDSTPREVIEW takes
  // the file.
  EXPECT_EQ(DSTWND.FILENAME, "square.dst");
  EXPECT_EQ(DSTWND.PATH, rec.PATH);
  // The picture covers the button's place: the button is made after the last drawing.
  ASSERT_NE(QBUTTONOF(PALETTE_PROFILE_EVENT), nullptr);
  EXPECT_EQ(QBUTTONOF(PALETTE_PROFILE_EVENT)->TXT, "Create Palette Profile");
  EXPECT_EQ(screen(r.R - 166, r.T + 30), (std::array<int, 3>{220, 220, 220}));  // the button face
  EXPECT_EQ(BUTTONFONT, 1);
  dlg.CLEARPREVIEW(1);
  // The button belongs to the preview and goes away with it, so it cannot act on a picture that is
  // no longer shown.
  EXPECT_EQ(QBUTTONOF(PALETTE_PROFILE_EVENT), nullptr);

  // A file that cannot be read: the error line with -1, and the button all the same.
  std::filesystem::create_directories(host("folder.dst"));
  pane_text_log().clear();
  show("dst", "folder.dst");
  EXPECT_EQ(rec.IMAGE1, nullptr);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Loading DST File ...", "Error #-1 Loading DST File",
                                               "The file may be corrupt"}));
  EXPECT_NE(QBUTTONOF(PALETTE_PROFILE_EVENT), nullptr);
}

TEST_F(PreviewPane, DesignFilesShowTheirPictureOrTheirError) {
  // Both names are worked into the message for files from a newer program version, so they must be
  // set before that case runs.
  PROGRAMNAME = "Maker";
  WEBSITENAME = "https://example.org";
  DesignRecord d;
  d.TW = 7;
  d.TH = 3;
  d.cell.colours = {LayerRecord::Colour{2, 0, 0, 0, 1}};
  write("ok.qmvd", design_file(d).bytes);
  show("qmvdesign", "ok.qmvd");
  ASSERT_NE(rec.IMAGE1, nullptr);
  // The dialog takes the design's size over from the file, and the caption is made from it rather
  // than from the picture's size.
  EXPECT_EQ(dlg.TW, 7);
  EXPECT_EQ(dlg.TH, 3);
  EXPECT_EQ(texts().front(), "Loading Design ...");
  EXPECT_EQ(texts().back(), "7x3");

  DesignRecord newer = d;
  newer.title = std::string("Maker") + DESIGN_MARKER;
  newer.version = "9.1";
  newer.version_index = 3;
  // Each broken file starts as a good one and has a single field overwritten at the offset that
  // at() returns for its name. The error number therefore belongs to that field alone.
  FieldWriter colours = design_file(d);
  // Read low byte first, 0x40 and 0x1F are 0x1F40, a count of 8000 colours.
  colours.bytes[colours.at("count")] = 0x40;
  colours.bytes[colours.at("count") + 1] = 0x1F;
  FieldWriter bad_index = design_file(d);
  // The design has one colour, so an index of 9 points past its list.
  bad_index.bytes[bad_index.at("c0.index0")] = 9;
  // The mode field is broken in the same way as in the next file but one version is newer. There
  // the user is told to get the newer program, with -1, while the current version reports #101 and
  // corrupt data.
  FieldWriter newer_bad = design_file(newer);
  newer_bad.bytes[newer_bad.at("mode")] = 0;
  FieldWriter mode = design_file(d);
  mode.bytes[mode.at("mode")] = 0;
  struct Case {
    const char* key;
    const char* name;
    Bytes bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"qmvdesign", "cut.qmvd", Bytes{'M', 13}, {"Error #4 Loading Design", "This file may be corrupt"}},
      {"qmvdesign", "many.qmvd", colours.bytes, {"Error #141 Loading Design", "Too Many Colours", "The file may be corrupt"}},
      {"qmvdesign", "index.qmvd", bad_index.bytes,
       {"Error #13 Loading Design", "Corrupt data encountered", "Bad Colour Info"}},
      {"qmvdesign", "mode.qmvd", mode.bytes, {"Error #101 Loading Design", "Corrupt data encountered"}},
      {"qmvdesign", "newer.qmvd", newer_bad.bytes,
       {"Error #-1 Loading Design", "This file was created with version 9.1", "of Maker please download the newer",
        "version from our website.", "https://example.org"}},
      {"^", "wrong.qmvd", design_file(d).bytes,
       {"Unknown File File Format", "If the file contains File data,", "rename it with the correct extension"}},
      {"shape", "wrong.qmvd", design_file(d).bytes,
       {"Unknown Shape File Format", "If the file contains Shape data,", "rename it with the correct extension"}},
  };
  const MYTYPEOFRECT& r = dlg.PREVIEWRECT;
  for (const auto& c : cases) {
    write(c.name, c.bytes);
    MZINTEGER x1, y1, x2, y2;
    // An unusual clip region is set before each load and compared afterwards: the error paths too
    // must put back the caller's region.
    VIDEO123->CLIPREGION(1, 2, 600, 400);
    pane_text_log().clear();
    show(c.key, c.name);
    EXPECT_EQ(rec.IMAGE1, nullptr) << c.name;
    std::vector<std::string> got = texts();
    ASSERT_FALSE(got.empty()) << c.name;
    // The loading line is written before the file is read and is the same for every failure of a
    // type, so only the lines after it are compared.
    got.erase(got.begin());  // the loading line
    EXPECT_EQ(got, c.lines) << c.name;
    // Starts at 1 to pass over the loading line. The first error line is thus 15 below the top and
    // each further one 15 lower.
    for (size_t i = 1; i < pane_text_log().size(); ++i) {
      EXPECT_EQ(pane_text_log()[i].x, r.L + 10);
      EXPECT_EQ(pane_text_log()[i].y, r.T + 15 * MZINTEGER(i)) << c.name;
    }
    VIDEO123->GETCLIPREGION(x1, y1, x2, y2);
    EXPECT_EQ((std::array<MZINTEGER, 4>{x1, y1, x2, y2}), (std::array<MZINTEGER, 4>{1, 2, 600, 400})) << c.name;
  }
}

// Keys without a word of their own give "File ". The blank at the end lets the word go straight
// into a sentence, as in "Unknown Shape File Format"; for the "^" key the same pattern reads
// "Unknown File File Format".
TEST_F(PreviewPane, TypeWords) {
  struct Case {
    const char* key;
    const char* word;
  } cases[] = {{"shape", "Shape "}, {"qmvdesign", "Design "}, {"clipbit", "Clipbit "}, {"dst", "DST File "},
               {"^", "File "},      {"*", "File "},          {"$", "File "}};
  for (const auto& c : cases) {
    rec.EXTENSION = c.key;
    EXPECT_EQ(dlg.TYPEINFO().str(), c.word) << c.key;
  }
}

TEST_F(PreviewPane, LimitMessagesAtTheirStartValues) {
  // From here on the limit messages reach capture_window, which fills g_wx, g_wy and g_texts.
  QMESSAGEWND5P = capture_window;
  MAXSIZEMESSAGE("");
  EXPECT_EQ(g_wx, -3);
  EXPECT_EQ(g_wy, -1);
  // The texts are joined, so the test fixes the wording but not how it is spread over the five
  // parameters.
  std::string all;
  for (const auto& t : g_texts) all += t;
  EXPECT_EQ(all,
            "/hMaximum Design Size/nThe maximum design size is currently set at 0x0/nTo load a design larger than "
            "that, select 'Memory Configuration Setup' from the Options menu/nto increase the maximum width and height "
            "setting.");
  MAXWIDTH = 800;
  MAXHEIGHT = 600;
  MAXSIZEMESSAGE("/bOK/");
  // A text that is passed in comes first and the message moves to the second place, where the new
  // limits must appear. They are read at the time of the call, hence 800x600 and no longer 0x0.
  EXPECT_EQ(g_texts[0], "/bOK/");
  EXPECT_NE(g_texts[1].find("set at 800x600"), std::string::npos);

  MAXIMUMSPECIALSTITCHANDOBJECTS();
  EXPECT_EQ(g_wx, -3);
  EXPECT_EQ(g_wy, -1);
  // Here the split is compared as well: three texts, with the last two parameters empty.
  EXPECT_EQ(g_texts, (std::vector<std::string>{
                         "/hMaximum Special Stitch & Objects",
                         "/nThe maximum special stitch & objects is currently set at 0",
                         "/nTo increase the special stitch & objects limit, select 'Memory Configuration Setup' from "
                         "the file menu.",
                         "", ""}));
}

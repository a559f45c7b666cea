// The browse window's fields and keys: paths typed into the path field with the offer to create a
// missing folder, the Alt shortcuts, names refused for a new folder or a rename, the OK button's
// caption as the selection and the name change, and the JPEG quality controls.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "browser/browsedialog.h"
#include "browser/browsewnd.h"
#include "mz8suite/reg.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qedit.h"
#include "quelso2/qmenu.h"
#include "quelso2/qmsgwnd.h"
#include "tests/browserui/browserui_fixture.h"

namespace {

// The suites below are aliases of this one fixture, so they share its input helpers. A helper
// returns pairs of a frame number and an input event; it only builds the script, and nothing
// happens until the list is passed to run(). Positions are measured from the window's Box, so a
// change in the window's layout has to be followed here.
class Fields : public BrowserUi {
 protected:
  // The path field's text replaced by TEXT and entered with Enter, from FRAME on.
  static std::vector<std::pair<int, std::string>> enter_path(const Box& b, int frame, const std::string& text) {
    // The double click selects the old text, so that the typing replaces it instead of adding to
    // it. Enter follows the start of the typing by the text's length: from frame 5, "sub" is typed
    // from frame 11 and entered at frame 14.
    return join(twice(frame, int(b.x) + 250, int(b.y) + 45), typing(frame + 6, text),
                std::vector<std::pair<int, std::string>>{{frame + 6 + int(text.size()), enter()}});
  }
  // The file-name field's text replaced by TEXT (not entered).
  static std::vector<std::pair<int, std::string>> type_name(const Box& b, int frame, const std::string& text) {
    // The name field is measured up from the window's bottom edge, unlike the path field, which is
    // measured from the top. Without an Enter the dialog stays open, and the test sees how it
    // reacts to the text alone.
    return join(twice(frame, int(b.x) + 200, int(b.y + b.h) - 20), typing(frame + 6, text));
  }
  std::string parent_of_root() const {
    std::string p = root().str();
    p.pop_back();
    return p.substr(0, p.rfind('\\') + 1);
  }
};
using TypedPaths = Fields;
using AltKeys = Fields;
using Names = Fields;
using OkCaption = Fields;
using Quality = Fields;

// A missing button gives an empty caption, so a test fails on its comparison instead of reading
// through a null pointer.
std::string caption_of_ok() {
  TBUTTON* b = QBUTTONOF(1);
  return b ? b->TXT.str() : "";
}

}  // namespace

// Each typed path is judged by four things: the first window shown, the folder held in the record,
// the text left in the path field, and the folders on disk. A bare "sub" is refused although the
// folder browsed holds a folder of that name, so a typed path is not taken as relative to the
// folder shown.
TEST_F(TypedPaths, FormsMissingFoldersAndTheOfferToCreate) {
  folder("sub");
  file("a.bmp");
  const Box b = box();
  struct Case {
    std::string typed;
    std::vector<MZINTEGER> answers;
    std::string window;  // the first window's start, "" none
    std::string path;    // the folder shown afterwards
    std::string made;    // a folder that must exist afterwards, "" none
    std::string not_made;
  } cases[] = {
      {root().str() + "sub", {}, "", root().str() + "sub\\", "", ""},
      {root().str() + "sub\\\\", {}, "", root().str() + "sub\\", "", ""},
      {"sub", {}, "/hInvalid Path", root().str(), "", ""},
      {root().str() + "fresh", {1}, "/hPath not found", root().str() + "fresh\\", "fresh", ""},
      {root().str() + "fresh2\\", {2}, "/hPath not found", root().str(), "", "fresh2"},
      {root().str() + "fresh3", {999}, "/hPath not found", root().str(), "", "fresh3"},
      // A missing parent: the folder cannot be made, and the folder shown stays.
      {root().str() + "no\\such", {1}, "/hPath not found", root().str(), "", "no"},
      // A file is no folder.
      {root().str() + "a.bmp", {1}, "/hPath not found", root().str(), "", ""},
  };
  for (const Case& c : cases) {
    rec.INIT("*", root(), "");
    windows().clear();
    // An answer that one case leaves unused would otherwise reply to a window of the next case.
    window_answers().clear();
    for (MZINTEGER a : c.answers) answer(a);
    std::string path, field;
    run("load", enter_path(b, 5, c.typed), [&](BrowseDialog& d, long long f) {
      // The frames wait for the typing, which takes longer for a longer path. With 20 characters
      // the typing starts at frame 11, Enter comes at frame 31, and the values are read from frame
      // 50 on, the last reading being the one kept.
      if (f >= 30 + long(c.typed.size())) {
        path = d.WNDREC->PATH.str();
        field = d.E1 ? d.E1->S->str() : "";
      }
    }, 32 + long(c.typed.size()));
    SCOPED_TRACE(c.typed);
    if (c.window.empty()) {
      EXPECT_TRUE(windows().empty()) << windows()[0];
    } else {
      ASSERT_FALSE(windows().empty());
      EXPECT_EQ(windows()[0].rfind(c.window, 0), 0u) << windows()[0];
    }
    EXPECT_EQ(path, c.path);
    // The field must agree with the record after a refusal too: the rejected text is replaced by
    // the folder still shown.
    EXPECT_EQ(field, c.path);
    if (!c.made.empty()) {
      EXPECT_TRUE(std::filesystem::is_directory(dir.path() / c.made));
    }
    if (!c.not_made.empty()) {
      EXPECT_FALSE(std::filesystem::exists(dir.path() / c.not_made));
    }
    // This matters most in the last case, where the offer to create a folder is accepted for a
    // path that a file already occupies.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "a.bmp"));
  }
}

// The same letter can mean different things in the two modes: the name field is reached by N when
// loading and by A when saving. Result 1 stands both for a dialog still open and for a cancelled
// one, so the table needs the separate closed flag to tell Alt+C from a key that does nothing.
TEST_F(AltKeys, EachLetterReachesItsControl) {
  file("there.bmp");
  struct Case {
    std::string mode, name;
    char letter;
    std::string active;  // the field active afterwards: "path", "name", "quality", ""
    std::string menu;    // the start of a menu opened, "" none
    MZINTEGER result;    // the dialog's result: 1 still open or cancelled, 0 accepted
    bool closed;         // ended before the last frame
  } cases[] = {
      {"load", "", 'N', "name", "", 1, false},
      {"load", "", 'A', "", "", 1, false},
      {"load", "", 'L', "path", "", 1, false},
      {"load", "", 'Q', "", "", 1, false},  // no quality field when loading
      {"load", "", 'T', "", "&1: All Images (*.bmp,jpg", 1, false},
      {"load", "", 'C', "", "", 1, true},  // Cancel
      {"save", "x.jpg", 'A', "name", "", 1, false},
      {"save", "x.jpg", 'N', "", "", 1, false},
      {"save", "x.jpg", 'Q', "quality", "", 1, false},
      {"save", "x.bmp", 'Q', "", "", 1, false},  // BMP has no quality
      {"save", "x.jpg", 'L', "path", "", 1, false},
      {"save", "x.jpg", 'T', "", "&1: JPG Compressed JPEG Image (*.jpg)/&2: BMP", 1, false},
      {"save", "new.jpg", 'S', "", "", 0, true},  // Save
      {"save", "there.bmp", 'S', "", "", 1, false},  // the button says Overwrite: S is no key
  };
  for (const Case& c : cases) {
    rec.INIT("*", root(), MZSTRING(c.name));
    menu_texts().clear();
    // One reply is queued for every case, but only the Alt+T cases open a menu, so the unused
    // replies are dropped here before they pile up.
    menu_answers().clear();
    menu_answers().push_back(0);  // a menu opened is closed
    windows().clear();
    std::string active = "?";
    bool open_at_end = false;
    run(c.mode, alt(5, c.letter), [&](BrowseDialog& d, long long f) {
      if (f >= 15) {
        // The null test has to come first. E4 is null when there is no quality field, so an
        // inactive state compared with it would be reported as "quality".
        active = !EACTIVE ? "" : EACTIVE == d.E1 ? "path" : EACTIVE == d.E2 ? "name" : EACTIVE == d.E4 ? "quality" : "other";
        // The key is sent at frame 5, so a dialog that it closes never gets to frame 15 and the
        // flag stays false.
        open_at_end = true;
      }
    }, 17);
    SCOPED_TRACE(c.mode + " " + c.name + " Alt+" + c.letter);
    EXPECT_EQ(open_at_end, !c.closed);
    if (!c.closed) {
      EXPECT_EQ(active, c.active);
    }
    if (c.menu.empty()) {
      EXPECT_TRUE(menu_texts().empty()) << menu_texts()[0];
    } else {
      ASSERT_EQ(menu_texts().size(), 1u);
      EXPECT_EQ(menu_texts()[0].rfind(c.menu, 0), 0u) << menu_texts()[0];
    }
    EXPECT_EQ(rec.RESULT1, c.result);
    if (c.closed && c.result == 0) {
      EXPECT_EQ(rec.FILENAME.str(), c.name);
    }
  }
}

// The typed text is root's length plus 3, starting at frame 11, and Alt+T comes one frame after
// its end. With a root of 10 characters that is 11 + 13 = 24 for the end of the typing and 25 for
// the key.
TEST_F(AltKeys, AltTAppliesATypedPathBeforeTheTypeMenu) {
  folder("sub");
  const Box b = box();
  // The path is typed but not entered; Alt+T takes it, then opens the type menu.
  menu_answers().push_back(0);
  std::string path;
  run("load", join(twice(5, int(b.x) + 250, int(b.y) + 45), typing(11, root().str() + "sub"),
                   alt(12 + int(root().size()) + 3, 'T')),
      [&](BrowseDialog& d, long long f) {
        if (f >= 30 + long(root().size())) path = d.WNDREC->PATH.str();
      },
      32 + long(root().size()));
  // The closing backslash shows that the path went through the same completion as one entered with
  // Enter.
  EXPECT_EQ(path, root().str() + "sub\\");
  EXPECT_EQ(menu_texts().size(), 1u);
}

TEST_F(Names, NewFolderRefusesNamesThatLeaveTheFolder) {
  folder("sub");
  file("taken");
  struct Case {
    std::string typed, window;
  } cases[] = {
      {"", "/hError Creating Folder"},
      {".", "/hError Creating Folder"},
      {"..", "/hError Creating Folder"},
      {"..\\up", "/hError Creating Folder"},
      {"a\\b", "/hError Creating Folder"},
      {"a/b", "/hError Creating Folder"},
      {"sub", "/hCreate Folder.../nThe folder already exists."},
      {"taken", "/hCreate Folder.../nThe folder already exists."},
      {"ok", ""},
  };
  for (const Case& c : cases) {
    rec.INIT("*", root(), "");
    windows().clear();
    // The responder captures nothing, so the typed name reaches it through a static. It is
    // assigned on a line of its own because a static's initializer would run for the first case
    // only.
    static std::string typed;
    typed = c.typed;
    MESSAGERESPONDERP = [](const MZSTRING& text) -> MZINTEGER {
      windows().push_back(text.str());
      // The match includes the word "Enter" because the "already exists" message starts with the
      // same heading; that one must get 999 and leave the edit slot alone.
      if (text.str().rfind("/hCreate Folder.../nEnter", 0) == 0) {
        WEDIT[1] = MZSTRING(typed);
        return 1;
      }
      return 999;
    };
    std::string path;
    bool asked = false;
    run("load", {}, [&](BrowseDialog& d, long long f) {
      // The flag presses the New button once. The frame condition stays true afterwards, so
      // without it the prompt would be opened again and again.
      if (f >= 3 && !asked) asked = true, QEVENT = 11;
      if (f >= 10) path = d.WNDREC->PATH.str();
    }, 12);
    SCOPED_TRACE("\"" + c.typed + "\"");
    ASSERT_FALSE(windows().empty());
    if (c.window.empty()) {
      EXPECT_EQ(windows().size(), 1u) << windows().back();
    } else {
      // The prompt and one message: a refused name ends the attempt, whereas a refused rename asks
      // again.
      ASSERT_EQ(windows().size(), 2u);
      EXPECT_EQ(windows()[1].rfind(c.window, 0), 0u) << windows()[1];
    }
    // The dialog stays in the folder browsed even when the new folder is made.
    EXPECT_EQ(path, root().str());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "a"));
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "up"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "taken"));
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "ok"));
}

// Every name is tried through the row's context menu, on the file in row 2 or the folder in row 1.
// A refusal must show the error and then the prompt again, and must leave both entries and the
// parent folder as they were.
TEST_F(Names, RenameRefusesUnusableNamesAndAsksAgain) {
  folder("sub");
  file("a.bmp");
  // Listing: .., sub, a.bmp.
  const Box b = box();
  struct Case {
    int row;
    std::string typed;
  } cases[] = {
      {2, ""}, {2, "."}, {2, ".."}, {2, "x\\y.bmp"}, {2, "x/y.bmp"}, {2, "..\\up.bmp"},
      {1, ""}, {1, ".."}, {1, "x\\y"}, {1, "x/y"},
  };
  for (const Case& c : cases) {
    rec.INIT("*", root(), "");
    windows().clear();
    static std::string typed;
    static int prompts;
    typed = c.typed;
    prompts = 0;
    // The prompt is answered OK with the name; asked again, it is cancelled.
    MESSAGERESPONDERP = [](const MZSTRING& text) -> MZINTEGER {
      windows().push_back(text.str());
      // The heading alone is not enough, since another rename question can start with it too; the
      // "/e^" of the edit slot marks the prompt.
      if (text.str().rfind("/hRename", 0) == 0 && text.str().find("/e^") != std::string::npos) {
        // The second prompt has to be cancelled, because giving the same refused name again would
        // keep the dialog asking.
        if (++prompts > 1) return 2;
        WEDIT[1] = MZSTRING(typed);
        return 1;
      }
      return 999;
    };
    menu_answers().push_back(2);  // Rename
    run("load", right(5, b.row_x(), b.row_y(c.row)), {}, 20);
    SCOPED_TRACE((c.row == 1 ? "folder to \"" : "file to \"") + c.typed + "\"");
    EXPECT_EQ(prompts, 2);
    // At least the prompt, the error and the repeated prompt, in that order.
    ASSERT_GE(windows().size(), 3u);
    EXPECT_EQ(windows()[1].rfind("/hError Renaming File", 0), 0u) << windows()[1];
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "a.bmp"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "sub"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x"));
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "up.bmp"));
  }
}

TEST_F(OkCaption, TheCaptionFollowsTheSelectionAndTheName) {
  folder("sub");
  file("there.bmp");
  // With the parent entry, the folder and there.bmp these make 3 + 20 = 23 entries, more than the
  // 15 rows, so that the last case can scroll the selected entry out of view.
  for (int i = 0; i < 20; ++i) file("z" + std::to_string(10 + i) + ".bmp");
  // Listing: .., sub, there.bmp, z10.bmp ... z29.bmp (23 entries, 15 rows shown).
  const Box b = box();
  struct Case {
    const char* what;
    std::string mode, name;
    std::vector<std::pair<int, std::string>> input;
    std::string caption;
  } cases[] = {
      {"nothing done", "load", "", {}, "Open"},
      {"an existing file clicked", "load", "", left(5, b.row_x(), b.row_y(2)), "Open"},
      {"a missing name typed", "load", "", type_name(b, 5, "nothing.bmp"), "Open"},
      {"the starting name", "save", "", {}, "Save"},  // "untitled"
      {"an existing file clicked", "save", "", left(5, b.row_x(), b.row_y(2)), "Overwrite"},
      {"a folder clicked", "save", "", left(5, b.row_x(), b.row_y(1)), "Open"},
      {"the parent entry clicked", "save", "", left(5, b.row_x(), b.row_y(0)), "Open"},
      {"an existing name typed", "save", "", type_name(b, 5, "there.bmp"), "Overwrite"},
      {"a folder's name typed", "save", "", type_name(b, 5, "sub"), "Open"},
      {"a new name typed", "save", "there.bmp", type_name(b, 5, "new.bmp"), "Save"},
      // The selected parent entry scrolled out of view: the name decides.
      {"the parent entry scrolled away", "save", "there.bmp",
       join(left(5, b.row_x(), b.row_y(0)), left(10, int(b.files.R) + 8, int(b.files.B) - 4),
            left(14, int(b.files.R) + 8, int(b.files.B) - 4)),
       "Overwrite"},
  };
  for (const Case& c : cases) {
    rec.INIT("*", root(), MZSTRING(c.name));
    std::string caption, verb;
    run(c.mode, c.input, [&](BrowseDialog& d, long long f) {
      // By frame 30 the longest script is over: "nothing.bmp" has 11 characters typed from frame
      // 11, which ends at frame 22.
      if (f >= 30) {
        caption = caption_of_ok();
        verb = d.OPENSTRING.str();
      }
    }, 32);
    SCOPED_TRACE(c.mode + ": " + c.what);
    EXPECT_EQ(caption, c.caption);
    // The verb is the caption with "&" in front, as in "&Overwrite", except that "Save" goes with
    // "&Error".
    const std::string expected_verb = c.caption == "Save" ? "&Error" : "&" + c.caption;
    EXPECT_EQ(verb, expected_verb);
  }
}

TEST_F(Quality, TheMenuSetsTheQualityAndAClosedMenuKeepsIt) {
  rec.INIT("*", root(), "x.jpg");
  const Box b = box("save");
  const int bx = int(b.x + b.w) - 110, by = int(b.y + b.h) - 50;
  // Item n sets a quality of (n - 1) * 10, so item 8 gives 70 and item 11 gives 100. Item 0 is a
  // menu closed without a choice, which keeps the 80 set before the run. The last case opens the
  // menu with the right button.
  struct Case {
    MZINTEGER item;
    int button;
    MZINTEGER quality;
  } cases[] = {{1, 1, 0}, {8, 1, 70}, {11, 1, 100}, {0, 1, 80}, {3, 2, 20}};
  for (const Case& c : cases) {
    rec.INIT("*", root(), "x.jpg");
    rec.JPGCOMPRESSION = 80;
    menu_texts().clear();
    menu_answers().push_back(c.item);
    std::string shown;
    run("save", c.button == 1 ? left(5, bx, by) : right(5, bx, by), [&](BrowseDialog& d, long long f) {
      if (f >= 15) shown = d.E4 ? d.E4->S->str() : "?";
    }, 17);
    SCOPED_TRACE("item " + std::to_string(c.item) + " button " + std::to_string(c.button));
    ASSERT_EQ(menu_texts().size(), 1u);
    EXPECT_EQ(menu_texts()[0],
              "&0% (Best Compression)/&10%/&20%/&30%/&40%/&50%/&60%/&70%/&80%/&90%/100% (Best Image &Quality)");
    EXPECT_EQ(rec.JPGCOMPRESSION, c.quality);
    EXPECT_EQ(shown, std::to_string(c.quality));
  }
}

// A value above 100 becomes 100 and a stray letter is dropped, each with a note. An empty field
// counts as 0 and shows no note.
TEST_F(Quality, TypedQualityIsRepairedInPlace) {
  rec.INIT("*", root(), "x.jpg");
  const Box b = box("save");
  const int fx = int(b.x + b.w) - 140, fy = int(b.y + b.h) - 50;
  struct Case {
    std::string typed;
    MZINTEGER quality;
    std::string message;  // the start of a note shown, "" none
  } cases[] = {
      {"55", 55, ""},
      {"250", 100, "Maximum Compression = 100"},
      {"150", 100, "Maximum Compression = 100"},
      {"7x", 7, "You can only enter positive numbers"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    rec.INIT("*", root(), "x.jpg");
    rec.JPGCOMPRESSION = 80;
    windows().clear();
    // The field's text selected by a double click, replaced (or deleted), then entered; the
    // dialog is then cancelled, and the quality stays in the record.
    auto input = join(twice(5, fx, fy), typing(11, c.typed));
    const int after = 11 + int(c.typed.size());
    // Typing nothing would leave the selected text in place, so the empty case removes it with the
    // Delete key at frame 11, and Enter follows at frame 12.
    if (c.typed.empty()) input.push_back({after, key(46, 0x53, true)});
    input.push_back({after + 1, enter()});
    std::string shown;
    run("save", input, [&](BrowseDialog& d, long long f) {
      if (f >= 30) shown = d.E4 ? d.E4->S->str() : "?";
    }, 32);
    SCOPED_TRACE("\"" + c.typed + "\"");
    EXPECT_EQ(rec.JPGCOMPRESSION, c.quality);
    // The field shows the repaired number, "100" for a typed "250", but an emptied field stays
    // empty and is not filled with "0".
    EXPECT_EQ(shown, c.typed.empty() ? "" : std::to_string(c.quality));
    if (c.message.empty()) {
      EXPECT_TRUE(windows().empty()) << windows()[0];
    } else {
      ASSERT_FALSE(windows().empty());
      EXPECT_NE(windows()[0].find(c.message), std::string::npos) << windows()[0];
    }
  }
}

TEST_F(Quality, TheControlsFollowTheFileTypeWhileSaving) {
  rec.INIT("*", root(), "x.jpg");
  const Box b = box("save");
  const int tx = int(b.x) + 150, ty = int(b.y + b.h) - 50;
  // The type field's menu: bmp, then jpg again.
  menu_answers().push_back(2);
  // The replies are used in the order queued: 2 for the click at frame 5, 1 for the click at frame
  // 25.
  menu_answers().push_back(1);
  struct Seen {
    bool quality_field = false, quality_button = false;
    MZINTEGER type_width = 0;
    std::string name;
  };
  std::vector<Seen> seen;
  run("save", join(left(5, tx, ty), left(25, tx, ty)), [&](BrowseDialog& d, long long f) {
    // One sample before the first click, one between the two clicks and one after the second.
    if (f != 3 && f != 20 && f != 40) return;
    Seen s;
    s.quality_field = d.E4 != nullptr;
    s.quality_button = QBUTTONOF(4) != nullptr;
    // A width of -1 makes a missing type field fail the comparison below.
    s.type_width = d.E3 ? d.E3->W : -1;
    s.name = d.WNDREC->FILENAME.str();
    seen.push_back(s);
  }, 42);
  ASSERT_EQ(seen.size(), 3u);
  const MZINTEGER ww = b.w;
  EXPECT_TRUE(seen[0].quality_field && seen[0].quality_button);
  EXPECT_EQ(seen[0].type_width, ww - 341);
  EXPECT_FALSE(seen[1].quality_field || seen[1].quality_button);
  // Without the quality controls the type field takes over their room and is 341 - 219 = 122
  // pixels wider. The file name's extension changes along with the type.
  EXPECT_EQ(seen[1].type_width, ww - 219);
  EXPECT_EQ(seen[1].name, "x.bmp");
  EXPECT_TRUE(seen[2].quality_field && seen[2].quality_button);
  EXPECT_EQ(seen[2].type_width, ww - 341);
  EXPECT_EQ(seen[2].name, "x.jpg");
}

TEST_F(Quality, AScreenChangeWhileTheFieldIsActiveLeavesNoStaleField) {
  rec.INIT("*", root(), "x.jpg");
  const Box b = box("save");
  const int fx = int(b.x + b.w) - 140, fy = int(b.y + b.h) - 50;
  bool fresh_field = false, changed = false;
  // The quality field is clicked into, the screen changes, and typing goes on afterwards.
  run("save", join(left(5, fx, fy), typing(20, "5")), [&](BrowseDialog& d, long long f) {
    // The change is requested once, at frame 10, while the field clicked at frame 5 is active and
    // before the "5" is typed at frame 20.
    if (f >= 10 && !changed) changed = true, QREBOOT = -1;
    // After the change the active field must be none at all or one that the dialog holds now; a
    // pointer kept from before the change would match neither.
    if (f >= 30) fresh_field = d.E4 != nullptr && (EACTIVE == nullptr || EACTIVE == d.E4 || EACTIVE == d.E2);
  }, 32);
  EXPECT_TRUE(fresh_field);
}

TEST_F(AltKeys, ListKeysWaitWhileAFieldIsActive) {
  file("b.bmp");
  rec.INIT("*", root(), "b.bmp");
  // Saving starts in the name field: Delete and Down edit the field, not the list.
  std::string name;
  // Neither a row nor the -1 of an empty selection, so the check below fails if no frame was
  // sampled.
  MZINTEGER selected = -2;
  run("save", {{5, del()}, {8, down()}}, [&](BrowseDialog& d, long long f) {
    if (f >= 15) name = d.WNDREC->FILENAME.str(), selected = d.FILEP2;
  }, 17);
  // A Delete that reached the list would have opened the question about deleting b.bmp.
  EXPECT_TRUE(windows().empty()) << windows()[0];
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "b.bmp"));
  EXPECT_EQ(name, "");  // the selected text was deleted
  EXPECT_EQ(selected, -1);
}

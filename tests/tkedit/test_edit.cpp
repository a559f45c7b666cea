// Edit fields: a key-script table for caret, anchor, text, reports and beeps; the clipboard
// (its limit, password fields); password fields masked from their first draw; entry and cancel
// reports; Tab order; the caret placed by the mouse in a fixed-width font; fields too narrow or
// too low to edit; the text-image cache.
#include <string>
#include <vector>

#include "quelso2/qframe.h"
#include "quelso2/qgditext.h"
#include "quelso2/quelso2.h"
#include "tests/tkedit/edit_fixture.h"

namespace {

// Edit fields are driven here through the real input path on the headless toolkit: a string is
// bound to a field, the field is activated, keys or mouse events are queued, and one handling step
// runs. Results are read from the toolkit's globals: ELOCATION and ELOCATION2 for caret and
// anchor, QEDITEVENT and QEDITEVENTN for the report, EACTIVE for the active field. These globals
// carry over from one step to the next, so a case first sets its starting state with start() and
// then calls press().
constexpr int kExt = 1000;  // a key below kExt is a typed character, kExt + n the scan code n
constexpr int HOME = kExt + 71, UP = kExt + 72, PGUP = kExt + 73, LEFT = kExt + 75, RIGHT = kExt + 77,
              END = kExt + 79, DOWN = kExt + 80, PGDN = kExt + 81, INS = kExt + 82, DEL = kExt + 83;
enum Mods { NONE = 0, SHIFT = 1, CTRL = 2 };

class Edit : public EditToolkit {
 protected:
  // The field has id 4, which reports carry in QEDITEVENTN, and a limit of 10 characters. It
  // covers x 100 to 299 and y 100 to 123, the numbers that the mouse and hatch checks rely on.
  void SetUp() override {
    EditToolkit::SetUp();
    field = QEDIT(4, 2, 100, 100, 200, 24, text, 10);
  }
  void TearDown() override {
    for (bool& k : QKEYS) k = false;
    EditToolkit::TearDown();
  }
  // Puts the keys in the buffer and lets the field handle them in one step.
  void press(const std::vector<int>& keys, int mods = NONE) {
    // An extended key becomes two buffer entries: LEFT is 1075, so 0 and then 75 are queued.
    // Control keys are passed as plain characters, such as 8 for backspace, 13 for Enter and 27
    // for Esc.
    for (int k : keys) {
      if (k >= kExt)
        type_extended(k - kExt);
      else
        type(std::string(1, char(k)));
    }
    // The modifiers are set once for the whole script, so keys that need different modifiers must
    // go in separate press() calls.
    QKEYS[16] = (mods & SHIFT) != 0;
    QKEYS[17] = (mods & CTRL) != 0;
    QUELSOKEYS();
    EDIT();
    QKEYS[16] = QKEYS[17] = false;
  }
  // The text is assigned before activation because the text at that moment is what Esc restores
  // and what leaving compares with. Caret and anchor follow activation so that the given values
  // stand, and the reports are zeroed last so that only the next step's report is seen.
  void start(const char* t, MZINTEGER caret, MZINTEGER anchor) {
    text = t;
    QEDITACTIVATE(field);
    ELOCATION = caret;
    ELOCATION2 = anchor;
    QEDITEVENT = QEDITEVENTN = 0;
  }
  // The field edits this very string and picks up plain assignments to it, so it has to live as
  // long as the field does.
  MZSTRING text;
  PEDIT field = nullptr;
};

struct KeyCase {
  const char* name;
  const char* text;
  // Positions count from 1, and length + 1 is behind the last character. Equal values mean no
  // selection; otherwise the characters between them are selected, whichever is larger: caret 2
  // and anchor 5 in "abcdef" select "bcd".
  MZINTEGER caret, anchor;
  bool overwrite;
  int mods;
  std::vector<int> keys;
  const char* text_after;
  MZINTEGER caret_after, anchor_after;
  int beeps;
  // In these cases 3 means keys were handled with editing still going on, 1 that the field was
  // left unchanged, and 2 that it was left as changed.
  MZINTEGER report;  // QEDITEVENT after the step
  bool still_active;
};

TEST_F(Edit, KeysMoveTheCaretSelectAndChangeTheText) {
  const std::vector<KeyCase> cases = {
      {"typing", "", 1, 1, false, NONE, {'a', 'b', 'c'}, "abc", 4, 4, 0, 3, true},
      {"home then type", "abc", 4, 4, false, NONE, {HOME, 'x'}, "xabc", 2, 2, 0, 3, true},
      {"end", "abc", 1, 1, false, NONE, {END}, "abc", 4, 4, 0, 3, true},
      {"left at the start", "abc", 1, 1, false, NONE, {LEFT}, "abc", 1, 1, 1, 3, true},
      {"right at the end", "abc", 4, 4, false, NONE, {RIGHT}, "abc", 4, 4, 1, 3, true},
      {"up, down and the page keys", "abc", 2, 2, false, NONE, {UP, DOWN, PGUP, PGDN}, "abc", 2, 2, 4, 3, true},
      {"shift+right twice selects", "abcdef", 3, 3, false, SHIFT, {RIGHT, RIGHT}, "abcdef", 5, 3, 0, 3, true},
      {"right clears the selection", "abcdef", 5, 3, false, NONE, {RIGHT}, "abcdef", 6, 6, 0, 3, true},
      {"backspace", "abc", 3, 3, false, NONE, {8}, "ac", 2, 2, 0, 3, true},
      {"backspace at the start", "abc", 1, 1, false, NONE, {8}, "abc", 1, 1, 1, 3, true},
      {"backspace over a selection", "abcdef", 5, 3, false, NONE, {8}, "abef", 3, 3, 0, 3, true},
      {"delete", "abc", 2, 2, false, NONE, {DEL}, "ac", 2, 2, 0, 3, true},
      {"delete at the end", "abc", 4, 4, false, NONE, {DEL}, "abc", 4, 4, 1, 3, true},
      {"delete a selection backwards", "abcdef", 2, 5, false, NONE, {DEL}, "aef", 2, 2, 0, 3, true},
      {"ctrl+a", "abc", 2, 2, false, CTRL, {1}, "abc", 4, 1, 0, 3, true},
      {"a character replaces all", "abc", 4, 1, false, NONE, {'z'}, "z", 2, 2, 0, 3, true},
      {"ctrl with moving keys does nothing", "abc", 2, 2, false, CTRL, {LEFT, HOME, END, DEL}, "abc", 2, 2, 0, 3,
       true},
      // The message window's opening ends the editing, which reports the field left unchanged.
      {"full field refuses", "0123456789", 11, 11, false, NONE, {'x'}, "0123456789", 11, 11, 1, 1, true},
      {"full field, selection replaced", "0123456789", 11, 10, false, NONE, {'x'}, "012345678x", 11, 11, 0, 3,
       true},
      {"insert key switches to overwrite", "0123456789", 1, 1, false, NONE, {INS, 'x'}, "x123456789", 2, 2, 0, 3,
       true},
      {"overwrite at the limit", "0123456789", 10, 10, true, NONE, {'x'}, "012345678x", 11, 11, 0, 3, true},
      {"overwrite past the limit", "0123456789", 11, 11, true, NONE, {'x'}, "0123456789", 11, 11, 1, 1, true},
      {"enter", "abc", 2, 2, false, NONE, {13, 'x'}, "abc", 0, 0, 0, 2, false},
      {"escape restores", "abc", 4, 4, false, NONE, {'x', 27}, "abc", 0, 0, 0, 1, false},
      {"ctrl+z restores", "abc", 4, 4, false, NONE, {'x'}, "abcx", 5, 5, 0, 3, true},
  };
  for (const KeyCase& c : cases) {
    // The beep count runs on through the table, so each case compares only its own increase.
    const int before = beeps();
    start(c.text, c.caret, c.anchor);
    // True means overwrite, despite the name: a typed character then replaces the one at the
    // caret. That is why a full field still takes 'x' at position 10 but refuses it at 11, where
    // there is nothing to replace.
    QEDITINSERT = c.overwrite;
    press(c.keys, c.mods);
    EXPECT_EQ(text.str(), c.text_after) << c.name;
    // Leaving the field sets caret and anchor to 0, which is no valid position, so the Enter and
    // Esc cases expect 0 here.
    EXPECT_EQ(ELOCATION, c.caret_after) << c.name;
    EXPECT_EQ(ELOCATION2, c.anchor_after) << c.name;
    EXPECT_EQ(beeps() - before, c.beeps) << c.name;
    EXPECT_EQ(QEDITEVENT, c.report) << c.name;
    EXPECT_EQ(QEDITEVENTN, 4) << c.name;
    EXPECT_EQ(EACTIVE == field, c.still_active) << c.name;
    // The Enter case queues an 'x' behind the 13 that must not reach the text. Flushing keeps such
    // leftovers out of the next case.
    KEYFLUSH();
    QEDITINSERT = false;
  }
  // Ctrl+Z after typing: back to the text the field was entered with.
  start("abc", 4, 4);
  press({'x'});
  // 26 is the character Ctrl+Z produces. It needs its own step because Ctrl would otherwise also
  // be down for the 'x'.
  press({26}, CTRL);
  EXPECT_EQ(text.str(), "abc");
  EXPECT_EQ(QEDITEVENT, 1);
  EXPECT_EQ(EACTIVE, nullptr);
}

TEST_F(Edit, TheLimitIsExplainedOnceAndEscapeGoesBackToTheTextAtTheRefusal) {
  start("01234567", 9, 9);
  platform::clipboard_set_text("abcdef");
  // 22 is Ctrl+V. Eight characters are present and ten allowed, so only "ab" of the six pasted
  // characters fits.
  press({22}, CTRL);
  EXPECT_EQ(text.str(), "01234567ab") << "pasted up to the limit";
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "Maximum length = 10 characters.");
  // The hatch globals hold the refused field's rectangle: left edge 100, bottom row 100 + 24 - 1 =
  // 123.
  EXPECT_EQ(HATCHX1, 100);
  EXPECT_EQ(HATCHY2, 123);
  EXPECT_EQ(EACTIVE, field) << "the field is active again after the message";
  press({LEFT, 8});
  // The message ended the first editing session and the field was then activated again, so the
  // restore point is the ten-character text and no longer "01234567".
  press({27});
  EXPECT_EQ(text.str(), "01234567ab") << "Esc returns to the text at the refusal";
}

TEST_F(Edit, CopyAndCutFillTheClipboardExceptFromPasswordFields) {
  // Caret 5 and anchor 2 select characters 2 to 4, the one at the larger position being outside.
  start("abcdef", 5, 2);
  press({3}, CTRL);
  EXPECT_EQ(platform::clipboard_text(), "bcd");
  press({24}, CTRL);
  EXPECT_EQ(text.str(), "aef");
  EXPECT_EQ(platform::clipboard_text(), "bcd");
  start("abc", 2, 2);
  press({3}, CTRL);
  EXPECT_EQ(platform::clipboard_text(), "") << "nothing selected copies the empty text";

  // A known clipboard content makes an unwanted copy visible; even an empty one would replace it.
  platform::clipboard_set_text("kept");
  field->PASSWORD = true;
  start("secret", 7, 1);
  press({3}, CTRL);
  EXPECT_EQ(platform::clipboard_text(), "kept");
  press({24}, CTRL);
  EXPECT_EQ(platform::clipboard_text(), "kept");
  EXPECT_EQ(text.str(), "") << "cut in a password field only deletes";
}

TEST_F(Edit, PasswordFieldsMeasureTheirStars) {
  field->PASSWORD = true;
  start("abc", 4, 4);
  // Measuring leaves the displayed string in STRING1 and its pixel width in LENGTH1: three stars
  // of 8 pixels make 24.
  EDITSETSIZES(field);
  EXPECT_EQ(STRING1.str(), "***");
  EXPECT_EQ(LENGTH1, 24);
}

// A field made as a password draws its text masked at once, in the draw QEDIT makes, and its
// later draws look the same.
TEST_F(Edit, APasswordFieldIsMaskedFromItsFirstDraw) {
  auto drawn = [](const char* kept, bool password) {
    // Each run starts from a black screen and uses the same place and id, so two snapshots can
    // differ only through what the field draws.
    VIDEO123->CLS(QBLACK);
    MZSTRING t = kept;
    PEDIT e = QEDIT(9, 2, 100, 200, 200, 24, t, 10, password);
    const std::vector<uint8_t> first = snapshot();
    QEDITREFRESH(e);
    EXPECT_TRUE(snapshot() == first) << kept << ": a later draw looks the same";
    // The field is bound to the local string t, so it must be cleared before the lambda returns.
    QCLEAREDIT(e);
    return first;
  };
  // An ordinary field holding six literal stars is the reference image. Two different six-letter
  // passwords must match it, and the unmasked "secret" must not, which proves the comparison can
  // tell them apart.
  const std::vector<uint8_t> stars = drawn("******", false);
  EXPECT_TRUE(drawn("secret", true) == stars);
  EXPECT_TRUE(drawn("zzzzzz", true) == stars);
  EXPECT_FALSE(drawn("secret", false) == stars);
}

TEST_F(Edit, LeavingReportsUnchangedOrChangedAndEnterAlwaysChanged) {
  start("abc", 4, 4);
  // The report depends on comparing texts and not on whether keys were typed: "abc" becomes "abcx"
  // and then "abc" again, which counts as unchanged.
  press({'x', 8});
  ENTEREDIT(0);
  EXPECT_EQ(QEDITEVENT, 1) << "typed and deleted again: unchanged";
  start("abc", 4, 4);
  press({'x'});
  ENTEREDIT(0);
  EXPECT_EQ(QEDITEVENT, 2);
  start("abc", 4, 4);
  ENTEREDIT(1);
  EXPECT_EQ(QEDITEVENT, 2);
  EXPECT_EQ(ELOCATION, 0);
}

TEST_F(Edit, TabVisitsTheFieldsOfTheLevelInOrderSkippingSwitchedOff) {
  MZSTRING b = "bb", c = "cc", other = "oo";
  PEDIT second = QEDIT(5, 2, 100, 130, 200, 24, b, 10);
  PEDIT third = QEDIT(6, 2, 100, 160, 200, 24, c, 10);
  // A field belongs to the level that QINSTANCE holds when it is made, so this one lands on level
  // 1 and Tab on level 0 must pass it by.
  QINSTANCE = 1;
  PEDIT upper = QEDIT(7, 2, 100, 190, 200, 24, other, 10);
  QINSTANCE = 0;
  QEDITOFF(second);
  std::vector<PEDIT> visited;
  for (int i = 0; i < 4; ++i) {
    ACTIVATENEXTEDIT();
    visited.push_back(EACTIVE);
  }
  EXPECT_EQ(visited, (std::vector<PEDIT>{field, third, field, third}));
  EXPECT_EQ(ELOCATION2, 1) << "Tab selects the whole text";
  // No eligible field on a level: nothing happens, whatever is active elsewhere.
  QINSTANCE = 2;
  ACTIVATENEXTEDIT();
  EXPECT_EQ(EACTIVE, third);
  QINSTANCE = 1;
  ACTIVATENEXTEDIT();
  EXPECT_EQ(EACTIVE, upper);
}

TEST_F(Edit, ClearingFieldsOfOtherLevelsIsRefusedAndReported) {
  MZSTRING b;
  PEDIT second = QEDIT(5, 2, 100, 130, 200, 24, b, 10);
  QEDITACTIVATE(second);
  QINSTANCE = 3;
  QCLEAREDIT(second);
  EXPECT_EQ(EACTIVE, nullptr) << "the active field stops being active even when it stays";
  ASSERT_EQ(errors().size(), 1u);
  // The two reports are worded differently: this field is named through e^.next, the first-made
  // one below as e itself.
  EXPECT_EQ(errors()[0], "qClearEdit, e^.next=p/np^.instance = 0/nqInstance = 3");
  QCLEAREDIT(field);
  EXPECT_EQ(errors().back(), "qClearEdit, e=p/np^.instance = 0/nqInstance = 3");
  // Both fields belong to level 0, so the level has to be restored before they can be cleared.
  QINSTANCE = 0;
  QCLEAREDITS();
  EXPECT_EQ(EDITLIST, nullptr);
}

TEST_F(Edit, ColoursForNewFields) {
  QSETEDITCOLOR(QBLACK, VIDEO123->RGB(0, 0, 255), 0, 0);
  EXPECT_EQ(QCARATCOLOR, QWHITE);
  EXPECT_EQ(QEDITINSERTCOLOR, QBLACK);
  const TCOLOUR yellow = VIDEO123->RGB(255, 255, 0);
  QSETEDITCOLOR(QBLACK, VIDEO123->RGB(0, 0, 255), QRED, yellow);
  // The expected colour is yellow with the background's blue bits removed. Yellow has none, so
  // 0xFFFF00 remains; the top byte is compared separately.
  EXPECT_EQ(QEDITINSERTCOLOR & 0xFFFFFF, 0xFFFF00u & ~0x0000FFu);
  EXPECT_EQ(QEDITINSERTCOLOR & 0xFF000000u, yellow & 0xFF000000u);
}

// The mouse: press in the field at x, release a frame later.
class EditMouse : public Edit {
 protected:
  void click_at(int x) {
    script("frame 1\nMouseMove x=" + std::to_string(x) + " y=110\nMouseDown x=" + std::to_string(x) +
           " y=110 button=1 buttons=1\nframe 3\nMouseUp x=" + std::to_string(x) + " y=110 button=1\n");
    // The loop stops at the first frame that shows the button down, before the scripted release in
    // frame 3. Zeroing QMB0 then makes the press count as new.
    for (int i = 0; i < 10 && QMB == 0; ++i) QUELSOPROCESS();
    ASSERT_EQ(QMB, 1);
    QMB0 = 0;
    edit_step();
  }
};

// The results fit (x - 104 + 4) div 8 + 1, held between 1 and length + 1: 123 gives 3 and 124
// gives 4. The field's outermost pixels, 100 and 299, give the two ends, 1 and 7.
TEST_F(EditMouse, APressPutsTheCaretAtTheNearestCharacterBoundary) {
  text = "abcdef";
  // The text starts at x = 104 and every character is 8 wide: the middle of "c" is at 124.
  const struct {
    int x;
    MZINTEGER caret;
  } cases[] = {{123, 3}, {124, 4}, {100, 1}, {105, 1}, {299, 7}};
  for (const auto& c : cases) {
    DEACTIVATEEDIT();
    platform::null::reset();
    click_at(c.x);
    EXPECT_EQ(EACTIVE, field) << c.x;
    EXPECT_EQ(ELOCATION, c.caret) << c.x;
    EXPECT_EQ(ELOCATION2, c.caret) << "no selection: " << c.x;
  }
}

TEST_F(EditMouse, FieldsTooNarrowOrTooLowTakeNoInputButDoNotHang) {
  MZSTRING narrow_text = "a long text in a field narrower than one character";
  // The field is 7 pixels wide and a character 8, so no caret position can make a character fit.
  // Keys and clicks must still finish, with the caret staying at 1.
  PEDIT narrow = QEDIT(20, 2, 400, 100, 7, 24, narrow_text, 100);
  QEDITACTIVATE(narrow);
  ELOCATION = 1;
  press({END, LEFT, 'x', HOME});
  EXPECT_EQ(EACTIVE, narrow);
  EXPECT_EQ(ELOCATION, 1);
  DEACTIVATEEDIT();
  platform::null::reset();
  click_at(404);
  EXPECT_EQ(EACTIVE, narrow) << "the mouse placement settles too";
  DEACTIVATEEDIT();

  MZSTRING low_text = "abc";
  PEDIT low = QEDIT(21, 3, 400, 200, 100, 6, low_text, 10);
  ASSERT_NE(low, nullptr);
  QEDITACTIVATE(low);
  EXPECT_EQ(EACTIVE, nullptr) << "a field without an interior cannot be activated";
  QEDITREFRESH(low);
  // -1 switches the field to the system font, whose text is scaled to the interior height. With no
  // interior there is nothing to scale to, and the factor stays 1.
  low->EFONT = -1;
  QEDITREFRESH(low);
  EXPECT_EQ(low->ESCALE, 1);
  ACTIVATENEXTEDIT();
  EXPECT_NE(EACTIVE, low);
  EXPECT_TRUE(errors().empty());
}

TEST_F(Edit, SystemFontTextIsReducedToFitAndCachedPerColour) {
  MZSTRING a = "Hi", b = "Hi";
  EDITFONT = -1;
  // The interior of this field is 10 high, less than the text.
  MZINTEGER w = 0, h = 0;
  GETTEXTSIZE(w, h, TTFONTCURRENT, a);
  ASSERT_GT(h, 10);
  PEDIT red = QEDIT(30, 2, 100, 300, 100, 14, a, 10);
  // All divisions drop the remainder. A text 16 high would give 32 / 10 = 3, then 3 / 3 + 1 = 2,
  // and a reduced height of (16 + 1) / 2 = 8.
  const MZINTEGER scale = (2 * h / 10) / 3 + 1;
  EXPECT_EQ(red->ESCALE, scale);
  EXPECT_EQ(red->TEXTHEIGHT, (h + scale - 1) / scale);
  QSETEDITCOLOR(QRED, QWHITE, 0, 0);
  PEDIT red2 = QEDIT(31, 2, 100, 330, 100, 24, a, 10);
  QSETEDITCOLOR(QBLUE, QWHITE, 0, 0);
  // Text, font and size equal those of red2 and only the colour differs, so a cache that ignored
  // colour would hand back the red image.
  PEDIT blue = QEDIT(32, 2, 100, 360, 100, 24, b, 10);
  auto shows = [](PEDIT e, TCOLOUR c) {
    for (int y = 0; y < e->EDITIMAGE->MYHEIGHT; ++y)
      for (int x = 0; x < e->EDITIMAGE->MYWIDTH; ++x)
        if ((e->EDITIMAGE->GETPIXEL(x, y) & 0xFFFFFF) == (c & 0xFFFFFF)) return true;
    return false;
  };
  EXPECT_TRUE(shows(red2, QRED));
  EXPECT_TRUE(shows(blue, QBLUE)) << "the second colour is drawn, not the first one's image";
  EXPECT_FALSE(shows(blue, QRED));
}

}  // namespace

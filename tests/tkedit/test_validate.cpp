// Edit-value checks: what each check removes, the messages it shows with their placement, the
// beeps, the corrected text and the field made active again.
#include <string>
#include <vector>

#include "quelso2/qvalidate.h"
#include "tests/tkedit/edit_fixture.h"

namespace {

// Validation is exercised at two levels: CHECKFILENAME and CHECKPATH clean a string directly,
// while the CHECKEDIT functions correct the string bound to a field, explain the change in a
// message below it and see to which field is active afterwards. Each case compares the return
// value, the corrected text, the logged messages and the number of beeps. The message log and beep
// count are shared by all cases of a test, so a table loop clears the one and takes the difference
// of the other.
const std::string kNameChars = " can't contain any of the following characters:/n/n  \\ // : * ? \" < > |";
// The slashes are absent here because they separate folders in a path. The text is complete,
// whereas the file name version begins with a space and needs its noun put in front. "/n" is a
// slash and an n, not a C++ newline.
const std::string kPathChars = "Paths can't contain any of the following characters:/n/n  : * ? \" < > |";

class Validate : public EditToolkit {};

struct NameCase {
  const char* in;
  // True means the text was changed, so out differs from in exactly in those cases.
  bool result;
  const char* out;
  std::vector<std::string> messages;
};

TEST_F(Validate, FileNamesLoseRefusedCharactersAndTrailingStopsWithOneMessageAndBeepEach) {
  const std::string stops = "You aren't allowed fullstops at the end of the filenames.";
  // Messages go by kind of fault and not by character: "a?b..." loses one refused character and
  // three stops but gives two messages. Only trailing stops count, so the stop in " !=\t.x" stays,
  // and "..." shrinks to the empty text.
  const std::vector<NameCase> cases = {
      {"abc", false, "abc", {}},
      {"a:b", true, "ab", {"Filenames" + kNameChars}},
      {"level.", true, "level", {stops}},
      {"a?b...", true, "ab", {"Filenames" + kNameChars, stops}},
      {"...", true, "", {stops}},
      {"a\\b/c*d\"e<f>g|h", true, "abcdefgh", {"Filenames" + kNameChars}},
      {" !=\t.x", false, " !=\t.x", {}},
  };
  for (const NameCase& c : cases) {
    messages().clear();
    const int before = beeps();
    MZSTRING s = c.in;
    EXPECT_EQ(CHECKFILENAME(s), c.result) << c.in;
    EXPECT_EQ(s.str(), c.out) << c.in;
    EXPECT_EQ(messages(), c.messages) << c.in;
    EXPECT_EQ(beeps() - before, int(c.messages.size())) << c.in;
  }
}

TEST_F(Validate, TheFileNameNounNamesWhatIsChecked) {
  // The noun keeps its capital at the start of a message but is put in lower case inside a
  // sentence, hence "game names" below.
  FILENAMENAME = "Game names";
  MZSTRING s = "x.";
  EXPECT_TRUE(CHECKFILENAME(s));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "You aren't allowed fullstops at the end of the game names.");
}

struct PathCase {
  const char* in;
  // 0 means unchanged, 1 that refused characters were removed, and 2 that the clean-up of slashes
  // or trailing stops changed something. When both happen, 2 wins.
  MZINTEGER result;
  const char* out;
  std::vector<std::string> messages;
};

TEST_F(Validate, PathsAreCleanedAndRefusedCharactersExplained) {
  const std::string stops = "You aren't allowed fullstops at the end of the path.";
  // Forward slashes turn into backslashes and runs shrink to one, without a message: "c:/games//x"
  // gives 2 and no beep. A colon after the drive letter stays, but the second one in "c:\\a:b" is
  // removed. A path of slashes alone keeps one.
  const std::vector<PathCase> cases = {
      {"c:\\games\\x", 0, "c:\\games\\x", {}},
      {"c:/games//x", 2, "c:\\games\\x", {}},
      {"c:\\a:b", 1, "c:\\ab", {kPathChars}},
      {"a\\\\\\\\b", 2, "a\\b", {}},
      {"c:\\x.", 2, "c:\\x", {stops}},
      {"", 0, "", {}},
      {"/", 2, "\\", {}},
      {"//", 2, "\\", {}},
      // Both faults: both told, and the result is the clean-up's.
      {"c:\\a?.", 2, "c:\\a", {kPathChars, stops}},
  };
  for (const PathCase& c : cases) {
    messages().clear();
    const int before = beeps();
    MZSTRING s = c.in;
    EXPECT_EQ(CHECKPATH(s), c.result) << c.in;
    EXPECT_EQ(s.str(), c.out) << c.in;
    EXPECT_EQ(messages(), c.messages) << c.in;
    EXPECT_EQ(beeps() - before, int(c.messages.size())) << c.in;
  }
}

class ValidateEdit : public Validate {
 protected:
  void SetUp() override {
    Validate::SetUp();
    field = QEDIT(7, 2, 100, 100, 120, 24, text, 40);
    // A second field lets a test tell the field being checked from the one that was active before
    // the check.
    other = QEDIT(8, 2, 100, 140, 120, 24, other_text, 40);
  }
  // Where the last message window was placed, read through the hook.
  void capture_placement() {
    // The lambda captures nothing, so it can only hand the position out through static members. It
    // also writes the text to the shared log, which keeps messages() working while this hook is in
    // place.
    QMESSAGEWND5P = [](MZINTEGER x, MZINTEGER y, const MZSTRING& ws, const MZSTRING&, const MZSTRING&,
                       const MZSTRING&, const MZSTRING&) -> MZINTEGER {
      placed_x = x;
      placed_y = y;
      message_window_log().push_back(ws.str());
      return 999;
    };
  }
  static inline MZINTEGER placed_x = 0, placed_y = 0;
  MZSTRING text, other_text;
  PEDIT field = nullptr, other = nullptr;
};

struct EditCase {
  const char* check;
  const char* in;
  MZINTEGER result;
  const char* out;
  const char* message;  // empty: none shown
  int beeps;
};

// An unknown name gives -1, which no case expects, so a misspelt check fails its test.
MZINTEGER run_check(const std::string& check, PEDIT p) {
  if (check == "upper5000") return CHECKEDITUPPERINT(p, 5000, "Width");
  // A leading "*" drops the word "Maximum" or "Minimum" from the message and, as the 5000 cases
  // show, the thousands comma as well.
  if (check == "upper5000*") return CHECKEDITUPPERINT(p, 5000, "*Width");
  if (check == "upper100") return CHECKEDITUPPERINT(p, 100, "Compression");
  if (check == "upperreal") return CHECKEDITUPPERREAL(p, 2.5, "Zoom");
  if (check == "lowerint") return CHECKEDITLOWERINT(p, -3, "Offset");
  if (check == "lowerint*") return CHECKEDITLOWERINT(p, 10, "*Size");
  if (check == "lowerreal") return CHECKEDITLOWERREAL(p, 0.5, "Gap");
  if (check == "posint") return CHECKEDITPOSITIVEINT(p);
  if (check == "posreal") return CHECKEDITPOSITIVEREAL(p);
  if (check == "number") return CHECKEDITNUMBER(p);
  if (check == "filename") return CHECKEDITFILENAME(p);
  if (check == "path") return CHECKEDITPATH(p);
  return -1;
}

TEST_F(ValidateEdit, EachCheckCorrectsTheFieldAndExplainsBelowIt) {
  const std::string positive = "You can only enter positive numbers here!";
  // Limits are inclusive: 5000 passes an upper limit of 5000. Number checks delete offending
  // characters and keep the rest, so "1.2.3" keeps its first point and becomes "1.23", while the
  // whole-number check turns "-1.5" into "-15".
  const std::vector<EditCase> cases = {
      {"upper5000", "6000", 1, "5000", "Maximum Width = 5,000", 1},
      {"upper5000", "5000", 0, "5000", "", 0},
      {"upper5000*", "6000", 1, "5000", "Width = 5000", 1},
      {"upper100", "250", 1, "100", "Maximum Compression = 100", 1},
      {"upperreal", "3", 1, "2.5", "Maximum Zoom = 2.5", 1},
      {"lowerint", "-4", 1, "-3", "Minimum Offset = -3", 1},
      {"lowerint*", "9", 1, "10", "Size = 10", 1},
      {"lowerreal", "0.25", 1, "0.5", "Minimum Gap = 0.5", 0},
      {"lowerreal", "0.5", 0, "0.5", "", 0},
      {"posint", "12a3", 1, "123", "You can only enter positive numbers here!", 1},
      {"posint", "123", 0, "123", "", 0},
      {"posreal", "1.2.3", 1, "1.23", "You can only enter positive numbers or decimals here!", 1},
      {"number", "-12", 0, "-12", "", 0},
      {"number", "1-2", 1, "12", "You can only enter positive numbers here!", 1},
      {"number", "-1.5", 1, "-15", "You can only enter positive numbers here!", 1},
      // A "-" that becomes first only after removals is still refused.
      {"number", "x-1", 1, "1", "You can only enter positive numbers here!", 1},
  };
  capture_placement();
  for (const EditCase& c : cases) {
    messages().clear();
    const int before = beeps();
    text = c.in;
    // The other field is made active first, so the check must return to it and not to the field it
    // corrected.
    QEDITACTIVATE(other);
    EXPECT_EQ(run_check(c.check, field), c.result) << c.check << " " << c.in;
    EXPECT_EQ(text.str(), c.out) << c.check << " " << c.in;
    EXPECT_EQ(beeps() - before, c.beeps) << c.check << " " << c.in;
    EXPECT_EQ(EACTIVE, other) << "the field that was active is active again: " << c.check;
    if (*c.message) {
      ASSERT_EQ(messages().size(), 1u) << c.check << " " << c.in;
      EXPECT_EQ(messages()[0], c.message);
      EXPECT_EQ(placed_x, 80);
      // The field's bottom row is 100 + 24 - 1 = 123, so a window starting at 121 covers rows 121,
      // 122 and 123.
      EXPECT_EQ(placed_y, 121) << "the window overlaps the field's bottom by 3 pixels";
      EXPECT_EQ(HATCHX1, 100);
      EXPECT_EQ(HATCHY2, 123);
    } else {
      EXPECT_TRUE(messages().empty()) << c.check << " " << c.in;
    }
  }
}

TEST_F(ValidateEdit, NameAndPathChecksReactivateTheFieldOnlyForARefusal) {
  text = "a:b";
  EXPECT_EQ(CHECKEDITFILENAME(field), 1);
  EXPECT_EQ(EACTIVE, field);
  EXPECT_EQ(text.str(), "ab");
  // The field is active after the refusal, so it is deactivated here; otherwise the null check
  // after the next call would prove nothing.
  DEACTIVATEEDIT();

  text = "c:/x";
  // The field version returns 0 for a mere clean-up, where CHECKPATH gives 2. A result of 0
  // therefore does not mean that the text is untouched.
  EXPECT_EQ(CHECKEDITPATH(field), 0) << "only cleaned up";
  EXPECT_EQ(text.str(), "c:\\x");
  EXPECT_EQ(EACTIVE, nullptr);

  text = "c:\\a|b";
  EXPECT_EQ(CHECKEDITPATH(field), 1);
  EXPECT_EQ(EACTIVE, field);
}

TEST_F(ValidateEdit, NoFieldMeansNothingChecked) {
  for (const char* check : {"upper5000", "upperreal", "lowerint", "lowerreal", "posint", "posreal", "number",
                            "filename", "path"})
    EXPECT_EQ(run_check(check, nullptr), 0) << check;
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(beeps(), 0);
}

}  // namespace

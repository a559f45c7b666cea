// The toolkit's font table: loading from the generated fonts, letter case of the file names,
// missing files, font codes and removal.
#include <algorithm>
#include <cctype>

#include "mz8suite/features/mz8_ttf.h"
#include "mz8suite/mz8fonts.h"
#include "tests/tkres/tkres_fixture.h"

namespace {

class Fonts : public ToolkitTest {
 protected:
  // Copies the generated fonts into the program folder, each under the name RENAME gives it
  // (empty: left out).
  template <class F>
  void copy_fonts(F rename) {
    std::filesystem::create_directories(host("fonts"));
    for (const auto& e : std::filesystem::directory_iterator(data_tree() + "/fonts")) {
      if (!e.is_regular_file()) continue;
      const std::string to = rename(e.path().filename().string());
      // copy_file throws when the target already exists, so a test that copies more than once has
      // to remove the fonts folder first.
      if (!to.empty()) std::filesystem::copy_file(e.path(), host("fonts/" + to));
    }
  }
  // Returns the message of the toolkit's exception, or an empty string when nothing was thrown;
  // the empty text then fails the caller's check of how it starts.
  static std::string fatal_text_of(void (*f)()) {
    try {
      f();
    } catch (const EMZ8EXCEPTION& e) {
      return e.what();
    }
    return "";
  }
};

std::string lower(std::string s) {
  // The cast keeps characters above 127 from reaching tolower as negative numbers, for which its
  // behaviour is undefined.
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}
std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(uint8_t(c)));
  return s;
}

}  // namespace

TEST_F(Fonts, EveryRowLoadsFromTheGeneratedFontsAsTrueTypeAtItsSize) {
  MAINDIR = data_tree_internal();
  LOADFONTS();
  int n = 0;
  const FontRow* rows = font_table(n);
  for (int i = 0; i < n; ++i) {
    // A row holds the address of a font variable, so the font is read here, after LOADFONTS has
    // filled it.
    TFONT* f = *rows[i].slot;
    ASSERT_NE(f, nullptr) << rows[i].file;
    EXPECT_NE(dynamic_cast<TFONT_TRUETYPE*>(f), nullptr) << rows[i].file;
    EXPECT_EQ(f->CHARSIZEX, rows[i].x) << rows[i].file;
    EXPECT_EQ(f->CHARSIZEY, rows[i].y) << rows[i].file;
    EXPECT_EQ((f->FONTFLAGS & FONT_ANTIALIAS) != 0, rows[i].smooth) << rows[i].file;
    EXPECT_GT(f->TEXTWIDTH("Ag"), 0) << rows[i].file;
  }
  // Slots outside the table stay empty.
  for (int s : {1, 12, 19, 49, 92, 111, 200}) EXPECT_EQ(TTF[s], nullptr) << s;
}

TEST_F(Fonts, FontCodesLeadToTheirFonts) {
  MAINDIR = data_tree_internal();
  LOADFONTS();
  struct Case {
    MZINTEGER code;
    TFONT* font;
  };
  // Built after LOADFONTS because it copies the font pointers. Codes 1 to 4 and -7 lead to the F
  // variables, 13 and above to TTF slots, and codes without a font give null.
  const Case cases[] = {{0, RAWFONT1}, {1, F1},       {2, F2},        {3, F3},        {4, F4},
                        {-7, F7},      {13, TTF[13]}, {95, TTF[95]},  {110, TTF[110]}, {5, nullptr},
                        {-1, nullptr}, {201, nullptr}, {-8, nullptr}};
  for (const Case& c : cases) EXPECT_EQ(font_of_code(c.code), c.font) << c.code;
  EXPECT_NE(F3, F2);
  EXPECT_NE(TTF[13], MESSAGEHEADERFONT);  // one face, two objects
}

TEST_F(Fonts, FileNamesMatchWhateverTheirLetterCase) {
  // The table spells one file "SF Chaerilidae.TTF" and "SF Chaerilidae.ttf", "LUCIDA_1.TTF" and
  // "Lucida_1.ttf"; on a file system that tells case apart, every spelling must still load.
  std::filesystem::create_directories(host("probe"));
  std::ofstream(host("probe/a")).put('x');
  ASSERT_FALSE(std::filesystem::exists(host("probe/A"))) << "the temporary folder ignores case";
  // The unary plus turns both lambdas into plain function pointers, since the braced list needs
  // one common type.
  for (auto rename : {+[](const std::string& s) { return lower(s); }, +[](const std::string& s) { return upper(s); }}) {
    // Emptying the slots first makes the check below meaningful: a font left from the previous
    // round would hide a failed load.
    REMOVEFONTS();
    std::filesystem::remove_all(host("fonts"));
    copy_fonts(rename);
    LOADFONTS();
    int n = 0;
    const FontRow* rows = font_table(n);
    for (int i = 0; i < n; ++i) EXPECT_NE(*rows[i].slot, nullptr) << rows[i].file;
  }
}

TEST_F(Fonts, MissingFontsTheToolkitWritesWithAreFatalNamingTheFile) {
  struct Case {
    const char* left_out;
    const char* fatal;  // the start of the fatal text
  };
  const std::string folder = home_.internal();
  const Case cases[] = {{"Lucida_h.ttf", "messageHeaderFont = NIL"},
                        {"Lucida_1.ttf", "Unable to load the font "},
                        {"px10.ttf", "Unable to load the font "}};
  for (const Case& c : cases) {
    REMOVEFONTS();
    std::filesystem::remove_all(host("fonts"));
    copy_fonts([&](const std::string& s) { return s == c.left_out ? std::string() : s; });
    const std::string text = fatal_text_of(LOADFONTS);
    EXPECT_EQ(text.rfind(c.fatal, 0), 0u) << c.left_out << ": " << text;
    // The header font's message names no file, so the path is looked for only in the others. Both
    // sides are lowered because the table may spell a name in another case.
    if (std::string(c.fatal) != "messageHeaderFont = NIL") {
      EXPECT_NE(lower(text).find(lower(folder + "fonts\\" + c.left_out)), std::string::npos) << text;
    }
  }
}

TEST_F(Fonts, OtherMissingFontsLeaveTheirSlotsEmpty) {
  // Two files are left out but three slots end up empty, so one file serves two slots. Slot 17
  // shows that a gap does not stop the loading.
  copy_fonts([](const std::string& s) { return s == "Futured.TTF" || s == "Advanceb.ttf" ? std::string() : s; });
  LOADFONTS();
  EXPECT_EQ(TTF[16], nullptr);
  EXPECT_EQ(TTF[18], nullptr);
  EXPECT_EQ(TTF[94], nullptr);
  EXPECT_NE(TTF[17], nullptr);
  EXPECT_NE(MESSAGEHEADERFONT, nullptr);
}

TEST_F(Fonts, RemovingFreesAllButTheRawFont) {
  MAINDIR = data_tree_internal();
  LOADFONTS();
  // Set by hand so that the false found afterwards can only come from REMOVEFONTS.
  INIT2COMPLETE = true;
  TFONT* raw = RAWFONT1;
  REMOVEFONTS();
  EXPECT_FALSE(INIT2COMPLETE);
  // The list copies the variables after the removal, so it sees their present values.
  for (TFONT* f : {F1, F2, F3, F4, F7, MESSAGEHEADERFONT}) EXPECT_EQ(f, nullptr);
  for (int s = 1; s <= MAXTTF; ++s) EXPECT_EQ(TTF[s], nullptr) << s;
  EXPECT_EQ(RAWFONT1, raw);
}

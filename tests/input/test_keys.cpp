// Keyboard buffer: the codes each typed key places, the ring's capacity and the code translation.
#include "tests/input/input_fixture.h"

namespace {

// One row of the typed-key table. All its events fall in a single script frame, so codes lists
// what one pump leaves in the keyboard buffer, in reading order; an empty list means the events
// place nothing.
struct TypedCase {
  const char* name;
  const char* events;  // script lines of one frame
  std::vector<TKEY> codes;
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

// Many keys without a character place two codes, a zero and then a number that is often the scan
// code: F1 has scan 0x3B and gives 0, 59. F11 differs, with scan 0x57 (87) but code 133. Keys with
// a fixed US character place it at the key press, and the Char line that follows adds no second
// code: ShiftAndOne gives one 33, and ShiftAndZero gives its ')' with no Char at all.
const TypedCase kTyped[] = {
    {"F1", "KeyDown vk=112 scan=0x3B\nKeyUp vk=112 scan=0x3B", {0, 59}},
    {"F11", "KeyDown vk=122 scan=0x57", {0, 133}},
    {"ShiftAndOne", "KeyDown vk=16 scan=0x2A\nKeyDown vk=49 scan=0x02\nChar ch=33", {33}},
    {"ShiftAndZero", "KeyDown vk=16 scan=0x2A\nKeyDown vk=48 scan=0x0B", {')'}},
    {"CtrlAndFive", "KeyDown vk=17 scan=0x1D\nKeyDown vk=53 scan=0x06", {0, 6}},
    {"CtrlAndZero", "KeyDown vk=17 scan=0x1D\nKeyDown vk=48 scan=0x0B", {0, 11}},
    {"PlainDigit", "KeyDown vk=55 scan=0x08\nChar ch=55", {'7'}},
    {"PageDown", "KeyDown vk=34 scan=0x51 ext=1", {0, 81}},
    {"Up", "KeyDown vk=38 scan=0x48 ext=1", {0, 72}},
    {"KeypadFiveNumLock", "KeyDown vk=101 scan=0x4C\nChar ch=53", {'5'}},
    {"KeypadFiveNoNumLock", "KeyDown vk=12 scan=0x4C", {0, 253}},
    {"KeypadPlus", "KeyDown vk=107 scan=0x4E\nChar ch=43", {'+'}},
    {"Semicolon", "KeyDown vk=186 scan=0x27\nChar ch=59", {';'}},
    {"ShiftSemicolon", "KeyDown vk=16 scan=0x2A\nKeyDown vk=186 scan=0x27\nChar ch=58", {':'}},
    {"ShiftQuote", "KeyDown vk=16 scan=0x2A\nKeyDown vk=222 scan=0x28", {'"'}},
    {"Letter", "KeyDown vk=65 scan=0x1E\nChar ch=97", {'a'}},
    {"LetterThenDigit", "KeyDown vk=66 scan=0x30\nChar ch=98\nKeyDown vk=50 scan=0x03\nChar ch=50",
     {'b', '2'}},
    // The quote key keeps its US character whatever the layout types; other
    // keys give the layout's character as its Windows-1252 byte.
    {"QuoteKeyKeepsUsLayout", "KeyDown vk=222 scan=0x28\nChar ch=0xE9", {'\''}},
    {"LayoutLetter", "KeyDown vk=192 scan=0x27\nChar ch=0xF6", {0xF6}},
    {"CtrlLetterTypesNothing", "KeyDown vk=17 scan=0x1D\nKeyDown vk=67 scan=0x2E", {3}},
    {"KeyWithoutCharacter", "KeyDown vk=124 scan=0x64", {0x164}},
    {"Modifiers", "KeyDown vk=16 scan=0x2A\nKeyDown vk=17 scan=0x1D\nKeyDown vk=20 scan=0x3A", {}},
    {"SystemKeyPlacesNothing", "KeyDown vk=18 scan=0x38 sys=1\nKeyDown vk=88 scan=0x2D sys=1", {}},
    {"StrayCharacterIgnored", "Char ch=120", {}},
    {"Pause", "KeyDown vk=19 scan=0x45", {0, 255}},
    {"EscEmptiesTheBuffer",
     "KeyDown vk=65 scan=0x1E\nChar ch=97\nKeyDown vk=66 scan=0x30\nChar ch=98\n"
     "KeyDown vk=67 scan=0x2E\nChar ch=99\nKeyDown vk=27 scan=0x01",
     {27}},
    {"KeysAfterEsc", "KeyDown vk=27 scan=0x01\nKeyDown vk=13 scan=0x1C", {27, 13}},
};

class TypedKeys : public ShellInput, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedKeys, PlaceTheirCodesInOrder) {
  script(std::string("frame 0\n") + GetParam().events + "\n");
  frame();
  EXPECT_EQ(buffered(), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(Table, TypedKeys, ::testing::ValuesIn(kTyped),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl is stronger than Shift in this table: key 57 gives '(' with Shift, but the pair 0, 10 with
// Shift and Ctrl together. A false result means the table has no codes for the key, as with
// letters, whose codes come from the Char event in the typed cases above.
TEST(KeyTable, DigitsAndPunctuationFollowTheUsLayout) {
  struct Row { int vk; bool shift, ctrl; std::vector<TKEY> codes; };
  const Row rows[] = {
      {48, false, false, {48}}, {57, true, false, {'('}}, {52, true, false, {'$'}},
      {54, true, false, {'^'}}, {49, false, true, {0, 2}}, {57, true, true, {0, 10}},
      {187, false, false, {'='}}, {187, true, false, {'+'}}, {189, true, false, {'_'}},
      {219, false, false, {'['}}, {221, true, false, {'}'}}, {3, false, false, {0, 254}},
      {44, false, false, {0, 253}}, {121, false, false, {0, 68}}, {95, false, false, {0, 195}},
  };
  for (const Row& r : rows) {
    KeyCodes c;
    ASSERT_TRUE(key_table_codes(r.vk, r.shift, r.ctrl, c)) << r.vk;
    EXPECT_EQ(std::vector<TKEY>(c.code, c.code + c.count), r.codes) << r.vk;
  }
  KeyCodes c;
  EXPECT_FALSE(key_table_codes('Q', false, false, c));   // the layout's letter
  EXPECT_FALSE(key_table_codes(110, false, false, c));   // keypad point
  EXPECT_FALSE(key_table_codes(191, true, false, c));    // slash key
}

// A mapped value is 0x100 plus the second code of a pair: F11 places 0, 133, and 256 + 133 is
// 0x185, which becomes KEY_F11. Only the low half is looked up, so 0x7013B turns into KEY_F1 with
// 0x70000 still set. Values with no mapping come back unchanged.
TEST(KeyTranslate, MapsScanCodeValuesAndKeepsTheHighHalf) {
  TKEYBD_BUFFERED kb;
  const std::pair<TKEY, TKEY> cases[] = {
      {0x13B, KEY_F1},      {0x144, KEY_F10},     {0x185, KEY_F11},   {0x186, KEY_F12},
      {0x147, KEY_HOME},    {0x14C, KEY_PAD5},    {0x151, KEY_PAGEDOWN}, {0x152, KEY_INSERT},
      {0x153, 0x153},       {0x13A, 0x13A},       {0x145, 0x145},     {65, 65},
      {0x7013B, 0x70000 | KEY_F1}, {0x70041, 0x70041},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(kb.TRANSLATE(in), out) << std::hex << in;
}

TEST(KeyRing, KeepsThirtyOneAndDropsTheNewest) {
  TKEYBD_BUFFERED kb;
  // Codes 1 to 32 are offered to an empty ring; the last one finds it full and is dropped without
  // disturbing the 31 older ones.
  for (TKEY k = 1; k <= 32; ++k) kb.KEYPLACE(k);
  std::vector<TKEY> read;
  while (kb.KEYWAITING()) read.push_back(kb.KEYREAD());
  ASSERT_EQ(read.size(), 31u);
  EXPECT_EQ(read.front(), 1u);
  EXPECT_EQ(read.back(), 31u);

  // Full again; one read makes room for exactly one more, and order survives the wrap.
  for (TKEY k = 100; k < 131; ++k) kb.KEYPLACE(k);
  // The ring holds 100 to 130 here, so 999 is lost. Reading 100 frees one place, 131 takes it and
  // 998 is lost again, which leaves 101 to 131.
  kb.KEYPLACE(999);
  EXPECT_EQ(kb.KEYREAD(), 100u);
  kb.KEYPLACE(131);
  kb.KEYPLACE(998);
  read.clear();
  while (kb.KEYWAITING()) read.push_back(kb.KEYREAD());
  ASSERT_EQ(read.size(), 31u);
  EXPECT_EQ(read.front(), 101u);
  EXPECT_EQ(read.back(), 131u);
  EXPECT_EQ(kb.MZDESCRIPTION(), "Buffered keyboard handler");
}

TEST(KeyRing, ReadWithoutPumpOnEmptyGivesNoKey) {
  TKEYBD_BUFFERED kb;
  EXPECT_FALSE(kb.KEYWAITING());
  EXPECT_EQ(kb.KEYREAD(), KEY_NONE);
}

TEST_F(ShellInput, KeyWaitingPumpsOnceForAKeyTypedJustBefore) {
  script("frame 0\nKeyDown vk=13 scan=0x1C\n");
  // The test depends on this hook: no frame() has run, so KEYWAITING can only find the Enter key
  // by pumping through it.
  ASSERT_EQ(KEYBOARD()->KEYREADIDLE, &WINSHELL_PROCESS);
  EXPECT_TRUE(KEYWAITING());
  EXPECT_EQ(KEYREAD(), 13u);
  EXPECT_FALSE(KEYWAITING());
}

TEST_F(ShellInput, EscReleasesHeldKeysButNotItself) {
  // The first frame leaves the letter and Shift held and code 97 unread. Esc in the second frame
  // clears both key states and also the unread code, so the buffer holds 27 alone.
  script("frame 0\nKeyDown vk=65 scan=0x1E\nChar ch=97\nKeyDown vk=16 scan=0x2A\n"
         "frame 1\nKeyDown vk=27 scan=0x01\n");
  frame();
  EXPECT_TRUE(QKEYS[65]);
  EXPECT_TRUE(QKEYS[16]);
  frame();
  EXPECT_FALSE(QKEYS[65]);
  EXPECT_FALSE(QKEYS[16]);
  EXPECT_TRUE(QKEYS[27]);
  EXPECT_EQ(buffered(), std::vector<TKEY>{27});
}

}  // namespace

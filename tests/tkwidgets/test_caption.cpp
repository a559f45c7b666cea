// Caption markup: shortcut keys of every kind, underline, tooltip and icons, escaping and
// stripping, and the underline drawn under one character.
#include "mz8suite/mz8fonts.h"
#include "quelso2/qcaption.h"
#include "tests/tkwidgets/widgets_fixture.h"

namespace {

// One shortcut as stored in a button: the key's code from KCHAR and its kind from KCHAR2. The
// defaulted comparison lets whole key lists be compared, order included.
struct Key {
  int code, kind;
  bool operator==(const Key&) const = default;
};

// What read_caption left in the button. uline counts characters from 1, and -1 means no underline.
struct Parsed {
  std::string text, tip;
  int uline;
  std::vector<Key> keys;
};

// Caption text goes through parse, which runs read_caption on a button of its own, so markup can
// be checked without the button list. Icons are the exception: they are pasted to VIDEO123 during
// the reading, inside the button's rectangle.
class Caption : public WidgetTest {
 protected:
  static Parsed parse(const std::string& markup) {
    TBUTTON b;
    // The event appears in reports about the caption, and the rectangle decides where icons are
    // centred and clipped, so both are set before the reading.
    b.EVENT = 42;
    b.X = 100, b.Y = 100, b.W = 40, b.H = 30;
    read_caption(b, MZSTRING(markup));
    Parsed p{std::string(b.TXT.view()), std::string(b.HELPTIP.view()), b.ULINE, {}};
    // A slot whose code is 0 is empty and is skipped.
    for (int i = 0; i < BUTTON_KEYS; ++i)
      if (b.KCHAR[size_t(i)] != 0) p.keys.push_back({b.KCHAR[size_t(i)], b.KCHAR2[size_t(i)]});
    return p;
  }
};

}  // namespace

// Underlining markers store the letter in upper case, while "#", "%" and "@" store the next
// character as it is and show nothing. In "Sa^ve" the marker goes, v becomes character 3 of "Save"
// and the key is V of kind 1. A doubled marker stands for the character itself.
TEST_F(Caption, MarkupTable) {
  struct Case {
    std::string markup;
    std::string text, tip;
    int uline;
    std::vector<Key> keys;
  };
  const std::string esc(1, char(27));
  const Case cases[] = {
      {"&Help Topics~Open the Help Topics which contains the Tutorials#M", "Help Topics",
       "Open the Help Topics which contains the Tutorials", 1, {{'H', 0}, {'M', 0}}},
      {"~Help (F1)#p", "", "Help (F1)", -1, {{'p', 0}}},
      {"&Ignore && Continue (ESC)#" + esc, "Ignore & Continue (ESC)", "", 1, {{'I', 0}, {27, 0}}},
      {"Sa^ve", "Save", "", 3, {{'V', 1}}},
      {"*Copy", "Copy", "", 1, {{'C', 2}}},
      {"`5 items", "5 items", "", 1, {{'5', 4}}},
      {"$Menu", "Menu", "", 1, {{'M', 4}, {'M', 3}, {'M', 1}, {'M', 0}}},
      {"%x@y", "", "", -1, {{'x', 4}, {'y', 3}}},
      {"!!Wow!", "!Wow", "", -1, {{1, 5}}},
      {"!File", "File", "", -1, {{1, 5}}},
      {"a~~b__c", "a~b_c", "", -1, {}},
      {"_x-&.", "x-.", "", 3, {}},  // the last underline wins; a full stop gives no key
      {"##%%@@&&^^**``$$", "#%@&^*`$", "", -1, {}},
      {"Ok~tip &here", "Ok", "tip here", 3, {{'H', 0}}},  // underline in the tooltip: past the text
      {"end&", "end", "", -1, {}},                        // markers at the very end are dropped
      {"end#", "end", "", -1, {}},
      {std::string("\xFF\x01") + "&b", "&b", "", -1, {}},  // the character after an icon is plain text
      {std::string("x\xFF\x00y", 4), std::string("x\0y", 3), "", -1, {}},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.markup);
    EXPECT_EQ(p.text, c.text) << c.markup;
    EXPECT_EQ(p.tip, c.tip) << c.markup;
    EXPECT_EQ(p.uline, c.uline) << c.markup;
    EXPECT_EQ(p.keys, c.keys) << c.markup;
  }
  // "$Menu" fills four key slots, and even that row must pass without a report.
  EXPECT_TRUE(errors().empty());
}

TEST_F(Caption, AFifthKeyIsReportedAndDropped) {
  // "#Q" takes one slot and "$M" asks for four more, of kinds 4, 3, 1 and 0. The last, kind 0,
  // finds no room; the report ends in the button's event, 42.
  const Parsed p = parse("#Q$Menu");
  EXPECT_EQ(p.keys, (std::vector<Key>{{'Q', 0}, {'M', 4}, {'M', 3}, {'M', 1}}));
  EXPECT_EQ(errors(), (std::vector<std::string>{"qButton/ntoo many keys for the button/n42"}));
}

TEST_F(Caption, IconsArePastedCentredAndClippedOrSkippedWhenMissing) {
  load_resources();
  VIDEO123->CLS(rgb(0, 0, 0));
  const auto blank = snapshot();
  // Tables and numbers that hold no image paste nothing.
  for (const std::string& m : {std::string("\xFD\x05"), std::string("\xFE\x05"), std::string("\xFF\xFA")})
    parse(m);
  EXPECT_EQ(snapshot(), blank);
  TIMAGE* icon = QIMAGE[1];
  ASSERT_NE(icon, nullptr);
  // The icon code stands after the tilde, yet it is still drawn and adds nothing to the tooltip.
  const Parsed p = parse(std::string("Files~Open a file") + "\xFF\x01");
  EXPECT_EQ(p.text, "Files");
  EXPECT_EQ(p.tip, "Open a file");
  // An icon larger than the button starts outside it: one 48 wide would give x0 = 100 + (40 - 48)
  // / 2 = 96, and its first four columns would be clipped.
  const int x0 = 100 + (40 - icon->MYWIDTH) / 2, y0 = 100 + (30 - icon->MYHEIGHT) / 2;
  bool changed_inside = false, changed_outside = false;
  // The scan takes in a margin of 10 pixels on every side of the button, which covers x 100 to 139
  // and y 100 to 129, so drawing just past an edge is noticed.
  for (int y = 90; y < 140; ++y)
    for (int x = 90; x < 150; ++x) {
      const bool in = x >= 100 && x < 140 && y >= 100 && y < 130;
      const bool differs = VIDEO123->GETPIXEL(x, y) != VIDEO123->RGB(0, 0, 0);
      (in ? changed_inside : changed_outside) |= differs;
    }
  EXPECT_TRUE(changed_inside);
  EXPECT_FALSE(changed_outside) << "clipped to the button";
  // Every pixel the icon put inside the button is the icon's own at the centred place.
  int matched = 0, misplaced = 0;
  for (int iy = 0; iy < icon->MYHEIGHT; ++iy)
    for (int ix = 0; ix < icon->MYWIDTH; ++ix) {
      const int x = x0 + ix, y = y0 + iy;
      if (x < 100 || x >= 140 || y < 100 || y >= 130) continue;
      const uint32_t got = VIDEO123->GETPIXEL(x, y) & 0xFFFFFF;
      // A pixel still black may be a see-through part of the icon or a black one; the two look the
      // same here, so it counts neither way.
      if (got == (VIDEO123->RGB(0, 0, 0) & 0xFFFFFF)) continue;  // left as it was
      (got == (icon->GETPIXEL(ix, iy) & 0xFFFFFF) ? matched : misplaced) += 1;
    }
  // Without this, an icon whose pixels were all skipped would pass the misplaced check.
  EXPECT_GT(matched, 0);
  EXPECT_EQ(misplaced, 0) << "the icon stands at (" << x0 << ", " << y0 << ")";
  MZINTEGER cx1, cy1, cx2, cy2;
  // Pasting narrows the clip region to the button. It has to be the full 640 by 480 screen again
  // afterwards, or later drawing would be cut off.
  VIDEO123->GETCLIPREGION(cx1, cy1, cx2, cy2);
  EXPECT_EQ(std::vector<int>({cx1, cy1, cx2, cy2}), std::vector<int>({0, 0, 639, 479}));
}

TEST_F(Caption, EscapedTextStripsBackToItself) {
  // The text holds each of the eleven marker characters, so one that FORBUTTON left single would
  // be lost or become a key.
  const std::string plain = "50% off & more! #1 @home *new* _x_ ^up^ $5 `q` ~t~";
  const MZSTRING escaped = FORBUTTON(MZSTRING(plain));
  EXPECT_EQ(std::string(BUTTONTEXT(escaped).view()), plain);
  EXPECT_EQ(parse(std::string(escaped.view())).text, plain) << "shown unchanged";
  EXPECT_TRUE(parse(std::string(escaped.view())).keys.empty());
  EXPECT_EQ(FORBUTTON("a%b&c"), "a%%b&&c");
  // The byte 0xFF is followed by a zero instead of being doubled. The lengths are given because a
  // zero byte would otherwise end the literal.
  EXPECT_EQ(FORBUTTON(MZSTRING(std::string("\xFF", 1))), MZSTRING(std::string("\xFF\x00", 2)));
  // Doubling 200 percent signs would give 400 characters; the result stops at 255.
  EXPECT_EQ(FORBUTTON(MZSTRING(std::string(200, '%'))).size(), 255u);
}

TEST_F(Caption, StrippingTable) {
  struct Case {
    std::string markup, text;
  };
  const Case cases[] = {
      {"&Ignore && Continue (ESC)#" + std::string(1, char(27)), "Ignore & Continue (ESC)"},
      {"Help~the tooltip", "Help"},
      {"a~~b", "a~b"},
      {"!File !!", "File !"},
      {"#Qx%%", "x%"},
      {"_u$v", "uv"},
      {std::string("i\xFF\x02j"), "ij"},
      {std::string("k\xFE\xFEl"), std::string("k\xFEl")},
      {"tail#", "tail"},
  };
  // Stripping drops the tooltip, single markers, icon codes and the characters that serve only as
  // keys: in "#Qx%%" the Q goes with its marker, x stays and the pair becomes one percent sign.
  for (const Case& c : cases) EXPECT_EQ(std::string(BUTTONTEXT(MZSTRING(c.markup)).view()), c.text) << c.markup;
  // The character after a single underline marker shows as it is, markers included: the text is
  // what the caption reader draws.
  const Case marked[] = {{"&#X", "#X"}, {"^%Y", "%Y"}, {"_&Z", "&Z"}, {"*~t", "~t"}, {"$!a", "!a"}, {"`@b", "@b"},
                         {"&&#Qx", "&x"}, {"a&", "a"}};
  // In "&&#Qx" the doubled ampersand is plain text, so the "#" after it is still a marker and
  // takes the Q, leaving "&x". Both readers have to agree on every row.
  for (const Case& c : marked) {
    EXPECT_EQ(std::string(BUTTONTEXT(MZSTRING(c.markup)).view()), c.text) << c.markup;
    EXPECT_EQ(parse(c.markup).text, c.text) << c.markup;
  }
}

TEST_F(Caption, UnderlineDrawsOneLineUnderTheCharacter) {
  load_resources();
  TFONT* f = F1;
  ASSERT_NE(f, nullptr);
  const uint32_t black = rgb(0, 0, 0), red = rgb(255, 0, 0);
  struct Case {
    MZINTEGER z;
    bool line;
  };
  // The position counts from 1 as ULINE does: 0 means none, 2 is the b, and 4 is past the end of
  // "abc".
  for (const Case c : {Case{0, false}, Case{2, true}, Case{4, false}}) {
    VIDEO123->CLS(black);
    UNDERLINE(f, 10, 10, c.z, "abc", red);
    const MZINTEGER y = 10 + f->CHARSIZEY + 2;
    // The line runs from the first column after "a" to the last column of "ab". If both letters
    // were 8 wide, that would be 18 to 25, 8 pixels.
    const MZINTEGER x1 = 10 + f->TEXTWIDTH("a"), x2 = 10 + f->TEXTWIDTH("ab") - 1;
    int on_line = 0;
    for (int x = 0; x < 100; ++x) on_line += VIDEO123->GETPIXEL(x, y) == red;
    // The count rules out a line that is too long or too short, and the two end pixels below fix
    // where it stands.
    EXPECT_EQ(on_line, c.line ? x2 - x1 + 1 : 0) << c.z;
    if (c.line) {
      EXPECT_EQ(VIDEO123->GETPIXEL(x1, y), red);
      EXPECT_EQ(VIDEO123->GETPIXEL(x2, y), red);
    }
  }
}

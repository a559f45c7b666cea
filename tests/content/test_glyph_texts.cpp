// Measures every text the game writes with its glyph sheet, by the glyph
// writer's own rules, against the screen edge and the column it stands in.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "content/lib/sheet.h"

namespace {

std::vector<content::DecodedImage> glyph_sheet() {
  std::ifstream f(std::string(BRELLIES_BINARY_DIR) + "/data/Brellies/abc.qsp", std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  std::vector<content::DecodedImage> g;
  EXPECT_TRUE(content::decode_sheet(bytes, g));
  return g;
}

// The writer's advance for a text: letters (either case) and digits advance
// by their glyph's width (halved, rounded down, in the small set), a space or
// a comma by 10 (5), anything else not at all.
int advance(const std::vector<content::DecodedImage>& g, int set, const std::string& s) {
  int pen = 0;
  for (char ch : s) {
    int glyph = 0;
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    if (ch >= 'A' && ch <= 'Z') glyph = ch - 64;
    else if (ch >= '1' && ch <= '9') glyph = ch - 48 + 26;
    else if (ch == '0') glyph = 36;
    if (glyph) pen += set == 1 ? g[glyph - 1].w : g[glyph - 1].w / 2;
    else if (ch == ' ' || ch == ',') pen += set == 1 ? 10 : 5;
  }
  return pen;
}

std::string with_commas(unsigned long long v) {
  std::string d = std::to_string(v), out;
  for (size_t i = 0; i < d.size(); ++i) {
    if (i && (d.size() - i) % 3 == 0) out += ',';
    out += d[i];
  }
  return out;
}

// A text as the game writes it, at its top-left corner, with the x its room
// ends at: the screen's edge or where the next column starts.
struct Placed { std::string text; int set, x, y, limit; };

std::vector<Placed> game_texts(const std::vector<content::DecodedImage>& g) {
  std::vector<Placed> t;
  // The widest number of n digits: the widest digit glyph at every place.
  char wide = '1';
  for (char d = '0'; d <= '9'; ++d)
    if (advance(g, 1, std::string(1, d)) > advance(g, 1, std::string(1, wide))) wide = d;
  auto widest = [&](int digits, bool commas) {
    std::string s;
    for (int i = 0; i < digits; ++i) {
      if (commas && i && (digits - i) % 3 == 0) s += ',';
      s += wide;
    }
    return s;
  };
  // Extra games' results.
  for (const char* diff : {"Easy", "Medium", "Hard"}) {
    for (const char* len : {"Quick", "Moderate", "Long"}) {
      t.push_back({std::string(len) + " " + diff + " Enemy Invasion", 1, 40, 40, 640});
      t.push_back({std::string(len) + " " + diff + " Enemy Invasion Shooting Range", 1, 40, 40, 640});
    }
    t.push_back({std::string(diff) + " Duck Shooting Range", 1, 40, 40, 640});
  }
  t.push_back({"you died", 1, 40, 70, 640});
  t.push_back({"you clocked the level", 1, 40, 80, 640});
  t.push_back({"total score", 1, 40, 160, 640});
  t.push_back({"laser accuracy", 1, 40, 260, 640});
  t.push_back({"NA percent", 1, 40, 300, 640});
  for (int p = 0; p <= 100; ++p) {
    t.push_back({std::to_string(p) + " percent completed", 1, 40, 100, 640});
    t.push_back({std::to_string(p) + " percent", 1, 40, 300, 640});
  }
  t.push_back({widest(12, true), 1, 40, 200, 640});  // scores are capped at 999,999,999,999
  t.push_back({"press any button to continue", 1, 100, 350, 640});
  // A level's results and the hoop round.
  t.push_back({"victory", 1, 40, 40, 280});
  // The score units of the campaign's levels 1 to 50, and 5000 for the rest.
  const long long units[] = {5000,    10,      13,      16,      20,      26,      33,      42,      54,
                             70,      91,      110,     150,     190,     250,     330,     430,     560,
                             730,     950,     1200,    1600,    2000,    2700,    3500,    4500,    5900,
                             7700,    10000,   13000,   17000,   22000,   28000,   37000,   48000,   63000,
                             82000,   100000,  130000,  180000,  230000,  300000,  390000,  510000,  670000,
                             870000,  1100000, 1400000, 1900000, 2400000, 3200000};
  for (int level = 1; level <= 50; ++level)
    t.push_back({"attained entry level " + with_commas(level + 3), 1, 280, 40, 640});
  for (long long u : units) {
    t.push_back({"score bonus " + with_commas(static_cast<unsigned long long>(u) * 100), 1, 280, 70, 640});
    for (int shots = 0; shots <= 99; ++shots)
      t.push_back({with_commas(static_cast<unsigned long long>(u) * shots * 10) + " score bonus", 1, 280, 170, 640});
  }
  t.push_back({"shoot the hoop", 1, 40, 130, 320});
  // Throw counts up to three figures: Shoot the Hoop offers an unlimited round.
  for (int d = 1; d <= 3; ++d) {
    t.push_back({"got 1 shot out of " + widest(d, false), 1, 320, 130, 640});
    for (int e = 1; e <= d; ++e) t.push_back({"got " + widest(e, false) + " shots out of " + widest(d, false), 1, 320, 130, 640});
  }
  // The play display: the score above the health bar, power-ups and keys.
  t.push_back({widest(12, true), 1, 10, 452, 350});
  struct PowerUp { const char* name; int y, seconds; };
  for (const PowerUp& p : {PowerUp{"EXPLOSIVES ", 340, 10}, {"RAPID FIRE ", 355, 60}, {"SAFETY ", 370, 30},
                           {"SIZE UP ", 385, 60}, {"HEAT ", 400, 10}, {"FREEZE ENEMIES ", 415, 30},
                           {"MULTIPLIER ", 415, 15}, {"MISSILES ", 430, 10}})
    for (int s = 0; s <= p.seconds; ++s) t.push_back({p.name + std::to_string(s), 2, 490, p.y, 640});
  for (const char* key : {" RED KEYS", " GREEN KEYS", " BLUE KEYS"})
    for (int n = 1; n <= 99; ++n) t.push_back({std::to_string(n) + key, 2, 50, 355, 490});
  // The editor's help and the game keys page: two columns, at x 40 and 320.
  for (const char* s : {"left mouse button", "right mouse button", "h", "mouse movement", "x"})
    t.push_back({s, 1, 40, 90, 320});
  for (const char* s : {"add item", "remove item", "hide or show pickup", "move paddle", "shoot laser gun",
                        "self destruct brelly"})
    t.push_back({s, 1, 320, 90, 640});
  return t;
}

}  // namespace

TEST(GlyphTexts, TheWriterFollowsItsRules) {
  // A fixture sheet of known widths: letters 20, digits 12 (glyph 27 is "1").
  std::vector<content::DecodedImage> g(36);
  for (int i = 0; i < 36; ++i) g[i].w = i < 26 ? 20 : 12;
  g[0].w = 7;  // "A": halves to 3
  struct Case { const char* text; int set, pen; };
  const Case cases[] = {{"a1 0,", 1, 7 + 12 + 10 + 12 + 10}, {"a1 0,", 2, 3 + 6 + 5 + 6 + 5},
                        {"A-B", 1, 7 + 20},                  {"", 1, 0},
                        {"got 10%", 1, 60 + 10 + 24}};
  for (const Case& c : cases) EXPECT_EQ(advance(g, c.set, c.text), c.pen) << c.text << " in set " << c.set;
}

TEST(GlyphTexts, EveryGameTextFitsItsRoomWithAMargin) {
  constexpr int kMargin = 6;
  auto g = glyph_sheet();
  ASSERT_GE(g.size(), 36u);
  for (const Placed& p : game_texts(g)) {
    int right = p.x + advance(g, p.set, p.text);
    EXPECT_LE(right, p.limit - kMargin) << "\"" << p.text << "\" in set " << p.set << " at (" << p.x << ", " << p.y
                                        << ") ends at x " << right;
  }
}

TEST(GlyphTexts, LinesStackWithoutOverlapping) {
  auto g = glyph_sheet();
  ASSERT_GE(g.size(), 36u);
  int h = 0;
  for (int i = 0; i < 36; ++i) h = std::max(h, g[i].h);
  EXPECT_LE(h, 30);      // results lines stand 30 pixels apart
  EXPECT_LE(h / 2, 15);  // power-up lines in the small set, 15 apart
  EXPECT_LE(452 + h, 480);  // the score stays on the screen
}

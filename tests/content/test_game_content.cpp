// Checks the generated game sheets and sounds in the build's data tree.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "brellies/core/bshipkinds.h"
#include "content/lib/sheet.h"
#include "mz8suite/features/mz8_wave.h"
#include "tests/support/program_start.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<uint8_t> slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<content::DecodedImage> sheet(const std::string& name) {
  std::vector<content::DecodedImage> ims;
  EXPECT_TRUE(content::decode_sheet(slurp(std::string(BRELLIES_BINARY_DIR) + "/data/Brellies/" + name), ims));
  return ims;
}

int bright_pixels(const std::vector<uint8_t>& rgb) {
  int n = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) n += std::max({rgb[i], rgb[i + 1], rgb[i + 2]}) >= 127;
  return n;
}

}  // namespace

TEST(SpriteSheet, EverySlotHasTheSizeTheRulesNeed) {
  auto s = sheet("blocks.qsp");
  ASSERT_GE(s.size(), 205u);
  struct Range { int first, last, w, h; bool at_most; };
  const Range ranges[] = {
      {1, 3, 12, 12, false},    {33, 33, 12, 12, false},  {4, 15, 40, 20, true},    {40, 51, 40, 20, true},
      {162, 173, 40, 20, true}, {16, 31, 40, 20, false},  {103, 116, 40, 20, false}, {174, 176, 40, 20, false},
      {35, 36, 210, 20, false}, {37, 37, 110, 20, false}, {52, 62, 30, 30, false},  {139, 140, 16, 14, false},
      {152, 161, 30, 16, false}, {73, 84, 50, 50, false}, {85, 97, 40, 20, true},   {190, 205, 40, 20, true},
      {102, 102, 80, 20, false}, {126, 126, 120, 20, false}, {121, 124, 30, 30, false}, {135, 135, 40, 20, false},
      {70, 70, 1, 1, false},     {130, 133, 20, 20, true}, {63, 63, 20, 20, true}};
  for (const Range& r : ranges)
    for (int k = r.first; k <= r.last; ++k) {
      if (k >= 22 && k <= 24 && r.first == 16) continue;  // covered by the same range
      if (k == 32 || k == 33) continue;                   // icons, checked below
      const auto& d = s[k - 1];
      if (r.at_most) {
        EXPECT_LE(d.w, r.w) << "slot " << k;
        EXPECT_LE(d.h, r.h) << "slot " << k;
      } else {
        EXPECT_EQ(d.w, r.w) << "slot " << k;
        EXPECT_EQ(d.h, r.h) << "slot " << k;
      }
    }
  EXPECT_EQ(s[34 - 1].w, s[34 - 1].h);
  EXPECT_EQ(s[34 - 1].w % 2, 1);
  EXPECT_LE(s[2 - 1].w, 15);
  EXPECT_LE(s[32 - 1].w, 15);
  EXPECT_EQ(s[134 - 1].w, 10);
  for (int k = 141; k <= 144; ++k) EXPECT_LE(std::abs(s[k - 1].w - 22) + std::abs(s[k - 1].h - 16), 4);
  for (size_t k = 0; k < s.size(); ++k) EXPECT_GT(s[k].w * s[k].h, 0) << "slot " << k + 1;
}

TEST(SpriteSheet, PickupsAndShipsFillTheirBoxes) {
  // Pickups and ships collide by their opaque box: it must cover most of the image.
  auto s = sheet("blocks.qsp");
  ASSERT_GE(s.size(), 205u);
  for (int k : {85, 90, 94, 97, 52, 57, 62, 139, 141, 152}) {
    const auto& d = s[k - 1];
    int x1 = d.w, y1 = d.h, x2 = -1, y2 = -1;
    for (int y = 0; y < d.h; ++y)
      for (int x = 0; x < d.w; ++x) {
        const uint8_t* p = &d.rgb[(static_cast<size_t>(y) * d.w + x) * 3];
        if (p[0] || p[1] || p[2]) {
          x1 = std::min(x1, x); y1 = std::min(y1, y); x2 = std::max(x2, x); y2 = std::max(y2, y);
        }
      }
    EXPECT_GE((x2 - x1 + 1) * 10, d.w * 7) << "slot " << k;
    EXPECT_GE((y2 - y1 + 1) * 10, d.h * 7) << "slot " << k;
  }
}

bool opaque(const content::DecodedImage& d, int x, int y) {
  const uint8_t* p = &d.rgb[(static_cast<size_t>(y) * d.w + x) * 3];
  return p[0] || p[1] || p[2];
}

TEST(SpriteSheet, PaddlesFillTheirCollisionBoxFromItsTopRow) {
  // The rules collide with the paddle's whole 20-row box and rest a held ball
  // on its top row, so the bar must start there and reach the bottom.
  auto s = sheet("blocks.qsp");
  ASSERT_GE(s.size(), 205u);
  for (int k : {102, 126}) {
    const auto& d = s[k - 1];
    ASSERT_EQ(d.h, 20) << "slot " << k;
    int top = 0, first_row = d.h, last_row = -1;
    for (int y = 0; y < d.h; ++y)
      for (int x = 0; x < d.w; ++x)
        if (opaque(d, x, y)) {
          first_row = std::min(first_row, y);
          last_row = std::max(last_row, y);
          top += y == 0;
        }
    EXPECT_EQ(first_row, 0) << "slot " << k;
    EXPECT_EQ(last_row, d.h - 1) << "slot " << k;
    EXPECT_GE(top * 4, d.w * 3) << "slot " << k << ": top row opaque over " << top << " of " << d.w;
  }
}

TEST(SpriteSheet, EveryDrawableTileSlotIsAFullCell) {
  // The playfield draws kinds 16-31, 103-118 and 174-189 as tiles, also those
  // that no rule names: each must be a 40 x 20 tile, not a speck.
  auto s = sheet("blocks.qsp");
  ASSERT_GE(s.size(), 205u);
  for (auto [first, last] : {std::pair{16, 31}, {103, 118}, {174, 189}})
    for (int k = first; k <= last; ++k) {
      const auto& d = s[k - 1];
      ASSERT_EQ(d.w, 40) << "slot " << k;
      ASSERT_EQ(d.h, 20) << "slot " << k;
      int n = 0;
      for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x) n += opaque(d, x, y);
      EXPECT_GE(n * 10, 40 * 20 * 9) << "slot " << k << " covers " << n << " pixels";
    }
}

// A drifting ship is drawn facing the way it drifts: its image facing left is its image facing
// right turned over, not the same image.
TEST(SpriteSheet, ADriftingShipFacesTheWayItDrifts) {
  auto s = sheet("blocks.qsp");
  const auto mirrored = [](const content::DecodedImage& d) {
    content::DecodedImage m = d;
    for (int y = 0; y < d.h; ++y)
      for (int x = 0; x < d.w; ++x)
        for (int c = 0; c < 3; ++c)
          m.rgb[(static_cast<size_t>(y) * d.w + x) * 3 + c] = d.rgb[(static_cast<size_t>(y) * d.w + d.w - 1 - x) * 3 + c];
    return m;
  };
  int rows = 0;
  for (const ShipKind& r : kShipKinds) {
    if (r.family != ShipFamily::Drifting) continue;
    ++rows;
    for (MZINTEGER i = 0; i < r.images.turn; ++i) {
      const size_t left = size_t(r.images.left + i), right = size_t(r.images.right + i);
      ASSERT_LE(std::max(left, right), s.size()) << r.name;
      const content::DecodedImage &l = s[left - 1], &rt = s[right - 1];
      ASSERT_EQ(l.w, rt.w) << r.name;
      ASSERT_EQ(l.h, rt.h) << r.name;
      EXPECT_NE(l.rgb, rt.rgb) << r.name << ": slot " << left << " faces the same way as slot " << right;
      EXPECT_EQ(mirrored(l).rgb, rt.rgb) << r.name << ": slot " << left << " turned over is not slot " << right;
    }
  }
  EXPECT_GT(rows, 0);
}

TEST(SpriteSheet, ExplosionBurnsFromAWhiteCoreThroughFlamesToThinningSmoke) {
  auto s = sheet("blocks.qsp");
  ASSERT_GE(s.size(), 205u);
  struct Stats { int opaque = 0, hot = 0, orange = 0, red = 0, grey = 0, far_sparks = 0; double core = 0, rim = 0; };
  auto stats = [&](int k) {
    const auto& d = s[k - 1];
    Stats st;
    int core_n = 0, rim_n = 0;
    for (int y = 0; y < d.h; ++y)
      for (int x = 0; x < d.w; ++x) {
        if (!opaque(d, x, y)) continue;
        const uint8_t* p = &d.rgb[(static_cast<size_t>(y) * d.w + x) * 3];
        int r = p[0], g = p[1], b = p[2], hi = std::max({r, g, b}), lo = std::min({r, g, b});
        double dist = std::hypot(x + 0.5 - d.w / 2.0, y + 0.5 - d.h / 2.0), lum = 0.3 * r + 0.59 * g + 0.11 * b;
        ++st.opaque;
        st.hot += r >= 240 && g >= 200;
        st.orange += r >= 200 && g >= 90 && g < 200 && b < 100;
        st.red += r >= 140 && g < 90 && b < 70;
        st.grey += hi - lo <= 30 && hi >= 50 && hi <= 200;
        st.far_sparks += dist > 20 && r >= 230 && g >= 130;
        if (dist < 4) { st.core += lum; ++core_n; }
        if (dist > 10 && dist < 16) { st.rim += lum; ++rim_n; }
      }
    st.core = core_n ? st.core / core_n : 0;
    st.rim = rim_n ? st.rim / rim_n : 0;
    return st;
  };
  // Image 73 centres the animation and is never shown; 74 to 84 play.
  std::vector<Stats> f(85);
  int most = 0;
  for (int k = 74; k <= 84; ++k) {
    f[k] = stats(k);
    most = std::max(most, f[k].opaque);
  }
  // A white-hot core that is brighter than the flames round it.
  const auto& c = s[74 - 1];
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const uint8_t* p = &c.rgb[(static_cast<size_t>(c.h / 2 + dy) * c.w + c.w / 2 + dx) * 3];
      EXPECT_TRUE(p[0] >= 245 && p[1] >= 230 && p[2] >= 150) << "core pixel " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }
  for (int k = 74; k <= 76; ++k) EXPECT_GT(f[k].core, f[k].rim + 30) << "frame " << k;
  // Flame colours from white and yellow through orange to red in the fire's life.
  Stats early;
  for (int k = 74; k <= 80; ++k) {
    early.hot += f[k].hot;
    early.orange += f[k].orange;
    early.red += f[k].red;
  }
  EXPECT_GT(early.hot, 100);
  EXPECT_GT(early.orange, 100);
  EXPECT_GT(early.red, 30);
  EXPECT_GT(f[74].hot, f[80].hot) << "the fire cools";
  // Smoke at the end, thinning out; sparks flying out and burning away.
  for (int k = 83; k <= 84; ++k) {
    EXPECT_GE(f[k].grey * 10, f[k].opaque * 7) << "frame " << k << " is not mostly smoke";
    EXPECT_LE((f[k].hot + f[k].orange + f[k].red) * 10, f[k].opaque) << "frame " << k << " still burns";
  }
  EXPECT_LT(f[84].opaque * 10, most * 6);
  EXPECT_LT(f[84].opaque, f[82].opaque);
  int mid_sparks = 0;
  for (int k = 76; k <= 79; ++k) mid_sparks += f[k].far_sparks;
  EXPECT_GT(mid_sparks, 8);
  EXPECT_LT(f[84].far_sparks * 4, mid_sparks);
}

TEST(GlyphSheet, GlyphsShareOneHeightAndSurviveTheHalfSizeDarkening) {
  auto g = sheet("abc.qsp");
  ASSERT_EQ(g.size(), 36u);
  for (size_t i = 0; i < g.size(); ++i) {
    const auto& d = g[i];
    EXPECT_EQ(d.h, g[0].h) << "glyph " << i + 1;
    EXPECT_GE(d.h, 20);
    EXPECT_LE(d.h, 26);
    EXPECT_GE(d.w, 8) << "glyph " << i + 1;
    EXPECT_LE(d.w, 26) << "glyph " << i + 1;
    EXPECT_GT(bright_pixels(d.rgb), 20) << "glyph " << i + 1;
    // Half size by 2 x 2 averaging, as the loader's scaler does on whole pixels.
    std::vector<uint8_t> half;
    for (int y = 0; y + 1 < d.h; y += 2)
      for (int x = 0; x + 1 < d.w; x += 2)
        for (int c = 0; c < 3; ++c) {
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) sum += d.rgb[((y + dy) * d.w + x + dx) * 3 + c];
          half.push_back(static_cast<uint8_t>(sum / 4));
        }
    EXPECT_GT(bright_pixels(half), 5) << "half-size glyph " << i + 1;
  }
}

TEST(GameSounds, EverySlotFileExistsAndNoneClips) {
  const char* names[] = {"Atomic_B-Tarnip-8470.wav", "Laser-Public_D-33.wav", "zongbeat-vel_orra-652.wav",
                         "dark_sma-quinbalt-438.wav", "Dramatic-Public_D-25.wav", "Space_ga-Feldo_K-195.wav",
                         "Space_Sh-RL_Marsk-322.wav", "Laser-Public_D-321.wav", "Beep_sig-ZAP_Lume-1379.wav",
                         "stamp-Brannu_T-65.wav", "boing.wav", "Window_s-Public_d-187.wav", "Rocket.wav",
                         "Microstu-Gosti_PX-7535.wav", "Bell_but-vq-105.wav", "Moral_Ko-TR_Lumen-2296.wav",
                         "Button_N-Feldo_K-234.wav", "buhzingw-Public_D-129.wav", "duck.wav"};
  for (const char* n : names) {
    auto w = slurp(std::string(BRELLIES_BINARY_DIR) + "/data/Brellies/sounds/" + n);
    ASSERT_GT(w.size(), 100u) << n;
    // Through the library's WAV reader: 16-bit PCM with its samples found.
    int32_t cursor = 0;
    TWAVEINFOBLOCK info = wave_decode_bytes(w.data(), w.size(), cursor);
    EXPECT_EQ(info.FORMAT.WFORMATTAG, 1) << n;
    EXPECT_EQ(info.FORMAT.WBITSPERSAMPLE, 16) << n;
    EXPECT_EQ(info.DATASTART, 48) << n;
    EXPECT_EQ(info.DATALENGTH, static_cast<int32_t>(w.size()) - 48) << n;
    int peak = 0;
    for (size_t i = 44; i + 1 < w.size(); i += 2) peak = std::max(peak, std::abs(int16_t(w[i] | (w[i + 1] << 8))));
    EXPECT_LT(peak, 32000) << n;
    EXPECT_GT(peak, 3000) << n;
  }
}

// The tools write each sheet and sound whole beside its name and rename it over the name, never
// through a link planted at an old side name such as "quelso.qsp.tmp": the file the link names
// stays as it was, and the name gets a file of its own, the one the build writes.
TEST(ContentTools, NeverWriteThroughALinkPlantedBesideTheirFiles) {
  namespace fs = std::filesystem;
  const fs::path built(BRELLIES_BINARY_DIR);
  struct Case {
    const char* tool;
    const char* file;
    std::vector<std::string> more_args;
  };
  // The glyph font is the one the build copies into the data tree's fonts.
  const Case cases[] = {{"make_toolkit_content", "data/quelso.qsp", {}},
                        {"make_game_content", "data/Brellies/blocks.qsp", {(built / "fonts" / "big_noodle_titling.qtf").string()}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const fs::path folder = dir.path() / "Brellies", file = folder / c.file,
                   outside = dir.write("outside.txt", "outside");
    fs::create_directories(file.parent_path());
    fs::create_symlink(outside, file.string() + ".tmp");
    std::vector<std::string> args{folder.string()};
    args.insert(args.end(), c.more_args.begin(), c.more_args.end());
    const ChildResult r = start_program({built / "content" / c.tool, args, {}}, folder, FolderBy::kHome);
    ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
    EXPECT_EQ(r.code, 0) << r.err;
    const std::vector<uint8_t> kept = slurp(outside.string());
    EXPECT_TRUE(std::string(kept.begin(), kept.end()) == "outside") << "the file the link names was written";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_TRUE(slurp(file.string()) == slurp((built / c.file).string())) << file << " is not what the build writes";
  }
}

// The developer tools read a sheet only from a regular file (a pipe's open waits for a writer,
// /dev/zero never ends) and say so when a picture cannot be written, ending with code 1. Each
// run's memory is bounded, so that a read without end fails at once; a sanitized tool reserves its
// shadow memory at its start, which leaves no room for a bound set before it.
TEST(ContentTools, DeveloperToolsRefuseNoFilesAndReportWritesThatFail) {
  namespace fs = std::filesystem;
  const fs::path built(BRELLIES_BINARY_DIR);
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const fs::path& d = dir.path();
  ASSERT_EQ(::mkfifo((d / "pipe.qsp").c_str(), 0600), 0);
  fs::create_directories(d / "folder.ppm");
  dir.write("file", "x");
  // A program folder whose sheets are endless.
  fs::create_directories(d / "endless" / "data" / "Brellies");
  fs::create_symlink("/dev/zero", d / "endless" / "data" / "Brellies" / "blocks.qsp");
  fs::create_symlink("/dev/zero", d / "endless" / "data" / "Brellies" / "abc.qsp");
  const std::string sheet = (built / "data" / "quelso.qsp").string(), out = (d / "out.ppm").string();
  struct Case {
    const char* tool;
    std::vector<std::string> args;
    const char* says;  // empty: ends with code 0 and writes OUT
  };
  const Case cases[] = {
      {"contact_sheet", {sheet, out}, ""},
      {"contact_sheet", {"/dev/zero", out}, "contact_sheet: cannot read /dev/zero: not a file"},
      {"contact_sheet", {(d / "pipe.qsp").string(), out}, "cannot read"},
      {"contact_sheet", {sheet, (d / "folder.ppm").string()}, "contact_sheet: cannot write"},
      {"mockup", {built.string(), out}, ""},
      {"mockup", {built.string(), (d / "folder.ppm").string()}, "mockup: cannot write"},
      {"mockup", {(d / "endless").string(), out}, "mockup: no sheets"},
      {"preview_pictures", {(d / "file").string(), "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf"},
       "preview_pictures: cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.args.back());
    fs::remove(out);
#ifdef __SANITIZE_ADDRESS__
    ProgramStart start{built / "content" / c.tool, c.args, {}};
#else
    // A run that never ends spins: 10 s of its own processor time end it, however busy the machine.
    std::vector<std::string> args{"--data=" + std::to_string(512 << 20), "--cpu=10",
                                  (built / "content" / c.tool).string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProgramStart start{"/usr/bin/prlimit", args, {}};
#endif
    const ChildResult r = start_program(start, d, FolderBy::kHome);
    EXPECT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
    if (!r.exited) continue;
    if (*c.says) {
      EXPECT_EQ(r.code, 1) << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.code, 0) << r.err;
      const std::vector<uint8_t> written = slurp(out);
      EXPECT_EQ(std::string(written.begin(), written.begin() + std::min<size_t>(3, written.size())), "P6\n");
    }
  }
}

// The contact sheet's counts are whole decimal numbers within their bounds: a column count of 0 or
// of letters divided by zero, a negative first index crashed drawing its label, a negative column
// count wrote a picture of negative size as a success. Each is refused before anything is written;
// counts in bounds draw the sheet.
TEST(ContentTools, TheContactSheetRefusesCountsOutOfBounds) {
  namespace fs = std::filesystem;
  const fs::path built(BRELLIES_BINARY_DIR);
  const std::string sheet_file = (built / "data" / "Brellies" / "blocks.qsp").string();
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const fs::path out = dir.path() / "sheet.ppm";
  struct Case {
    std::vector<std::string> counts;  // scale, columns, first index, clip
    const char* says;                 // nullptr: drawn
  } cases[] = {{{"3", "0"}, "the column count 0 is not a number from 1 to 1024"},
               {{"3", "abc"}, "the column count abc is not a number from 1 to 1024"},
               {{"3", "-4"}, "the column count -4 is not a number from 1 to 1024"},
               {{"3", "16", "-5"}, "the first index -5 is not a number from 0 to 1000000"},
               {{"0"}, "the scale 0 is not a number from 1 to 64"},
               {{"4x"}, "the scale 4x is not a number from 1 to 64"},
               {{"3", "16", "1", "-1"}, "the clip -1 is not a number from 0 to 65536"},
               {{"1", "4", "0", "8"}, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.counts));
    fs::remove(out);
    std::vector<std::string> args{sheet_file, out.string()};
    args.insert(args.end(), c.counts.begin(), c.counts.end());
    const ChildResult r = start_program({built / "content" / "contact_sheet", args, {}}, dir.path(), FolderBy::kHome);
    ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
    if (c.says) {
      EXPECT_EQ(r.code, 2) << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists(out));
      continue;
    }
    EXPECT_EQ(r.code, 0) << r.err;
    std::ifstream picture(out, std::ios::binary);
    std::string magic;
    long width = 0, height = 0;
    picture >> magic >> width >> height;
    EXPECT_EQ(magic, "P6");
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
  }
}

// The autopilot's time per level is a whole number of seconds whose frames fit a level's budget:
// junk after it was dropped, a number past 32 bits was cut to another time, and one whose frames
// overflowed played each level for no time at all and reported it. Each is refused at once.
TEST(ContentTools, TheAutopilotRefusesATimeThatIsNoNumberOfSeconds) {
  namespace fs = std::filesystem;
  const fs::path built(BRELLIES_BINARY_DIR);
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string report = (dir.path() / "report.txt").string();
  struct Case {
    const char* seconds;
    int code;
  } cases[] = {{"1x", 2}, {"99999999999", 2}, {"2147483647", 2}, {"71582789", 2}, {"0", 2}, {"71582788", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // No level is named "none", so a time that is taken plays nothing.
    const ChildResult r = start_program(
        {built / "content" / "campaign_autopilot", {dir.path().string(), c.seconds, report, "none"}, {}}, dir.path(),
        FolderBy::kHome);
    ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(r.err.find("the time per level is a number of seconds from 1 to 71582788") != std::string::npos,
              c.code == 2)
        << r.err;
  }
}

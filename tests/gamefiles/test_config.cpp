#include "gamefiles_fixture.h"

namespace gamefiles {
namespace {

const char* const kConfig = "data/Brellies/acfg.cfg";
const char* const kMarker = "first time.txt";

struct Settings {
  int32_t sndn = 55, sound = 0, debri = 0, bonus = 0, outline = 1, gravity = 3, ships = 1;
  std::string player = "Ann", map = "mine.qlev";
  int32_t fullscreen = 0, left = 40, top = 30, width = 1024, height = 768, runs = 7;
};

Bytes settings_bytes(const Settings& s) {
  return cat({be32(s.sndn), be32(s.sound), be32(s.debri), be32(s.bonus), be32(s.outline),
              be32(s.gravity), be32(s.ships), str_field(s.player), str_field(s.map),
              be32(s.fullscreen), be32(s.left), be32(s.top), be32(s.width), be32(s.height),
              be32(s.runs)});
}

void set_globals(const Settings& s) {
  SNDN = s.sndn;
  SOUNDOPTION = s.sound;
  SHOWDEBRI = s.debri;
  SHOWSCOREBONUS = s.bonus;
  BLACKOUTLINE = s.outline;
  GRAVITYSWITCH = s.gravity;
  SHIPMODE = s.ships;
  PLAYERNAME = s.player;
  LASTMAPFILENAME = s.map;
  FULLSCREEN = s.fullscreen;
  TIMESRUN = s.runs;
}

class Config : public GameFiles {
 protected:
  // The defaults a start without a usable file gets (SNDN 70, not the toolkit's 100).
  void expect_defaults() {
    EXPECT_EQ(SNDN, 70);
    EXPECT_EQ(SOUNDOPTION, 1);
    EXPECT_EQ(SHOWDEBRI, 1);
    EXPECT_EQ(SHOWSCOREBONUS, 1);
    EXPECT_EQ(BLACKOUTLINE, 0);
    EXPECT_EQ(GRAVITYSWITCH, 1);
    EXPECT_EQ(SHIPMODE, 2);
    EXPECT_EQ(PLAYERNAME, "");
    EXPECT_EQ(LASTMAPFILENAME, "");
    EXPECT_EQ(FULLSCREEN, 0);
    EXPECT_TRUE(CENTERWINDOW);
  }
};

// The file is 60 + n + m bytes with every field at its offset; in a window the
// place comes from the window shell, full screen from the remembered WINX, WINY.
TEST_F(Config, SavedLayout) {
  struct Case {
    const char* what;
    std::string player, map;
    int32_t fullscreen;
  };
  const Case cases[] = {
      {"no names, windowed", "", "", 0},
      {"names, full screen", "Ann", "mine.qlev", 1},
      {"longest name", std::string(255, 'z'), "a", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings s;
    s.player = c.player;
    s.map = c.map;
    s.fullscreen = c.fullscreen;
    set_globals(s);
    WINLEFT = 40, WINTOP = 30;  // where the window is (none is open)
    WINX = -7, WINY = 12;       // where it was before full screen
    if (c.fullscreen) s.left = -7, s.top = 12;
    ASSERT_EQ(SAVECONFIG(), 0);
    Bytes b = load(kConfig);
    size_t nm = c.player.size() + c.map.size();
    EXPECT_EQ(b.size(), 60 + nm);
    EXPECT_EQ(int_at(b, 0), 55);
    EXPECT_EQ(int_at(b, 24), 1) << "SHIPMODE";
    EXPECT_EQ(int_at(b, 28), int32_t(c.player.size()));
    EXPECT_EQ(int_at(b, 56 + nm), 7) << "TIMESRUN";
    EXPECT_EQ(b, settings_bytes(s));
    EXPECT_TRUE(messages().empty());
  }
  EXPECT_EQ(entries("data/Brellies"), (std::vector<std::string>{"acfg.cfg", "builtin", "camp", "images",
                                                               "levels", "players"}));
}

// With the window open, a windowed save stores the window's own outer top-left.
TEST_F(Config, SavedPlaceOfAnOpenWindow) {
  ASSERT_TRUE(platform::window_open("Brellies", 640, 480, false, 120, 64));
  WINSHELLHANDLE = 1;
  WINLEFT = 5, WINTOP = 6;  // an older place
  set_globals(Settings{});
  ASSERT_EQ(SAVECONFIG(), 0);
  Bytes b = load(kConfig);
  EXPECT_EQ(int_at(b, 40 + 12), 120);
  EXPECT_EQ(int_at(b, 44 + 12), 64);
  platform::window_close();
}

// A saved file reads back into the same settings, with one more start counted.
TEST_F(Config, RoundTrip) {
  Settings s;
  set_globals(s);
  WINLEFT = 40, WINTOP = 30;
  ASSERT_EQ(SAVECONFIG(), 0);
  reset_units();
  EXPECT_EQ(LOADCONFIG(), 0);
  EXPECT_EQ(SNDN, 55);
  EXPECT_EQ(SOUNDOPTION, 0);
  EXPECT_EQ(SHOWDEBRI, 0);
  EXPECT_EQ(SHOWSCOREBONUS, 0);
  EXPECT_EQ(BLACKOUTLINE, 1);
  EXPECT_EQ(GRAVITYSWITCH, 3);
  EXPECT_EQ(SHIPMODE, 1);
  EXPECT_EQ(PLAYERNAME, "Ann");
  EXPECT_EQ(LASTMAPFILENAME, "mine.qlev");
  EXPECT_EQ(FULLSCREEN, 0);
  EXPECT_EQ(WINX, 40);
  EXPECT_EQ(WINLEFT, 40);
  EXPECT_EQ(WINTOP, 30);
  EXPECT_EQ(TIMESRUN, 8);
  EXPECT_FALSE(CENTERWINDOW) << "same desktop";
  EXPECT_TRUE(exists(kConfig));
}

// The window place, the desktop check and the run count as a complete read leaves them.
TEST_F(Config, LoadedPlaceAndCount) {
  struct Case {
    const char* what;
    int32_t fullscreen, width, height, runs;
    int32_t want_fullscreen, want_runs;
    bool want_centre, want_moved;
  };
  const Case cases[] = {
      {"same desktop", 0, 1024, 768, 5, 0, 6, false, true},
      {"other desktop", 0, 1280, 1024, 5, 0, 6, true, true},
      {"other height only", 0, 1024, 600, 5, 0, 6, true, true},
      {"full screen keeps the shell's place", 1, 1024, 768, 5, 1, 6, false, false},
      {"first run opens windowed, centred", 1, 1024, 768, 0, 0, 1, true, false},
      {"count stops", 0, 1024, 768, 1000000000, 0, 1000000000, false, true},
      {"count reaches the stop", 0, 1024, 768, 999999999, 0, 1000000000, false, true},
      {"damaged count", 0, 1024, 768, INT32_MIN, 0, INT32_MIN + 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_units();
    WINLEFT = 1, WINTOP = 2;
    Settings s;
    s.fullscreen = c.fullscreen, s.width = c.width, s.height = c.height, s.runs = c.runs;
    store(kConfig, settings_bytes(s));
    LOADCONFIG();
    EXPECT_EQ(FULLSCREEN, c.want_fullscreen);
    EXPECT_EQ(TIMESRUN, c.want_runs);
    EXPECT_EQ(CENTERWINDOW, c.want_centre);
    EXPECT_EQ(WINX, 40);
    EXPECT_EQ(WINY, 30);
    EXPECT_EQ(WINLEFT, c.want_moved ? 40 : 1);
    EXPECT_EQ(WINTOP, c.want_moved ? 30 : 2);
    EXPECT_EQ(GRAVITYSWITCH, 3);
    EXPECT_TRUE(exists(kConfig));
  }
}

// Whatever goes wrong gives the defaults, deletes the file and shows nothing; what
// was read before the failure outside the defaults' list stays.
TEST_F(Config, LoadFailures) {
  Bytes good = settings_bytes(Settings{});
  Bytes long_name = good;
  long_name[28 + 3] = 0;  // player name length 256
  long_name[28 + 2] = 1;
  struct Case {
    const char* what;
    bool file;
    Bytes bytes;
    bool marker, want_marker;
    int32_t want_winx, want_runs;
  };
  const Case cases[] = {
      {"no file", false, {}, false, false, 0, 0},
      {"no file, marker kept", false, {}, true, true, 0, 0},
      {"empty file", true, {}, false, false, 0, 0},
      {"name length 256", true, long_name, false, false, 0, 0},
      {"cut inside the first field", true, Bytes(good.begin(), good.begin() + 3), false, false, 0, 0},
      {"cut after the window place", true, Bytes(good.begin(), good.begin() + 48 + 12), false, false, 40, 0},
      {"cut one byte short", true, Bytes(good.begin(), good.end() - 1), false, false, 40, 0},
      {"complete, marker consumed", true, good, true, false, 40, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_units();
    fs::remove(host(kConfig));
    fs::remove(host(kMarker));
    if (c.file) store(kConfig, c.bytes);
    if (c.marker) {
      std::ofstream(host(kMarker)) << "any";
      fs::permissions(host(kMarker), fs::perms::owner_read);  // read-only as well
    }
    EXPECT_EQ(LOADCONFIG(), 0);
    expect_defaults();
    EXPECT_EQ(WINX, c.want_winx);
    EXPECT_EQ(TIMESRUN, c.want_runs);
    EXPECT_FALSE(exists(kConfig));
    EXPECT_EQ(exists(kMarker), c.want_marker);
    EXPECT_TRUE(messages().empty());
  }
}

// A link planted at the reset marker is consumed as the marker is: the link itself is deleted, and the
// read-only file outside that it leads to keeps its mode and its bytes.
TEST_F(Config, AResetMarkerThatIsALinkIsDeletedWithoutChangingItsTarget) {
  TempDir outside;
  ASSERT_TRUE(outside.ok());
  const fs::path target = outside.path() / "system.conf";
  std::ofstream(target) << "keep";
  const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(target, read_only);
  store(kConfig, settings_bytes(Settings{}));
  fs::create_symlink(target, host(kMarker));
  EXPECT_EQ(LOADCONFIG(), 0);
  expect_defaults();
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(host(kMarker))));
  EXPECT_FALSE(exists(kConfig));
  EXPECT_EQ(fs::status(target).permissions(), read_only);
  std::ifstream kept(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
  EXPECT_TRUE(messages().empty());
}

// Each setting keeps the values at both ends of its range; one past either end loads as its
// default, and the other settings keep what was stored.
TEST_F(Config, EachSettingJustPastItsRangeLoadsAsItsDefault) {
  struct Case {
    const char* what;
    int32_t Settings::*field;
    MZINTEGER* setting;
    int32_t lo, hi;
    MZINTEGER fallback;
  };
  const Case cases[] = {
      {"volume", &Settings::sndn, &SNDN, 0, 100, 70},
      {"sound", &Settings::sound, &SOUNDOPTION, 0, 1, 1},
      {"debris", &Settings::debri, &SHOWDEBRI, 0, 1, 1},
      {"score bonus", &Settings::bonus, &SHOWSCOREBONUS, 0, 1, 1},
      {"outline", &Settings::outline, &BLACKOUTLINE, 0, 1, 0},
      {"gravity", &Settings::gravity, &GRAVITYSWITCH, 0, 4, 1},
      {"ships", &Settings::ships, &SHIPMODE, 0, 3, 2},
      {"full screen", &Settings::fullscreen, &FULLSCREEN, 0, 1, 0},
  };
  for (const Case& c : cases) {
    const std::pair<int32_t, MZINTEGER> values[] = {
        {c.lo - 1, c.fallback}, {c.lo, c.lo}, {c.hi, c.hi}, {c.hi + 1, c.fallback}};
    for (const auto& [stored, loaded] : values) {
      SCOPED_TRACE(std::string(c.what) + " stored as " + std::to_string(stored));
      reset_units();
      Settings s;
      s.*c.field = stored;
      store(kConfig, settings_bytes(s));
      LOADCONFIG();
      EXPECT_EQ(*c.setting, loaded);
      if (c.setting != &SNDN) {
        EXPECT_EQ(SNDN, 55);
      }
      if (c.setting != &GRAVITYSWITCH) {
        EXPECT_EQ(GRAVITYSWITCH, 3);
      }
      EXPECT_EQ(PLAYERNAME, "Ann");
      EXPECT_EQ(TIMESRUN, 8);
    }
  }
}

// Whatever one damaged byte or a cut does to the file, the settings the screens read come out
// in their ranges, and the fields around a damaged one keep what was stored.
TEST_F(Config, ADamagedByteOrACutLoadsSettingsInRange) {
  const Bytes good = settings_bytes(Settings{});
  auto in_range = [] {
    for (MZINTEGER flag : {SOUNDOPTION, SHOWDEBRI, SHOWSCOREBONUS, BLACKOUTLINE, FULLSCREEN})
      if (flag != 0 && flag != 1) return false;
    return SNDN >= 0 && SNDN <= 100 && GRAVITYSWITCH >= 0 && GRAVITYSWITCH <= 4 && SHIPMODE >= 0 && SHIPMODE <= 3;
  };
  for (size_t at = 0; at < good.size(); ++at)
    for (uint8_t flip : {uint8_t(0xFF), uint8_t(0x80), uint8_t(0x04)}) {
      Bytes b = good;
      b[at] = uint8_t(b[at] ^ flip);
      reset_units();
      store(kConfig, b);
      LOADCONFIG();
      EXPECT_TRUE(in_range()) << "byte " << at << " flipped by " << int(flip);
      if (at >= 8 && at < 28) {
        EXPECT_EQ(SNDN, 55) << "byte " << at << ": the volume is kept";
      }
    }
  for (size_t size = 0; size < good.size(); ++size) {
    reset_units();
    store(kConfig, Bytes(good.begin(), good.begin() + long(size)));
    LOADCONFIG();
    EXPECT_TRUE(in_range()) << "cut to " << size;
  }
}

// A save that cannot be completed keeps the old file byte for byte, reports 1 and names the file.
TEST_F(Config, SaveFailureKeepsTheOldFile) {
  const Bytes old = settings_bytes(Settings{});
  const std::string message = "/hError Saving Config/nThere was an error saving the file/n" +
                              MAINDIR.str() + "data\\Brellies\\acfg.cfg";
  std::vector<SaveFailure> cases = save_failures("data/Brellies");
  cases.push_back(
      {"no data folder", [&](const std::function<void()>& fn) {
         MZSTRING here = MAINDIR;
         MAINDIR = internal_dir("nowhere");
         fn();
         MAINDIR = here;
       },
       ""});
  for (const SaveFailure& c : cases) {
    if (left_out(c)) continue;
    SCOPED_TRACE(c.what);
    messages().clear();
    store(kConfig, old);
    Settings s;
    s.sndn = 99, s.player = "Someone else";
    set_globals(s);
    MZINTEGER result = 0;
    std::string shown;
    c.around([&] {
      result = SAVECONFIG();
      shown = message_window_log().empty() ? "" : message_window_log().back();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(load(kConfig), old);
    EXPECT_EQ(entries("data/Brellies").size(), 6u) << "no temporary file left";
    EXPECT_EQ(messages().size(), 1u);
    if (std::string(c.what) == "no data folder")
      EXPECT_EQ(shown, "/hError Saving Config/nThere was an error saving the file/n" +
                           internal_dir("nowhere").str() + "data\\Brellies\\acfg.cfg");
    else
      EXPECT_EQ(shown, message);
  }
}

}  // namespace
}  // namespace gamefiles

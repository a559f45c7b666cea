/*
 * Checks the program and user folders, the desktop mode and the registry calls on a system that
 * has no registry. The results under test are globals such as MAINDIR and DESKDIR, which
 * reg_startup() and MYGETWINRES() fill from the environment and the display. Each test therefore
 * first sets up its surroundings, then calls one of these, then reads the globals. Environment
 * changes are undone by scoped objects, and the fixture recomputes the globals after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "mz8suite/mz8error.h"
#include "mz8suite/reg.h"
#include "tests/support/null_backend.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The old value is copied before the change, since setenv may invalidate the pointer that
    // getenv returned. An empty optional for the new value removes the variable, which differs
    // from setting it to an empty text.
    if (const char* old = getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    // A variable that did not exist before is removed again, not left behind as an empty one.
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // The pointer is kept without a copy, so the name must outlive the object; the tests pass
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

class RegTest : public NullClockTest {
 protected:
  // Runs after the test body has returned, when its ScopedEnv objects have already restored the
  // variables, so the globals are computed from the real environment again.
  void TearDown() override { reg_startup(); }  // back to the real surroundings
};

std::string without_separator(std::string s) {
  // A lone "\" is the root and keeps its separator; "\home\ann\" becomes "\home\ann".
  if (s.size() > 1 && s.back() == '\\') s.pop_back();
  return s;
}

}  // namespace

TEST(RegNames, FolderNameIsTheLastComponent) {
  struct Case { const char* dir; const char* name; };
  const Case cases[] = {
      {"C:\\", "C:"},
      {"\\home\\ann\\brellies\\", "brellies"},
      {"\\opt\\Brellies Game\\", "Brellies Game"},
      {"\\", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(folder_name_of(c.dir), c.name) << c.dir;
}

TEST_F(RegTest, MainDirIsTheExecutablesFolder) {
  // Must be unset before reg_startup(), because a value from the user's shell would take the place
  // of the executable's folder.
  ScopedEnv home("BRELLIES_HOME", std::nullopt);
  reg_startup();
  const std::string exe_dir = fs::canonical("/proc/self/exe").parent_path().string();
  EXPECT_EQ(MAINDIR, platform::from_host_path(exe_dir) + "\\");
  ASSERT_FALSE(MAINDIR.empty());
  EXPECT_EQ(MAINDIR[MAINDIR.size() - 1], '\\');
  EXPECT_EQ(MAINFOLDER, fs::path(exe_dir).filename().string());
  EXPECT_EQ(DESIGNDIRECTORY, MAINDIR + "designs\\");
}

TEST_F(RegTest, BrelliesHomeOverridesTheProgramFolder) {
  TempDir dir;
  ScopedEnv home("BRELLIES_HOME", dir.host());
  reg_startup();
  EXPECT_EQ(MAINDIR, dir.internal());
  EXPECT_EQ(MAINFOLDER, fs::path(dir.host()).filename().string());
}

TEST_F(RegTest, DesktopModeComesFromTheDisplay) {
  // The first mode in the list is the desktop's; the smaller second one must not be picked up.
  platform::null::set_display_modes({{1280, 1024, 32, 75}, {640, 480, 32, 60}});
  MYGETWINRES();
  EXPECT_EQ(WINXRES, 1280);
  EXPECT_EQ(WINYRES, 1024);
  EXPECT_EQ(WINBPP, 32);
  platform::null::set_display_modes({{1920, 1080, 24, 60}});
  MYGETWINRES2();
  EXPECT_EQ(WINXRES, 1920);
  EXPECT_EQ(WINBPP, 24);
}

TEST_F(RegTest, NoRegistryOnThisSystem) {
  struct Case { const char* what; std::function<void()> call; const char* message; };
  const Case cases[] = {
      {"text", [] { GETWINREGSTR(HKEY_LOCAL_MACHINE, "hardware\\devicemap\\video", "\\Device\\video0"); },
       "getWinRegStr error 1"},
      {"number", [] { GETWINREGDWORD(HKEY_CURRENT_CONFIG, "x", "DefaultSettings.XResolution"); },
       "getWinRegDWORD error 1"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Reached when the call returns without throwing. An exception of another type is not caught
      // here and fails the test through the framework.
      ADD_FAILURE() << c.what;
    } catch (const EMZ8EXCEPTION& e) {
      EXPECT_EQ(e.message(), c.message) << c.what;
    }
  }
  EXPECT_EQ(I2S(-42), "-42");
}

// With no registry the writers store nothing anywhere and ignore the failure:
// no exception, no file in the home, program or working folder, no value that
// a reader then finds, no box, opener call or change of the desktop facts.
TEST_F(RegTest, WritersStoreNothingAndIgnoreTheFailure) {
  struct Case { const char* what; std::function<void()> call; };
  const Case cases[] = {
      {"string value", [] {
         SETWINREGSTR(HKEY_CURRENT_USER, "Control Panel\\Desktop", "Wallpaper", MZSTRING("x") + '\0');
       }},
      {"flush", [] { FLUSHKEY(HKEY_CURRENT_USER, "Control Panel\\Desktop"); }},
      {"wallpaper", [] { EXPECT_EQ(SETWALLPAPER("\\tmp\\x.bmp", 1, 2), 0); }},
  };
  // Each writer gets three new, empty folders as home, program and working folder, so a file left
  // in one of them shows up. The environment and the working folder must be in place before
  // reg_startup() and MYGETWINRES(), and the globals are copied just before the call to compare
  // them afterwards.
  for (const Case& c : cases) {
    TempDir home, program, work;
    ScopedEnv h("HOME", home.host());
    ScopedEnv x("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv b("BRELLIES_HOME", program.host());
    const fs::path old_cwd = fs::current_path();
    fs::current_path(work.path());
    reg_startup();
    MYGETWINRES();
    const MZSTRING maindir = MAINDIR, deskdir = DESKDIR, documents = DOCUMENTSDIR;
    const MZINTEGER xres = WINXRES, yres = WINYRES, bpp = WINBPP;
    EXPECT_NO_THROW(c.call()) << c.what;
    // Goes back before the checks and before the TempDir objects remove the folder the process
    // stands in. EXPECT_NO_THROW above catches what the call throws, so this line is still
    // reached.
    fs::current_path(old_cwd);
    for (const TempDir* d : {&home, &program, &work})
      EXPECT_TRUE(fs::is_empty(d->path())) << c.what << " wrote into " << d->host();
    EXPECT_TRUE(platform::null::shown_messages().empty()) << c.what;
    EXPECT_TRUE(platform::null::opened_targets().empty()) << c.what;
    EXPECT_EQ(MAINDIR, maindir) << c.what;
    EXPECT_EQ(DESKDIR, deskdir) << c.what;
    EXPECT_EQ(DOCUMENTSDIR, documents) << c.what;
    EXPECT_EQ(WINXRES, xres) << c.what;
    EXPECT_EQ(WINYRES, yres) << c.what;
    EXPECT_EQ(WINBPP, bpp) << c.what;
    // A reader finds nothing of what was written.
    EXPECT_THROW(GETWINREGSTR(HKEY_CURRENT_USER, "Control Panel\\Desktop", "Wallpaper"), EMZ8EXCEPTION)
        << c.what;
  }
}

TEST_F(RegTest, SpecialFoldersFromUserDirs) {
  TempDir home;
  ScopedEnv h("HOME", home.host());
  // With this variable unset the settings are looked for in .config under HOME; a value from the
  // real user would lead away from the file written below.
  ScopedEnv x("XDG_CONFIG_HOME", std::nullopt);
  const fs::path root(home.host());
  fs::create_directories(root / ".config");
  // Folder names that no English default would give, so finding them proves that user-dirs.dirs
  // was read.
  fs::create_directories(root / "Schreibtisch");
  fs::create_directories(root / "Dokumente");
  std::ofstream(root / ".config" / "user-dirs.dirs")
      << "# written by a test\n"
      << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
      << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  MYGETWINRES();
  EXPECT_EQ(DESKDIR, home.internal() + "Schreibtisch");
  EXPECT_EQ(DOCUMENTSDIR, home.internal() + "Dokumente");
  // The special paths come without a closing separator, unlike MAINDIR, so it is cut off before
  // comparing.
  EXPECT_EQ(GETSPECIALPATH(40), without_separator(home.internal()));
  EXPECT_FALSE(FONTSDIR.empty());
  EXPECT_NE(FONTSDIR[FONTSDIR.size() - 1], '\\');
  EXPECT_EQ(GETSPECIALPATH(3), "");
}

TEST_F(RegTest, SpecialFoldersWithoutUserDirs) {
  TempDir home;
  ScopedEnv h("HOME", home.host());
  ScopedEnv x("XDG_CONFIG_HOME", std::nullopt);
  MYGETWINRES();
  // Without user-dirs.dirs the folders are the home folder itself.
  const std::string base = without_separator(home.internal());
  EXPECT_EQ(DESKDIR, base);
  EXPECT_EQ(DOCUMENTSDIR, base);
  EXPECT_EQ(ROOTDIR, "\\");
}

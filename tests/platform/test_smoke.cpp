// The smoke program on both backends, a recording made on the sdl backend
// replayed on the null backend to the same events, and frames captured as BMP files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// What one run of the smoke program left behind. The status stays -1 when the child did not exit
// by itself, so a crash can never pass for an expected exit code.
struct SmokeRun {
  int status = -1;
  std::string out;
  std::vector<std::string> events;  // the "event ..." lines
  // The line's end must match but not its start: a longer line that ends in the same words is
  // found too, and a last line without a newline is not.
  bool has(const std::string& line) const { return out.find(line + "\n") != std::string::npos; }
};

// The words of TEXT, split at spaces.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Runs the smoke program in a child with ENV's NAME=VALUE words set and ARGS's words as its
// arguments; what it writes to stdout is kept, and to stderr too WITH_STDERR.
SmokeRun run(const std::string& env, const std::string& args, bool with_stderr = false) {
  // Both lists are split at whitespace with no quoting, so a value or path with a space in it
  // would fall apart into separate words.
  const std::vector<std::string> variables = words(env), arguments = words(args);
  const ChildResult child = run_in_child([&] {
    ::dup2(2, 1);
    // This comes after stdout has been pointed at the stream the parent collects; the other way
    // round, both would end in /dev/null. O_CLOEXEC closes only the opened descriptor at the exec,
    // not the copy made on 2.
    if (!with_stderr) ::dup2(::open("/dev/null", O_WRONLY | O_CLOEXEC), 2);
    for (const std::string& v : variables) {
      // The name ends at the first "=", so a value may hold more of them; a word without one is
      // set to an empty value.
      const size_t is = v.find('=');
      ::setenv(v.substr(0, is).c_str(), is == std::string::npos ? "" : v.c_str() + is + 1, 1);
    }
    // The pointers lead into the strings of the argument list, which must stay unchanged until the
    // exec; execv also needs the null pointer at the end.
    std::vector<char*> argv{const_cast<char*>("brellies_smoke")};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(BRELLIES_BINARY_DIR "/brellies_smoke", argv.data());
    // Reached only when execv fails. _Exit leaves at once, so the forked copy of the test program
    // runs none of its exit handlers.
    std::_Exit(127);
  }, kProgramBounds);
  SmokeRun r;
  r.status = child.exited ? child.code : -1;
  // The child's stdout was joined to its stderr, so the collected stderr holds both kinds of
  // output.
  r.out = child.err;
  std::istringstream lines(r.out);
  // getline drops the newline; it is put back on each event so that a failed comparison prints
  // them one to a line.
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("event ", 0) == 0) r.events.push_back(line + "\n");
  return r;
}

// Gives each test a scratch folder of its own with a standard input script, and the environment
// words that choose a backend.
class Smoke : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running without a folder.
    ASSERT_TRUE(scratch.ok());
    dir = scratch.path();
    // Eight events: four in frame 1, three in frame 3 and one in frame 6, where the escape key
    // ends the program. The temporary stream is closed at the end of the statement, so the file is
    // complete before a child reads it.
    std::ofstream(dir / "input.txt") << "frame 1\n"
                                        "Activate\n"
                                        "MouseMove x=100 y=200 buttons=0\n"
                                        "MouseDown x=100 y=200 button=1 buttons=1\n"
                                        "MouseDouble x=100 y=200 button=1 buttons=1\n"
                                        "frame 3\n"
                                        "KeyDown vk=65 scan=30 ch=97\n"
                                        "Char ch=233\n"
                                        "KeyUp vk=65 scan=30\n"
                                        "frame 6\n"
                                        "KeyDown vk=27 scan=1 ch=27\n";
  }
  TempDir scratch;
  fs::path dir;
  const std::string null_env = "BRELLIES_PLATFORM=null";
  const std::string sdl_env = "BRELLIES_PLATFORM=sdl SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";
};

TEST_F(Smoke, RunsOnTheNullBackendThroughTheScript) {
  std::string shot = (dir / "shot.bmp").string();
  // The limit of 100 frames lies far beyond the script, so it is the escape key that must end the
  // run. Frames count from 0: ending in frame 6 makes 7 frames.
  SmokeRun r = run(null_env + " BRELLIES_INPUT=" + (dir / "input.txt").string(),
              "--frames 100 --shot " + shot);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(r.has("backend null")) << r.out;
  EXPECT_TRUE(r.has("audio tone")) << r.out;
  EXPECT_TRUE(r.has("event 3 Char ch=233")) << r.out;
  EXPECT_TRUE(r.has("end esc after 7 frames")) << r.out;
  EXPECT_TRUE(r.has("shot written")) << r.out;
  EXPECT_EQ(r.events.size(), 8u) << r.out;
  // The tone is heard: its mixed peak is near the 9000 it was made with.
  EXPECT_NE(r.out.find("tone peak 9000"), std::string::npos) << r.out;
  // A header of 54 bytes and 480 rows of 640 * 3 = 1920 bytes; 1920 is a multiple of 4, so no row
  // is padded. That makes 921654 bytes.
  EXPECT_EQ(fs::file_size(shot), 54u + 640 * 480 * 3);
}

TEST_F(Smoke, EndsOnACloseRequestAndOnTheFrameLimit) {
  std::ofstream(dir / "close.txt") << "frame 2\nClose\n";
  SmokeRun closed = run(null_env + " BRELLIES_INPUT=" + (dir / "close.txt").string(), "--frames 50");
  EXPECT_TRUE(closed.has("end close after 3 frames")) << closed.out;
  SmokeRun limited = run(null_env, "--frames 12");
  EXPECT_TRUE(limited.has("end frames after 12 frames")) << limited.out;
  // A script given through BRELLIES_INPUT that cannot be parsed gives status 1, where one given
  // with --inject gives 2.
  std::ofstream(dir / "bad.txt") << "Jump\n";
  SmokeRun bad = run(null_env + " BRELLIES_INPUT=" + (dir / "bad.txt").string(), "--frames 5");
  EXPECT_EQ(bad.status, 1) << "a bad input script stops the start";
}

TEST_F(Smoke, RunsOnTheSdlBackendWithDummyDrivers) {
  // Five frames are frames 0 to 4, so the escape key of frame 6 is never reached and the limit
  // ends the run, while the events of frame 3 still arrive.
  SmokeRun r = run(sdl_env, "--frames 5 --inject " + (dir / "input.txt").string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(r.has("backend sdl")) << r.out;
  EXPECT_TRUE(r.has("end frames after 5 frames")) << r.out;
  EXPECT_TRUE(r.has("event 3 Char ch=233")) << r.out;
}

TEST_F(Smoke, AMessageBoxWithNoDisplayGoesToStderrAndAnswersNoButton) {
  SmokeRun r = run(sdl_env, "--frames 1 --ask", true);
  EXPECT_EQ(r.status, 0) << r.out;
  // The accented letters are expected as UTF-8 bytes.
  EXPECT_TRUE(r.has("Brellies smoke: Carry on? (d\xc3\xa9j\xc3\xa0 vu)")) << r.out;
  EXPECT_TRUE(r.has("answer 0")) << r.out;  // no button was chosen
  // On the null backend the box is recorded and answered from the script.
  std::ofstream(dir / "no.txt") << "answer 7\n";
  SmokeRun n = run(null_env + " BRELLIES_INPUT=" + (dir / "no.txt").string(), "--frames 1 --ask", true);
  EXPECT_TRUE(n.has("answer 7")) << n.out;
  // Both streams are collected here, so this shows that the text of the box was printed on
  // neither.
  EXPECT_EQ(n.out.find("Carry on"), std::string::npos) << n.out;
}

TEST_F(Smoke, ASdlRecordingReplaysOnTheNullBackendToTheSameEvents) {
  std::string rec = (dir / "recorded.txt").string();
  SmokeRun live = run(sdl_env + " BRELLIES_RECORD=" + rec,
                 "--frames 40 --inject " + (dir / "input.txt").string());
  ASSERT_EQ(live.status, 0) << live.out;
  ASSERT_TRUE(live.has("end esc after 7 frames")) << live.out;
  SmokeRun replay = run(null_env + " BRELLIES_INPUT=" + rec, "--frames 40");
  ASSERT_EQ(replay.status, 0) << replay.out;
  // At least eight, since the live run may report events beyond the script's; the comparison below
  // holds the replay to those as well, in the same order and with the same frame numbers.
  EXPECT_GE(live.events.size(), 8u);
  EXPECT_EQ(replay.events, live.events);
  EXPECT_TRUE(replay.has("end esc after 7 frames")) << replay.out;
}

std::string slurp(const fs::path& p) {
  // A file that cannot be opened reads as an empty string, so two missing files would compare
  // equal; check the size or the presence first.
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Pixel (x, y) of a 24-bit bottom-up BMP as 0xRRGGBB.
uint32_t bmp_pixel(const std::string& bmp, int width, int height, int x, int y) {
  // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15, rounded up to 16.
  const size_t row = (size_t(width) * 3 + 3) & ~size_t(3);
  // The bottom row is stored first: in a picture 480 high, y = 479 starts at byte 54 and y = 0
  // lies 479 rows further on.
  const size_t at = 54 + size_t(height - 1 - y) * row + size_t(x) * 3;
  // A pixel outside the data gives a value wider than 24 bits, which no real colour can equal.
  if (at + 3 > bmp.size()) return 0xDEADBEEF;
  // The bytes stand as blue, green, red. Each passes through uint8_t first, as a signed char of
  // 0x80 or more would otherwise spread its sign over the higher bits.
  return uint32_t(uint8_t(bmp[at + 2])) << 16 | uint32_t(uint8_t(bmp[at + 1])) << 8 | uint8_t(bmp[at]);
}

TEST_F(Smoke, CaptureWritesEveryNthFrameAndTheLastAtExit) {
  const fs::path shots = dir / "shots" / "run";  // made when missing
  const std::string shot = (dir / "shot.bmp").string();
  SmokeRun r = run(null_env + " BRELLIES_CAPTURE=" + shots.string() + " BRELLIES_CAPTURE_EVERY=2",
                   "--frames 5 --shot " + shot);
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(shots)) names.push_back(e.path().filename().string());
  // A directory is listed in no particular order, and the comparison below needs a fixed one.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"frame-000002.bmp", "frame-000004.bmp", "last.bmp"}));
  const std::string last = slurp(shots / "last.bmp");
  // Fatal, so that the comparison and the pixel reads below never work on an empty or cut-off
  // file.
  ASSERT_EQ(last.size(), 54u + 640 * 480 * 3);
  EXPECT_EQ(last, slurp(shot)) << "last.bmp is the last frame presented";
  // The test pattern: a white bar on the left of the top half, black on the right, the border orange.
  EXPECT_EQ(bmp_pixel(last, 640, 480, 20, 20), 0xFFFFFFu);
  EXPECT_EQ(bmp_pixel(last, 640, 480, 620, 20), 0x000000u);
  EXPECT_EQ(bmp_pixel(last, 640, 480, 0, 479), 0xFF8000u);
  // The marker moves from frame to frame.
  EXPECT_NE(slurp(shots / "frame-000002.bmp"), slurp(shots / "frame-000004.bmp"));

  // Without BRELLIES_CAPTURE_EVERY only last.bmp is written.
  const fs::path only_last = dir / "only-last";
  ASSERT_EQ(run(null_env + " BRELLIES_CAPTURE=" + only_last.string(), "--frames 3").status, 0);
  // The braces stand for a default-made iterator, which is the end of any directory listing; the
  // distance is thus the number of entries.
  EXPECT_EQ(std::distance(fs::directory_iterator(only_last), {}), 1);
  EXPECT_TRUE(fs::exists(only_last / "last.bmp"));
}

TEST_F(Smoke, BadCaptureSettingsStopTheStartWithAMessage) {
  std::ofstream(dir / "a-file") << "x";
  const std::string out = (dir / "out").string();
  struct Case { std::string env; const char* message; };
  const Case cases[] = {
      {"BRELLIES_CAPTURE=" + out + " BRELLIES_CAPTURE_EVERY=0", "BRELLIES_CAPTURE_EVERY=0"},
      {"BRELLIES_CAPTURE=" + out + " BRELLIES_CAPTURE_EVERY=-3", "BRELLIES_CAPTURE_EVERY=-3"},
      {"BRELLIES_CAPTURE=" + out + " BRELLIES_CAPTURE_EVERY=2x", "BRELLIES_CAPTURE_EVERY=2x"},
      {"BRELLIES_CAPTURE_EVERY=2", "needs BRELLIES_CAPTURE"},
      {"BRELLIES_CAPTURE=" + (dir / "a-file").string(), "not a folder"},
  };
  // Stderr is collected as well, since the message is looked for there; it need only contain the
  // expected words, not match as a whole line.
  for (const Case& c : cases) {
    SmokeRun r = run(null_env + " " + c.env, "--frames 2", true);
    EXPECT_EQ(r.status, 1) << c.env << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.env << "\n" << r.out;
  }
  // None of the refused starts may leave a picture behind in the folder they named.
  EXPECT_FALSE(fs::exists(dir / "out" / "last.bmp"));
}

TEST_F(Smoke, InjectedScriptsAreReadByThePlatformsParser) {
  // Scripts the platform refuses are refused here too, with the line.
  struct Case { std::string text; const char* message; };
  const Case cases[] = {
      {"frame x\nClose\n", "line 1: \"frame\" needs one frame number"},
      {"frame 5\nframe 3\n", "line 2: frame numbers must not go back"},
      {"frame 2 3\n", "line 1: \"frame\" needs one frame number"},
      {"answer\n", "line 1: \"answer\" needs one answer number"},
      {"Close now\n", "line 1: bad field \"now\""},
      {"Close n\0w\n"s, "line 1: bad field \"n\\0w\"\n"},  // whole, to the end of the line
  };
  for (const Case& c : cases) {
    std::ofstream(dir / "bad-inject.txt") << c.text;
    SmokeRun r = run(null_env, "--frames 5 --inject " + (dir / "bad-inject.txt").string(), true);
    EXPECT_EQ(r.status, 2) << c.text << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.text << r.out;
  }
  // Answers, comments and hexadecimal numbers are understood; answers go unused.
  std::ofstream(dir / "inject.txt") << "# a comment\nanswer 7\nframe 0x2\nClose  # ends it\n";
  // 0x2 is read as frame 2, so the close request ends the run after frames 0, 1 and 2, well before
  // the limit of 9.
  SmokeRun r = run(null_env, "--frames 9 --inject " + (dir / "inject.txt").string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(r.has("end close after 3 frames")) << r.out;
}

}  // namespace

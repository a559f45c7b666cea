// The smoke program on both backends, and a recording made on the sdl backend
// replayed on the null backend to the same events.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct SmokeRun {
  int status = -1;
  std::string out;
  std::vector<std::string> events;  // the "event ..." lines
  bool has(const std::string& line) const { return out.find(line + "\n") != std::string::npos; }
};

SmokeRun run(const std::string& env, const std::string& args, bool with_stderr = false) {
  std::string cmd = "env " + env + " '" BRELLIES_BINARY_DIR "/brellies_smoke' " + args +
                    (with_stderr ? " 2>&1" : " 2>/dev/null");
  SmokeRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) {
    r.out += buf;
    std::string line = buf;
    if (line.rfind("event ", 0) == 0) r.events.push_back(line);
  }
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class Smoke : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempDir()) / ("brellies-smoke-" + std::to_string(getpid()));
    fs::create_directories(dir);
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
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  const std::string null_env = "BRELLIES_PLATFORM=null";
  const std::string sdl_env = "BRELLIES_PLATFORM=sdl SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";
};

TEST_F(Smoke, RunsOnTheNullBackendThroughTheScript) {
  std::string shot = (dir / "shot.bmp").string();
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
  EXPECT_EQ(fs::file_size(shot), 54u + 640 * 480 * 3);
}

TEST_F(Smoke, EndsOnACloseRequestAndOnTheFrameLimit) {
  std::ofstream(dir / "close.txt") << "frame 2\nClose\n";
  SmokeRun closed = run(null_env + " BRELLIES_INPUT=" + (dir / "close.txt").string(), "--frames 50");
  EXPECT_TRUE(closed.has("end close after 3 frames")) << closed.out;
  SmokeRun limited = run(null_env, "--frames 12");
  EXPECT_TRUE(limited.has("end frames after 12 frames")) << limited.out;
  std::ofstream(dir / "bad.txt") << "Jump\n";
  SmokeRun bad = run(null_env + " BRELLIES_INPUT=" + (dir / "bad.txt").string(), "--frames 5");
  EXPECT_EQ(bad.status, 1) << "a bad input script stops the start";
}

TEST_F(Smoke, RunsOnTheSdlBackendWithDummyDrivers) {
  SmokeRun r = run(sdl_env, "--frames 5 --inject " + (dir / "input.txt").string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(r.has("backend sdl")) << r.out;
  EXPECT_TRUE(r.has("end frames after 5 frames")) << r.out;
  EXPECT_TRUE(r.has("event 3 Char ch=233")) << r.out;
}

TEST_F(Smoke, AMessageBoxWithNoDisplayGoesToStderrAndTakesTheDefault) {
  SmokeRun r = run(sdl_env, "--frames 1 --ask", true);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(r.has("Brellies smoke: Carry on? (d\xc3\xa9j\xc3\xa0 vu)")) << r.out;
  EXPECT_TRUE(r.has("answer 6")) << r.out;
  // On the null backend the box is recorded and answered from the script.
  std::ofstream(dir / "no.txt") << "answer 7\n";
  SmokeRun n = run(null_env + " BRELLIES_INPUT=" + (dir / "no.txt").string(), "--frames 1 --ask", true);
  EXPECT_TRUE(n.has("answer 7")) << n.out;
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
  EXPECT_GE(live.events.size(), 8u);
  EXPECT_EQ(replay.events, live.events);
  EXPECT_TRUE(replay.has("end esc after 7 frames")) << replay.out;
}

}  // namespace

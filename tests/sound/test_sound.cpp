/*
 * These tests play small generated wave files through the sound engine and compare what the null
 * backend would have sent to the speakers, sample by sample, so no sound device is heard. Most
 * follow one path: open the window, then the engine, write a wave file to a temporary folder, load
 * it, play it and mix some frames. The open engine, the window and the backend's record of played
 * sounds are shared by the whole process, so they are cleared between tests. The remaining tests
 * cover the refusals: no window, no engine, unplayable files and sounds used after the engine has
 * closed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mz8suite/features/mz8_dsnd.h"
#include "mz8suite/mz8audio.h"
#include "mz8suite/mz8error.h"
#include "platform/platform.h"
#include "wav_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/null_backend.h"

namespace fs = std::filesystem;

namespace {

class SoundTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite; the single tests only reset the backend and
  // don't start it again.
  static void SetUpTestSuite() {
    ASSERT_TRUE(start_null_backend());
  }
  // The engine is closed before the backend under it is reset. The reset also has to leave no
  // window open, since EngineNeedsTheWindow expects OPENSOUND to fail straight after this.
  void SetUp() override {
    CLOSESOUND();
    platform::null::reset();
    std::string pattern = (fs::temp_directory_path() / "brellies-sound-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer, and the pattern holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    CLOSESOUND();
    // With an error code passed in, a failed removal is ignored and doesn't throw out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void open_window() { ASSERT_TRUE(platform::window_open("Sound", 640, 480, false, 0, 0)); }
  // The window comes first because OPENSOUND throws without one. A failed ASSERT in here leaves
  // only this helper; the calling test goes on to its next line.
  void open_engine() {
    open_window();
    ASSERT_EQ(OPENSOUND(), MZ_OK);
  }
  // Writes the bytes as a file and returns its internal path.
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test loads it.
    std::ofstream(fs::path(dir_) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return platform::from_host_path((fs::path(dir_) / name).string());
  }
  // A mono 16-bit 44100 Hz file of the given samples.
  std::string write_pcm(const std::string& name, const std::vector<int16_t>& samples) {
    wavfix::WavLayout s;
    s.samples = wavfix::pcm16(samples);
    return write(name, wavfix::build(s));
  }
  // Takes the next frames of output, which moves the playing sounds on, so two calls in a row
  // return consecutive stretches. The result is interleaved stereo: frame i is at 2 * i (left) and
  // 2 * i + 1 (right), and 100 frames give 200 values.
  static std::vector<int16_t> mixed(size_t frames) {
    std::vector<int16_t> out(frames * 2, 0);
    platform::null::mix(out.data(), frames);
    return out;
  }
  std::string dir_;
};

// A sine with a small step pattern added, so that neighbouring samples differ and a shift by a
// sample or two shows up. The peak stays near 12028, well inside 16 bits.
std::vector<int16_t> known_samples(size_t n) {
  std::vector<int16_t> v(n);
  for (size_t i = 0; i < n; ++i)
    v[i] = static_cast<int16_t>(std::lround(12000.0 * std::sin(static_cast<double>(i) * 0.05)) + 7 * (i % 5));
  return v;
}

}  // namespace

TEST_F(SoundTest, EngineOpensOnceAndCloses) {
  EXPECT_FALSE(SOUNDACTIVE());
  open_engine();
  EXPECT_TRUE(SOUNDACTIVE());
  EXPECT_TRUE(platform::audio_is_open());
  EXPECT_EQ(SOUNDENGINE()->MZDESCRIPTION(), "DirectSound interface");
  ASSERT_EQ(OPENSOUND(), MZ_OK);  // replaces the open engine
  EXPECT_TRUE(SOUNDACTIVE());
  EXPECT_TRUE(SOUNDENGINEINSTANCE->MZFLAGS & MZCLASS_TERMINATE_AUTO);
  // Exactly one engine on the termination list.
  int engines = 0;
  // A second OPENSOUND that left the replaced engine linked would be counted here as 2.
  for (TTERMINATIONNODE* n = TERMINATIONLIST; n; n = n->next)
    if (dynamic_cast<TSOUNDENGINE*>(n->object)) ++engines;
  EXPECT_EQ(engines, 1);
  CLOSESOUND();
  EXPECT_FALSE(SOUNDACTIVE());
  EXPECT_FALSE(platform::audio_is_open());
  CLOSESOUND();  // closing again does nothing
}

TEST_F(SoundTest, EngineNeedsTheWindow) {
  try {
    OPENSOUND();
    FAIL() << "no error";
  } catch (const EMZ8EXCEPTION& e) {
    EXPECT_EQ(e.message(), "DirectSoundCreate failed\nWinshell not defined.");
  }
  EXPECT_FALSE(SOUNDACTIVE());
}

TEST_F(SoundTest, AccessWithoutAnEngineFails) {
  // The file is a valid one, so the error can only come from the absent engine.
  const std::string path = write_pcm("a.wav", known_samples(64));
  try {
    TSOUND* s = TSOUND::LOADWAVE(path);
    delete s;
    FAIL() << "loaded without an engine";
  } catch (const EMZ8EXCEPTION& e) {
    EXPECT_EQ(e.message(), "Sound engine access attempted.");
    EXPECT_EQ(e.MZERRORCODE, MZERROR_AUDIO_NOTOPEN);
  }
  EXPECT_THROW(SOUNDENGINE(), EMZ8EXCEPTION);
}

TEST_F(SoundTest, LoadErrors) {
  open_engine();
  const std::string missing = platform::from_host_path((fs::path(dir_) / "missing.wav").string());
  try {
    delete TSOUND::LOADWAVE(missing);
    FAIL();
  } catch (const EMZ8EXCEPTION& e) {
    // For a file that doesn't exist the message is the path alone, without the prefix the cases
    // below expect.
    EXPECT_EQ(e.message(), missing);
  }

  wavfix::WavLayout eighteen;
  eighteen.fmt_size = 18;
  eighteen.samples = wavfix::pcm16(known_samples(32));
  wavfix::WavLayout tiny;
  tiny.samples = wavfix::pcm16({1, 2});
  tiny.override_data_size = true;
  tiny.data_size = 2;  // below the 4 skipped bytes
  wavfix::WavLayout past_end;
  past_end.samples = wavfix::pcm16({1, 2, 3});
  past_end.override_data_size = true;
  past_end.data_size = 1u << 30;  // far past the file: clamped, still playable
  wavfix::WavLayout floats;
  floats.tag = 3;
  floats.bits = 32;
  floats.samples = std::vector<uint8_t>(64, 0);

  // RIFF chunks start on even offsets, so a chunk of 27 bytes is followed by a pad byte that the
  // loader must step over to find the data chunk.
  wavfix::WavLayout odd_list;
  odd_list.samples = wavfix::pcm16(known_samples(32));
  odd_list.before_data = wavfix::filler_chunk(27, true);
  wavfix::WavLayout late;
  late.samples = wavfix::pcm16(known_samples(32));
  late.before_data = wavfix::filler_chunk(300);
  wavfix::WavLayout odd_bytes;
  odd_bytes.samples = std::vector<uint8_t>(5, 0);  // 1 byte after the skipped 4: no whole frame

  const auto tiny_file = wavfix::build(tiny);
  // With a 16-byte format chunk, 36 bytes come before the data chunk, so a cut at 40 keeps its tag
  // but loses its size.
  const std::vector<uint8_t> header_only(tiny_file.begin(), tiny_file.begin() + 40);
  struct Case { const char* what; std::vector<uint8_t> bytes; const char* problem; };  // "" loads
  const Case cases[] = {
      {"18-byte format chunk", wavfix::build(eighteen), ""},
      {"odd LIST chunk with its pad byte", wavfix::build(odd_list), ""},
      {"data after byte 200", wavfix::build(late), ""},
      {"declared size past the end", wavfix::build(past_end), ""},
      {"declared size below 4", wavfix::build(tiny), "The data chunk holds no samples"},
      {"less than a frame", wavfix::build(odd_bytes), "The data chunk holds less than one sample frame"},
      {"not PCM", wavfix::build(floats),
       "The wave format is not playable (format tag 3, 1 channels, 32 bits, 44100 samples a second)"},
      {"empty file", {}, "The file has no wave format chunk"},
      {"format but no data chunk", header_only, "The file has no data chunk"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = write("case" + std::to_string(n++) + ".wav", c.bytes);
    try {
      TSOUND* s = TSOUND::LOADWAVE(path);
      // Reaching this line means the file loaded, which is a failure for each case that names a
      // problem.
      EXPECT_STREQ(c.problem, "") << c.what;
      EXPECT_GT(sound_voice(s), 0) << c.what;
      delete s;
    } catch (const EMZ8EXCEPTION& e) {
      EXPECT_EQ(e.message().str(), std::string("directsoundengine error: \nCreateSoundBuffer failed\n") + c.problem)
          << c.what;
    }
  }
}

TEST_F(SoundTest, MixedOutputMatchesTheFileAtUnitVolume) {
  open_engine();
  const auto samples = known_samples(400);
  TSOUND* s = TSOUND::LOADWAVE(write_pcm("known.wav", samples));
  EXPECT_EQ(s->ENGINE_CLASS, SOUNDENGINE());
  EXPECT_EQ(s->SOUND_DATA->MYSIZE, 0);  // the samples live in the voice only
  // 400 samples of 2 bytes are 800, less the 4 skipped bytes.
  EXPECT_EQ(s->SOUND_INFO.DATALENGTH, 796);
  s->PLAY(0);
  ASSERT_EQ(platform::null::played_sounds().size(), 1u);
  EXPECT_EQ(platform::null::played_sounds()[0].voice, sound_voice(s));
  const auto out = mixed(samples.size());
  // The first two samples (4 bytes) are never played; then every sample, on
  // both channels; then silence.
  for (size_t i = 0; i + 2 < samples.size(); ++i) {
    ASSERT_EQ(out[2 * i], samples[i + 2]) << i;
    ASSERT_EQ(out[2 * i + 1], samples[i + 2]) << i;
  }
  // 398 of the 400 samples are played, so frame 398 is the first silent one.
  EXPECT_EQ(out[2 * (samples.size() - 2)], 0);
  EXPECT_FALSE(platform::voice_playing(sound_voice(s)));
  delete s;
}

TEST_F(SoundTest, VolumeIsHundredthsOfADecibel) {
  open_engine();
  const std::vector<int16_t> loud(300, 20000);
  TSOUND* s = TSOUND::LOADWAVE(write_pcm("loud.wav", loud));
  struct Case { MZINTEGER vol; double gain; };
  // The gain is 10^(vol / 2000): -600 gives 0.501 and -2000 gives 0.1. From -10000 down the sound
  // is silent, and a volume above 0 is held at full level.
  const Case cases[] = {{0, 1.0}, {-600, 0.501}, {-2000, 0.1}, {-10000, 0.0}, {-20000, 0.0}, {500, 1.0}};
  for (const Case& c : cases) {
    s->PLAY(c.vol);
    const auto out = mixed(100);
    // Index 100 is the left channel of frame 50. The tolerance is 41 steps, so -600 may give 9979
    // to 10061.
    EXPECT_NEAR(out[100], 20000 * c.gain, 20000 * 0.002 + 1) << c.vol;
    s->STOP();
  }
  delete s;
}

TEST_F(SoundTest, ReplayRewindsAndStopSilences) {
  open_engine();
  const auto samples = known_samples(1000);
  TSOUND* s = TSOUND::LOADWAVE(write_pcm("replay.wav", samples));
  s->PLAY(0);
  const auto first = mixed(300);
  s->PLAY(0);  // still playing: starts again from the beginning, heard once
  const auto again = mixed(300);
  // Had the second PLAY gone on from frame 300 the samples would differ, and had it added a second
  // copy they would be doubled.
  EXPECT_EQ(again, first);
  s->STOP();
  EXPECT_FALSE(platform::voice_playing(sound_voice(s)));
  const auto after = mixed(100);
  EXPECT_EQ(after, std::vector<int16_t>(200, 0));
  EXPECT_EQ(platform::null::played_sounds().size(), 2u);
  delete s;
}

TEST_F(SoundTest, SoundsOutlivingTheirEngineAreDetached) {
  open_engine();
  TSOUND* s = TSOUND::LOADWAVE(write_pcm("a.wav", known_samples(64)));
  CLOSESOUND();
  // Closing the engine clears the sound's link to it but leaves the object to its owner, so the
  // test still has to delete it.
  EXPECT_EQ(s->ENGINE_CLASS, nullptr);
  try {
    s->PLAY(0);
    FAIL();
  } catch (const EMZ8EXCEPTION& e) {
    EXPECT_EQ(e.message(), "Cannot play sound; no active sound engine");
  }
  try {
    s->STOP();
    FAIL();
  } catch (const EMZ8EXCEPTION& e) {
    EXPECT_EQ(e.message(), "Cannot stop sound; no active sound engine");
  }
  delete s;  // safe after the engine is gone
}

// A program that returns from main with a sound playing and no shutdown: the media library's
// end-of-program list releases the sound and the device while static objects are destroyed.
TEST_F(SoundTest, EndingWithoutTheShutdownIsClean) {
  const std::string path = write_pcm("end.wav", known_samples(4096));
  const ChildResult r = run_in_child([&] {
    // _Exit skips the destructors, and code 40 tells a failed setup apart from a failure while the
    // program ends.
    if (!platform::window_open("Sound", 640, 480, false, 0, 0) || OPENSOUND() != MZ_OK) std::_Exit(40);
    static TSOUND* playing = TSOUND::LOADWAVE(path);  // kept, as a program's globals keep its sounds
    playing->PLAY(0);
    // exit runs the destructors of static objects, which is the stage under test; _Exit here would
    // skip it and the test would prove nothing.
    std::exit(0);  // as a return from main
  });
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find("AddressSanitizer"), std::string::npos) << r.err;
}

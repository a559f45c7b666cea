// The toolkit's sound slots: the volume curve, playing and loading with their reports, the
// sound switch, and emptying.
#include <cmath>

#include "tests/sound/wav_fixture.h"
#include "tests/tkres/tkres_fixture.h"

namespace {

class Sounds : public ToolkitTest {
 protected:
  // The tone is a constant 8000, so the loudest mixed sample follows the gain directly and does
  // not depend on which part of a wave is caught. The engine has to be open before any slot can be
  // loaded.
  void SetUp() override {
    ToolkitTest::SetUp();
    open_screen();
    ASSERT_EQ(OPENSOUND(), MZ_OK);
    wavfix::WavLayout s;
    s.samples = wavfix::pcm16(std::vector<int16_t>(2000, 8000));
    write("tone.wav", wavfix::build(s));
    tone_ = MZSTRING(home_.internal()) + "tone.wav";
  }
  // The loudest sample of the next frames the mixer renders.
  static int peak(size_t frames = 1000) {
    // The mixer writes two samples for each frame, left and right, so the buffer is twice the
    // frame count.
    std::vector<int16_t> out(frames * 2, 0);
    platform::null::mix(out.data(), frames);
    int p = 0;
    // Widened to int first, because the negation of -32768 does not fit in 16 bits.
    for (int16_t v : out) p = std::max(p, std::abs(int(v)));
    return p;
  }
  std::vector<std::string>& errors() { return runtime_error_log(); }
  MZSTRING tone_;
};

}  // namespace

TEST(SoundVolume, BothPercentagesPassTheFourthRootCurve) {
  struct Case {
    MZINTEGER vol, master, expected;
  };
  // Each percentage is held to 0..100, turned into 100 times the fourth root of its fraction and
  // rounded; the result is the product of the two less 10000. For 50 and 70 that is 84 and 91: 84
  // * 91 - 10000 = -2356. The unit is a hundredth of a decibel, with 0 as full volume and -10000
  // as silence.
  const Case cases[] = {{100, 100, 0},     {100, 70, -900},    {50, 70, -2356},   {50, 100, -1600},
                        {25, 100, -2900},  {10, 100, -4400},   {1, 100, -6800},   {0, 100, -10000},
                        {100, 0, -10000},  {-5, 100, -10000},  {150, 100, 0},     {100, 1000, 0},
                        {100, -40, -10000}};
  for (const Case& c : cases) EXPECT_EQ(sound_volume(c.vol, c.master), c.expected) << c.vol << " " << c.master;
}

TEST_F(Sounds, PlayingStartsTheSlotsVoiceAtTheScaledVolume) {
  LOADSOUND(3, tone_);
  ASSERT_NE(SND[3], nullptr);
  PLAYSOUND(3, 100);
  ASSERT_EQ(platform::null::played_sounds().size(), 1u);
  const int full = peak();
  // SNDN is the master percentage and is read when a sound starts, so a change needs no reload.
  SNDN = 70;
  PLAYSOUND(3, 100);  // -900: a gain of 10^(-0.45)
  ASSERT_EQ(platform::null::played_sounds().size(), 2u);
  const int quieter = peak();
  // Makes sure that there was a real signal before it serves as the divisor below.
  ASSERT_GT(full, 1000);
  // An amplitude gain is 10 to the power of hundredths of a decibel over 2000: -900 gives about
  // 0.355.
  EXPECT_NEAR(double(quieter) / full, std::pow(10.0, -0.45), 0.01);
  SNDN = 0;
  PLAYSOUND(3, 100);  // silent, but still started
  EXPECT_EQ(platform::null::played_sounds().size(), 3u);
  EXPECT_EQ(peak(), 0);
  EXPECT_TRUE(errors().empty());
}

TEST_F(Sounds, TheClickLivesInSlotMinusOneAndSurvivesRemoval) {
  LOADSOUND(-1, data_tree_internal() + "data\\sounds\\bing.wav");
  LOADSOUND(0, tone_);
  // Slots 0 and 100 are the two ends of the range that REMOVESNDS empties; -1 lies just below it
  // and is kept.
  LOADSOUND(100, tone_);
  REMOVESNDS();
  EXPECT_NE(SND[-1], nullptr);
  EXPECT_EQ(SND[0], nullptr);
  EXPECT_EQ(SND[100], nullptr);
  PLAYSOUND(-1, 100);
  EXPECT_EQ(platform::null::played_sounds().size(), 1u);
  EXPECT_TRUE(errors().empty());
}

TEST_F(Sounds, ProgrammingErrorsAreReportedAndPlayOrLoadNothing) {
  struct Case {
    void (*call)(const MZSTRING& tone);
    const char* report;
  };
  // The lambdas capture nothing, so they fit a plain function pointer and get the tone as an
  // argument. An empty slot and a slot out of range have different reports, and both ends of
  // -1..100 are tried from just outside.
  const Case cases[] = {
      {[](const MZSTRING&) { PLAYSOUND(5, 100); }, "playSound(5), SND[5] = NIL"},
      {[](const MZSTRING&) { PLAYSOUND(101, 100); }, "playSound(101), slot outside -1..100"},
      {[](const MZSTRING&) { PLAYSOUND(-2, 100); }, "playSound(-2), slot outside -1..100"},
      {[](const MZSTRING& t) { LOADSOUND(101, t); }, "loadSound/nslot 101 is outside -1..100"},
      {[](const MZSTRING& t) { LOADSOUND(-1000000, t); }, "loadSound/nslot -1000000 is outside -1..100"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that exactly one report per wrong call can be demanded.
    errors().clear();
    c.call(tone_);
    ASSERT_EQ(errors().size(), 1u) << c.report;
    EXPECT_EQ(errors()[0], c.report);
  }
  EXPECT_TRUE(platform::null::played_sounds().empty());
}

TEST_F(Sounds, LoadingIntoAFilledSlotIsReportedAndReplacesIt) {
  LOADSOUND(7, tone_);
  LOADSOUND(7, tone_);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "loadSound/nsnd[7]<>NIL");
  // The second load is reported but still carried out, so the slot must hold a sound that plays.
  ASSERT_NE(SND[7], nullptr);
  PLAYSOUND(7, 100);
  EXPECT_EQ(platform::null::played_sounds().size(), 1u);
}

TEST_F(Sounds, SwitchedOffSoundStillLoadsButNeitherPlaysNorReports) {
  // SOUNDOPTION holds back playing and its reports, not loading. NOSOUND in the next test stops
  // loading as well.
  SOUNDOPTION = 0;
  LOADSOUND(4, tone_);
  EXPECT_NE(SND[4], nullptr);
  PLAYSOUND(4, 100);
  PLAYSOUND(9, 100);  // empty, but sound is off: no report
  EXPECT_TRUE(platform::null::played_sounds().empty());
  EXPECT_TRUE(errors().empty());
  SOUNDOPTION = 1;  // switched on later: no reload needed
  PLAYSOUND(4, 100);
  EXPECT_EQ(platform::null::played_sounds().size(), 1u);
}

TEST_F(Sounds, WithoutTheEngineNothingIsLoadedOrPlayed) {
  NOSOUND = true;
  LOADSOUND(2, tone_);
  EXPECT_EQ(SND[2], nullptr);
  // Put back so that the closed engine alone is the reason in the second half.
  NOSOUND = false;
  CLOSESOUND();
  LOADSOUND(2, tone_);
  // Slot 2 is empty, which with a running engine would be reported as NIL; without one the call
  // stays silent.
  PLAYSOUND(2, 100);
  EXPECT_EQ(SND[2], nullptr);
  EXPECT_TRUE(errors().empty());
}

// The mixer and the virtual clock of the null backend.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include "tests/support/null_backend.h"

using namespace platform;

namespace {

class NullBackend : public NullBackendTest {};

std::vector<int16_t> mix(size_t frames) {
  std::vector<int16_t> out(frames * 2, 1234);
  null::mix(out.data(), frames);
  return out;
}

// A constant 16-bit mono sound of n samples.
std::vector<int16_t> constant(int16_t v, size_t n) { return std::vector<int16_t>(n, v); }

TEST_F(NullBackend, VoicesNeedAnOpenDeviceAndAValidFormat) {
  auto pcm = constant(1000, 100);
  EXPECT_EQ(voice_create(pcm.data(), 200, 16, 1, 44100), 0);  // not open yet
  ASSERT_TRUE(audio_open());
  struct Case { size_t bytes; int bits, channels, rate; bool ok; };
  const Case cases[] = {
      {200, 16, 1, 44100, true}, {200, 8, 2, 11025, true}, {1, 16, 1, 44100, false},
      {0, 8, 1, 8000, false},    {200, 24, 1, 44100, false}, {200, 16, 3, 44100, false},
      {200, 16, 1, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(voice_create(pcm.data(), c.bytes, c.bits, c.channels, c.rate) > 0, c.ok)
        << c.bytes << " " << c.bits << " " << c.channels << " " << c.rate;
  audio_close();
  EXPECT_FALSE(audio_is_open());
}

TEST_F(NullBackend, VolumeIsHundredthsOfADecibel) {
  ASSERT_TRUE(audio_open());
  auto pcm = constant(10000, 4410);
  int v = voice_create(pcm.data(), pcm.size() * 2, 16, 1, 44100);
  ASSERT_GT(v, 0);
  struct Case { int volume; double gain; };
  const Case cases[] = {{0, 1.0}, {-600, 0.501187}, {-2000, 0.1}, {-10000, 0.0}, {500, 1.0}};
  for (const Case& c : cases) {
    voice_set_volume(v, c.volume);
    voice_play(v);
    auto out = mix(16);
    EXPECT_NEAR(out[0], 10000 * c.gain, 1.0) << c.volume;
    EXPECT_EQ(out[0], out[1]) << "mono plays on both sides";
  }
}

TEST_F(NullBackend, PlayFromTheStartReplayRewindsStopSilences) {
  ASSERT_TRUE(audio_open());
  // A ramp 0, 1, 2, ... so the position shows in the output.
  std::vector<int16_t> ramp(1000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = (int16_t)i;
  int v = voice_create(ramp.data(), ramp.size() * 2, 16, 1, 44100);
  ASSERT_GT(v, 0);
  EXPECT_EQ(mix(4)[0], 0);  // not playing: silence
  voice_play(v);
  EXPECT_TRUE(voice_playing(v));
  EXPECT_EQ(mix(100)[198], 99);
  voice_play(v);  // a replay starts again, never twice at once
  auto out = mix(10);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[18], 9);
  mix(2000);  // runs off the end
  EXPECT_FALSE(voice_playing(v));
  voice_play(v);
  voice_stop(v);
  EXPECT_FALSE(voice_playing(v));
  EXPECT_EQ(mix(4)[0], 0);
  ASSERT_EQ(null::played_sounds().size(), 3u);
  EXPECT_EQ(null::played_sounds()[0].voice, v);
  voice_destroy(v);
  voice_play(v);  // a destroyed voice is ignored
  EXPECT_EQ(null::played_sounds().size(), 3u);
}

TEST_F(NullBackend, FormatsAreConvertedToStereo44100) {
  ASSERT_TRUE(audio_open());
  // 8-bit unsigned stereo at 22050: left 192 (+64), right 64 (-64).
  std::vector<uint8_t> pcm;
  for (int i = 0; i < 2205; ++i) {
    pcm.push_back(192);
    pcm.push_back(64);
  }
  int v = voice_create(pcm.data(), pcm.size(), 8, 2, 22050);
  ASSERT_GT(v, 0);
  voice_play(v);
  auto out = mix(4409);
  EXPECT_EQ(out[100], 64 * 256);
  EXPECT_EQ(out[101], -64 * 256);
  EXPECT_TRUE(voice_playing(v)) << "half the rate lasts twice the frames";
  mix(1);
  EXPECT_FALSE(voice_playing(v));
  // Loud voices add up and clip instead of wrapping.
  auto loud = constant(30000, 100);
  int a = voice_create(loud.data(), 200, 16, 1, 44100);
  int b = voice_create(loud.data(), 200, 16, 1, 44100);
  voice_play(a);
  voice_play(b);
  EXPECT_EQ(mix(10)[0], 32767);
}

TEST_F(NullBackend, VirtualClockMovesOnSleepsAndWaitsOnly) {
  null::set_time(10.0);
  double t0 = seconds();
  EXPECT_NEAR(t0, 10.0, 1e-5);
  sleep_ms(250);
  EXPECT_NEAR(seconds() - t0, 0.25, 1e-5);
  sleep_until(20.0);
  EXPECT_NEAR(seconds(), 20.0, 1e-5);
  sleep_until(5.0);  // the past: no going back
  EXPECT_GE(seconds(), 20.0);
  // Reads move it by a tiny step, so a busy wait ends.
  double start = seconds();
  long reads = 0;
  while (seconds() - start < 0.001) ++reads;
  EXPECT_GT(reads, 10);
  // A sleep to a time ends where reading the clock until that time would have, from any
  // start between the read steps: the frame loop's wait keeps the times of a busy wait.
  for (double offset : {0.0, 0.0000003, 0.0000007, 0.0012345}) {
    null::set_time(30.0 + offset);
    const double goal = 30.0 + 1.0 / 30.0;
    double spun = seconds();
    while (spun < goal) spun = seconds();
    null::set_time(30.0 + offset);
    sleep_until(goal);
    EXPECT_EQ(seconds(), spun) << "from " << offset;
  }
  // A vertical blank lands on the next 1/60 s.
  null::set_time(1.0);
  wait_vblank();
  EXPECT_NEAR(seconds(), 61.0 / 60.0, 1e-5);
  wait_vblank();
  EXPECT_NEAR(seconds(), 62.0 / 60.0, 1e-5);
  EXPECT_EQ(counter_frequency(), 1000000000);
  Event e;
  null::set_time(0);
  EXPECT_FALSE(wait_event(e, 500));  // nothing scripted: the wait runs out
  EXPECT_NEAR(seconds(), 0.5, 1e-5);
}

}  // namespace

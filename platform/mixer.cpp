// Our own mixer: voices converted once to 44100 Hz stereo 16-bit, summed with
// a gain each into the output stream. Shared by both backends.
#include "platform/internal.h"

#include <cmath>
#include <algorithm>
#include <map>

namespace platform {

namespace {

struct Voice {
  std::vector<int16_t> pcm;  // interleaved stereo at kMixRate
  size_t pos = 0;            // next frame to mix
  bool playing = false;
  float gain = 1.0f;
};

struct Mixer {
  std::map<int, Voice> voices;
  std::vector<float> acc;  // mixing buffer, kept so the audio callback does not allocate
  int next_id = 1;
};
// Never destroyed: a program that ends without the shutdown releases its sounds from the media
// library's end-of-program list, and the audio callback may still run, while static objects go.
Mixer& mixer() {
  static Mixer* m = new Mixer;
  return *m;
}
void noop() {}
void (*g_lock)() = noop;
void (*g_unlock)() = noop;

struct Lock {
  Lock() { g_lock(); }
  ~Lock() { g_unlock(); }
};

float gain_of(int hundredths_db) {
  if (hundredths_db <= -10000) return 0.0f;
  if (hundredths_db > 0) hundredths_db = 0;
  return (float)std::pow(10.0, hundredths_db / 2000.0);
}

}  // namespace

namespace detail {

void mixer_set_lock(void (*lock)(), void (*unlock)()) {
  g_lock = lock ? lock : noop;
  g_unlock = unlock ? unlock : noop;
}

void mixer_render(int16_t* out, size_t frames) {
  for (size_t i = 0; i < frames * 2; ++i) out[i] = 0;
  Mixer& m = mixer();
  if (m.voices.empty()) return;
  if (m.acc.size() < frames * 2) m.acc.resize(frames * 2);
  float* acc = m.acc.data();
  for (size_t i = 0; i < frames * 2; ++i) acc[i] = 0.0f;
  for (auto& [id, v] : m.voices) {
    if (!v.playing) continue;
    size_t total = v.pcm.size() / 2;
    size_t n = std::min(frames, total - v.pos);
    const int16_t* src = v.pcm.data() + v.pos * 2;
    for (size_t i = 0; i < n * 2; ++i) acc[i] += src[i] * v.gain;
    v.pos += n;
    if (v.pos >= total) v.playing = false;
  }
  for (size_t i = 0; i < frames * 2; ++i) {
    float s = std::nearbyint(acc[i]);
    out[i] = (int16_t)(s > 32767.0f ? 32767 : s < -32768.0f ? -32768 : (int)s);
  }
}

void mixer_reset() {
  Lock lock;
  mixer().voices.clear();
}

}  // namespace detail

int voice_create(const void* data, size_t bytes, int bits, int channels, int rate) {
  if (!audio_is_open() || !data || bytes > kMaxVoiceBytes) return 0;
  if ((bits != 8 && bits != 16) || (channels != 1 && channels != 2)) return 0;
  if (rate < 1000 || rate > 384000) return 0;
  size_t frame_bytes = (size_t)(bits / 8) * (size_t)channels;
  size_t in_frames = bytes / frame_bytes;
  if (in_frames == 0) return 0;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  auto sample = [&](size_t frame, int ch) -> float {
    const uint8_t* s = p + frame * frame_bytes + (size_t)ch * (bits / 8);
    if (bits == 8) return (float)((int)s[0] - 128) * 256.0f;
    return (float)(int16_t)(uint16_t)(s[0] | (s[1] << 8));
  };
  Voice v;
  // Linear interpolation to the mixing rate; the length keeps the duration.
  size_t out_frames = (size_t)(((uint64_t)in_frames * (uint64_t)detail::kMixRate + (uint64_t)rate - 1) / (uint64_t)rate);
  v.pcm.resize(out_frames * 2);
  for (size_t i = 0; i < out_frames; ++i) {
    double pos = (double)i * rate / detail::kMixRate;
    size_t a = (size_t)pos;
    double t = pos - (double)a;
    size_t b = a + 1 < in_frames ? a + 1 : a;
    if (a >= in_frames) a = b = in_frames - 1;
    for (int ch = 0; ch < 2; ++ch) {
      int src_ch = channels == 2 ? ch : 0;
      double s = sample(a, src_ch) * (1.0 - t) + sample(b, src_ch) * t;
      double r = std::nearbyint(s);
      v.pcm[i * 2 + ch] = (int16_t)(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
    }
  }
  Lock lock;
  Mixer& m = mixer();
  int id = m.next_id++;
  if (m.next_id <= 0) m.next_id = 1;
  m.voices.emplace(id, std::move(v));
  return id;
}

void voice_destroy(int voice) {
  Lock lock;
  mixer().voices.erase(voice);
}

void voice_play(int voice) {
  {
    Lock lock;
    auto it = mixer().voices.find(voice);
    if (it == mixer().voices.end()) return;
    it->second.pos = 0;
    it->second.playing = true;
  }
  if (const auto played = detail::ops().played) played(voice);
}

void voice_stop(int voice) {
  Lock lock;
  auto it = mixer().voices.find(voice);
  if (it == mixer().voices.end()) return;
  it->second.pos = 0;
  it->second.playing = false;
}

void voice_set_volume(int voice, int hundredths_db) {
  Lock lock;
  auto it = mixer().voices.find(voice);
  if (it != mixer().voices.end()) it->second.gain = gain_of(hundredths_db);
}

bool voice_playing(int voice) {
  Lock lock;
  auto it = mixer().voices.find(voice);
  return it != mixer().voices.end() && it->second.playing;
}

}  // namespace platform

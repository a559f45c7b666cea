// A small sound synthesizer for the content tools.
#include "content/lib/wavsynth.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace content {

static double envelope(const Voice& v, double t) {
  if (t < 0 || t > v.length) return 0;
  // The release is a factor on top of the attack, decay or sustain level. With the defaults, t =
  // 0.15 lies halfway through the release that starts at 0.1, so the level is 0.6 * 0.5 = 0.3.
  double rel_start = std::max(0.0, v.length - v.release);
  double level;
  // A zero attack or decay makes its own test fail, so neither division is ever by zero.
  if (t < v.attack) level = t / v.attack;
  else if (t < v.attack + v.decay) level = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
  else level = v.sustain;
  if (t > rel_start && v.release > 0) level *= std::max(0.0, (v.length - t) / v.release);
  return level;
}

std::vector<double> render(const Recipe& r) {
  double total = 0;
  for (const Voice& v : r.voices) total = std::max(total, v.start + v.length);
  // The extra sample keeps the buffer non-empty: a recipe without voices renders one silent
  // sample.
  size_t n = static_cast<size_t>(std::ceil(total * r.rate)) + 1;
  std::vector<double> mixbuf(n, 0.0);
  // All noise voices draw from this one generator in turn, so adding or reordering them changes
  // the noise of the later ones.
  std::mt19937 rng(r.seed);
  std::uniform_real_distribution<double> uni(-1.0, 1.0);
  for (const Voice& v : r.voices) {
    double phase = 0, lp = 0, hp_prev_in = 0, hp = 0;
    // A coefficient of 1 lets the input through unfiltered; a 1000 Hz cutoff at 44100 gives about
    // 0.133.
    double lp_a = v.lowpass > 0 ? 1 - std::exp(-2 * M_PI * v.lowpass / r.rate) : 1;
    double hp_a = v.highpass > 0 ? std::exp(-2 * M_PI * v.highpass / r.rate) : 0;
    size_t s0 = static_cast<size_t>(v.start * r.rate);
    size_t len = static_cast<size_t>(v.length * r.rate);
    for (size_t i = 0; i < len && s0 + i < n; ++i) {
      double t = double(i) / r.rate;
      double k = v.length > 0 ? t / v.length : 0;
      // The sweep is even in musical steps: from 440 to 880 Hz the halfway pitch is about 622 Hz.
      // f0 must not be zero.
      double f = v.f0 * std::pow(v.f1 / v.f0, k);
      if (v.vibrato_hz > 0) f *= std::pow(2.0, v.vibrato_depth * std::sin(2 * M_PI * v.vibrato_hz * t) / 12);
      // Phase is accumulated in cycles rather than computed from t, so a changing pitch bends the
      // wave without jumps.
      phase += f / r.rate;
      phase -= std::floor(phase);
      double x;
      switch (v.wave) {
        case Wave::Sine: x = std::sin(2 * M_PI * phase); break;
        case Wave::Square: x = phase < v.duty ? 0.8 : -0.8; break;
        case Wave::Triangle: x = 4 * std::fabs(phase - 0.5) - 1; break;
        case Wave::Saw: x = 2 * phase - 1; break;
        default: x = uni(rng); break;
      }
      lp += lp_a * (x - lp);
      x = lp;
      if (v.highpass > 0) {
        hp = hp_a * (hp + x - hp_prev_in);
        hp_prev_in = x;
        x = hp;
      }
      mixbuf[s0 + i] += x * v.gain * envelope(v, t);
    }
  }
  double peak = 0, sum2 = 0;
  for (double s : mixbuf) {
    peak = std::max(peak, std::fabs(s));
    sum2 += s * s;
  }
  if (peak > 0) {
    double gain = r.peak / peak;
    if (r.rms > 0) {
      double rms = std::sqrt(sum2 / mixbuf.size());
      // The smaller gain wins: at RMS 0.1 and peak 0.5, a wanted RMS of 0.2 asks for 2, but 0.89 /
      // 0.5 = 1.78 is used.
      gain = std::min(r.rms / rms, 0.89 / peak);
    }
    for (double& s : mixbuf) s *= gain;
  }
  return mixbuf;
}

static void put32(std::vector<uint8_t>& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
static void put16(std::vector<uint8_t>& o, uint16_t v) {
  o.push_back(static_cast<uint8_t>(v));
  o.push_back(static_cast<uint8_t>(v >> 8));
}

std::vector<uint8_t> encode_wav(const std::vector<double>& samples, int rate) {
  std::vector<int16_t> pcm = {0, 0};  // 4 silent bytes that readers skip
  for (double s : samples) pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767)));
  uint32_t data_bytes = static_cast<uint32_t>(pcm.size() * 2);
  std::vector<uint8_t> o;
  o.insert(o.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes, hence 36 and not the full 44 bytes of header.
  put32(o, 36 + data_bytes);
  o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(o, 16);
  put16(o, 1);      // PCM
  put16(o, 1);      // mono
  put32(o, static_cast<uint32_t>(rate));
  put32(o, static_cast<uint32_t>(rate * 2));
  put16(o, 2);
  put16(o, 16);
  o.insert(o.end(), {'d', 'a', 't', 'a'});
  put32(o, data_bytes);
  for (int16_t s : pcm) put16(o, static_cast<uint16_t>(s));
  return o;
}

}  // namespace content

// A small sound synthesizer for the content tools: voices with a waveform, a
// pitch sweep and an envelope, filtered noise, mixed and written as 16-bit PCM.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Voice {
  Wave wave = Wave::Sine;
  double start = 0;          // seconds from the sound's start
  double length = 0.2;       // seconds
  double f0 = 440, f1 = 440; // pitch sweep, exponential from f0 to f1 (Hz)
  double gain = 1.0;
  double attack = 0.005, decay = 0.05, sustain = 0.6, release = 0.1;  // ADSR (seconds, level)
  double lowpass = 0;        // one-pole low-pass cutoff in Hz (0: none)
  double highpass = 0;       // one-pole high-pass cutoff in Hz (0: none)
  double vibrato_hz = 0, vibrato_depth = 0;  // depth in semitones
  double duty = 0.5;         // square-wave duty
};

struct Recipe {
  std::vector<Voice> voices;
  double peak = 0.7;         // the mixed peak is normalised to this (of full scale)
  double rms = 0;            // when set: scaled to this RMS instead, the peak kept below 0.89
  int rate = 44100;
  unsigned seed = 1;
};

// Renders the recipe to mono samples in -1..1, normalised to the recipe's peak.
std::vector<double> render(const Recipe& r);
// 16-bit mono PCM WAV with a 16-byte format chunk and the data chunk at 36.
// The first 4 sample bytes are silent: readers skip them.
std::vector<uint8_t> encode_wav(const std::vector<double>& samples, int rate);

}  // namespace content

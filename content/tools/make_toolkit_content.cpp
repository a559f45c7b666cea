// Builds the toolkit's own content: data/quelso.qsp (its 200 images) and
// data/sounds/bing.wav (its click). Usage: make_toolkit_content <program folder>
#include <cstdio>
#include <string>

#include "content/lib/sheet.h"
#include "content/lib/wavsynth.h"
#include "content/toolkit_images.h"

using namespace content;

// Mixes a falling tone, a quieter and lower copy of it, and a very short burst of filtered noise.
// Lengths and envelope times are in the same unit: the tick's attack, decay and release add up to
// 0.043 of its 0.045.
static Recipe click_recipe() {
  Recipe r;
  r.peak = 0.35;
  Voice tick;
  tick.wave = Wave::Sine;
  tick.length = 0.045;
  tick.f0 = 2400;
  tick.f1 = 1500;
  tick.attack = 0.001;
  tick.decay = 0.012;
  tick.sustain = 0.25;
  tick.release = 0.03;
  // Copied once the tick's envelope is set, so the body shares it; a tick field changed below this
  // line would not reach the body.
  Voice body = tick;
  body.f0 = 1200;
  body.f1 = 900;
  body.gain = 0.5;
  Voice air;
  air.wave = Wave::Noise;
  air.length = 0.012;
  air.attack = 0.0005;
  air.decay = 0.004;
  air.sustain = 0.2;
  air.release = 0.006;
  air.lowpass = 6000;
  air.highpass = 1500;
  air.gain = 0.25;
  r.voices = {tick, body, air};
  return r;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
    return 2;
  }
  std::string root = argv[1];
  try {
    if (!write_bytes(root + "/data/quelso.qsp", encode_sheet(toolkit_images()))) {
      std::fprintf(stderr, "cannot write %s/data/quelso.qsp\n", root.c_str());
      return 1;
    }
    Recipe click = click_recipe();
    // The rate comes from the same recipe that was rendered, keeping the file's stated rate in
    // step with its samples.
    if (!write_bytes(root + "/data/sounds/bing.wav", encode_wav(render(click), click.rate))) {
      std::fprintf(stderr, "cannot write %s/data/sounds/bing.wav\n", root.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_toolkit_content: %s\n", e.what());
    return 1;
  }
  return 0;
}

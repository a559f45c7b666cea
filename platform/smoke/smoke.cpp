// Smoke program of the platform layer: opens the 640 x 480 window, shows a test
// pattern with a moving marker, plays a tone and prints every event it takes.
//
//   brellies_smoke [--frames N] [--inject SCRIPT] [--shot FILE.bmp] [--fullscreen]
//                  [--restyle N] [--ask]
//
// Ends on Esc, on a close request or after N frames. --inject pushes the events
// of an input script through the event queue at their frames (on either
// backend); --shot writes the last frame (null backend); --restyle switches
// between full screen and the window every N frames; --ask shows a Yes/No
// message box first and prints the answer. Each event taken is
// printed as "event FRAME LINE" in the input-script format.
#include "platform/null/null_controls.h"
#include "platform/platform.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int kW = 640, kH = 480;

// Colour bars over the top half, a 32-pixel grid over a grey ramp below, a
// border, and a marker that travels along a circle.
void draw(std::vector<uint32_t>& px, long long frame, int mx, int my) {
  static const uint32_t bars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                   0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      uint32_t c;
      if (y < kH / 2) {
        c = bars[x * 8 / kW];
      } else {
        uint32_t g = (uint32_t)(x * 255 / (kW - 1));
        c = (g << 16) | (g << 8) | g;
        if (x % 32 == 0 || (y - kH / 2) % 32 == 0) c = 0x2040C0;
      }
      if (x < 2 || y < 2 || x >= kW - 2 || y >= kH - 2) c = 0xFF8000;
      px[(size_t)y * kW + x] = c;
    }
  }
  double a = (double)frame * 0.05;
  int cx = kW / 2 + (int)(200 * std::cos(a)), cy = kH / 2 + (int)(150 * std::sin(a));
  for (int y = cy - 12; y <= cy + 12; ++y)
    for (int x = cx - 12; x <= cx + 12; ++x)
      if (x >= 0 && y >= 0 && x < kW && y < kH && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 144)
        px[(size_t)y * kW + x] = 0xFF2020;
  // A cross where the pointer was last seen.
  for (int d = -6; d <= 6; ++d) {
    if (mx + d >= 0 && mx + d < kW && my >= 0 && my < kH) px[(size_t)my * kW + mx + d] = 0x00FF40;
    if (my + d >= 0 && my + d < kH && mx >= 0 && mx < kW) px[(size_t)(my + d) * kW + mx] = 0x00FF40;
  }
}

int make_tone() {
  if (!audio_open()) return 0;
  std::vector<int16_t> pcm(44100 / 2);
  for (size_t i = 0; i < pcm.size(); ++i) {
    double env = std::min(1.0, std::min((double)i, (double)(pcm.size() - i)) / 2000.0);
    pcm[i] = (int16_t)std::lround(9000.0 * env * std::sin(2.0 * M_PI * 440.0 * (double)i / 44100.0));
  }
  return voice_create(pcm.data(), pcm.size() * 2, 16, 1, 44100);
}

}  // namespace

int main(int argc, char** argv) {
  long long max_frames = -1;
  const char* inject = nullptr;
  const char* shot = nullptr;
  bool fullscreen = false;
  long long restyle = 0;
  bool ask = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) max_frames = std::atoll(argv[++i]);
    else if (!std::strcmp(argv[i], "--inject") && i + 1 < argc) inject = argv[++i];
    else if (!std::strcmp(argv[i], "--shot") && i + 1 < argc) shot = argv[++i];
    else if (!std::strcmp(argv[i], "--fullscreen")) fullscreen = true;
    else if (!std::strcmp(argv[i], "--restyle") && i + 1 < argc) restyle = std::atoll(argv[++i]);
    else if (!std::strcmp(argv[i], "--ask")) ask = true;
    else {
      std::fprintf(stderr, "usage: %s [--frames N] [--inject SCRIPT] [--shot FILE.bmp] [--fullscreen] [--restyle N] [--ask]\n",
                   argv[0]);
      return 2;
    }
  }
  InputScript injected;
  std::string error;
  if (inject && !parse_script_file(inject, injected, &error)) {
    std::fprintf(stderr, "%s: %s\n", inject, error.c_str());
    return 2;
  }
  if (!init()) return 1;
  if (shot) null::read_frames(true);
  std::printf("backend %s\n", backend() == Backend::Null ? "null" : "sdl");
  if (!window_open("Brellies smoke \xe9", kW, kH, fullscreen, 100, 100)) {
    std::fprintf(stderr, "no window\n");
    shutdown();
    return 1;
  }
  if (ask)
    std::printf("answer %d\n", message_box("Brellies smoke", "Carry on? (d\xe9j\xe0 vu)",
                                            MessageButtons::YesNo, MessageIcon::Question));
  int tone = make_tone();
  std::printf("audio %s\n", tone ? "tone" : "unavailable");
  if (tone) voice_play(tone);

  std::vector<uint32_t> px((size_t)kW * kH);
  size_t next_injected = 0;
  long long frame = 0;
  int mx = kW / 2, my = kH / 2;
  const char* reason = "frames";
  bool running = true;
  while (running && (max_frames < 0 || frame < max_frames)) {
    while (next_injected < injected.events.size() && injected.events[next_injected].frame <= frame)
      push_event(injected.events[next_injected++].event);
    Event e;
    while (poll_event(e)) {
      std::printf("event %lld %s\n", frame, event_to_script_line(e).c_str());
      if (e.type == EventType::MouseMove || e.type == EventType::MouseDown) {
        mx = e.x;
        my = e.y;
      }
      if (e.type == EventType::KeyDown && e.vk == 0x1B) {
        reason = "esc";
        running = false;
      }
      if (e.type == EventType::Close) {
        reason = "close";
        running = false;
      }
    }
    if (restyle > 0 && frame > 0 && frame % restyle == 0) {
      window_set_fullscreen(!window_fullscreen());
      std::printf("restyle %s\n", window_fullscreen() ? "fullscreen" : "window");
    }
    draw(px, frame, mx, my);
    if (!present(px.data(), kW, kH, kW * 4)) {
      std::fprintf(stderr, "present failed\n");
      break;
    }
    ++frame;
    wait_vblank();
  }
  if (backend() == Backend::Null) {
    if (tone) {
      std::vector<int16_t> out(4410 * 2);
      null::mix(out.data(), 4410);
      int peak = 0;
      for (int16_t v : out) peak = std::max(peak, std::abs((int)v));
      std::printf("tone peak %d\n", peak);
    }
    if (shot) std::printf("shot %s\n", null::write_last_frame_bmp(shot) ? "written" : "failed");
  }
  std::printf("end %s after %lld frames\n", reason, frame);
  std::fflush(stdout);
  shutdown();
  return 0;
}

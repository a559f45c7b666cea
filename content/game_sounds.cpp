// Recipes of the game's sounds, one per sound slot, each made for its use.
#include "content/game_content.h"

namespace content {

namespace {

// Builds the base voice that the other helpers refine. Only the wave, length, two pitches and gain
// come from the caller; fields not set here, such as the start, the filters and the vibrato, keep
// Voice's own defaults. Noise voices still have to fill both pitch arguments, and the table passes
// 1, 1 for them.
Voice v(Wave w, double len, double f0, double f1, double gain = 1.0) {
  Voice x;
  x.wave = w;
  x.length = len;
  x.f0 = f0;
  x.f1 = f1;
  x.gain = gain;
  // The attack is fixed while decay and release scale with the length. For a length of 0.5 they
  // come to 0.004 + 0.15 + 0.25 = 0.404, which fits. Below 0.02 they no longer do: a length of
  // 0.01 gives 0.004 + 0.003 + 0.005 = 0.012, so very short clicks need their own times through
  // env.
  x.attack = 0.004;
  x.decay = len * 0.3;
  x.sustain = 0.5;
  x.release = len * 0.5;
  return x;
}

// Takes the voice by value and returns the changed copy, so the caller's voice keeps its old
// start. The start is counted from the beginning of the sound, not from the previous voice: sound
// 9 places tones of length 0.09 at 0, 0.06 and 0.12, so each overlaps the next by 0.03.
Voice at(Voice x, double start) {
  x.start = start;
  return x;
}

// Writes both limits on each call, so leaving out hp sets highpass to 0 even if an earlier call
// had set it. It touches no envelope field, which is why the table can nest filtered and env in
// either order with the same result.
Voice filtered(Voice x, double lp, double hp = 0) {
  x.lowpass = lp;
  x.highpass = hp;
  return x;
}

// Replaces all four envelope values set by v, so v's defaults reach only voices that do not pass
// through here. The arguments are attack, decay, sustain, release; sustain is a level, the other
// three are times. Nothing compares their sum with the voice's length, so shortening a voice means
// checking its times too.
Voice env(Voice x, double a, double d, double s, double r) {
  x.attack = a;
  x.decay = d;
  x.sustain = s;
  x.release = r;
  return x;
}

// Joins voices that sound together or in turn, depending on their starts. The rms belongs to the
// whole recipe, whereas gain belongs to a single voice. The recipes containing noise pass their
// own seed; the purely tonal ones keep the default 1.
Recipe recipe(std::vector<Voice> vs, double rms, unsigned seed = 1) {
  Recipe r;
  r.voices = std::move(vs);
  r.rms = rms;
  r.seed = seed;
  return r;
}

}  // namespace

// The numbers in the comments below are sound slots, not positions in the returned list. Slots 10
// and 11 have no entry, so slot 9 is at index 8 but slot 12 is at index 9. Code that needs a sound
// should go by its file name.
std::vector<std::pair<std::string, Recipe>> game_sounds() {
  std::vector<std::pair<std::string, Recipe>> s;
  // 1 explosion: a noise burst closing down over a low thump.
  s.push_back({"Atomic_B-Tarnip-8470.wav",
               recipe({env(filtered(v(Wave::Noise, 0.9, 1, 1), 1800), 0.003, 0.15, 0.35, 0.6),
                       env(v(Wave::Sine, 0.5, 110, 38, 0.9), 0.002, 0.1, 0.5, 0.35),
                       env(filtered(v(Wave::Noise, 0.12, 1, 1, 0.5), 6000, 800), 0.001, 0.04, 0.2, 0.07)},
                      0.16, 11)});
  // 2 laser and gun shot: a fast falling square zap.
  s.push_back({"Laser-Public_D-33.wav",
               recipe({env(v(Wave::Square, 0.16, 1900, 260), 0.002, 0.03, 0.6, 0.1),
                       env(v(Wave::Sine, 0.16, 950, 180, 0.5), 0.002, 0.03, 0.6, 0.1)},
                      0.13)});
  // 3 solid block: a short metallic clank of inharmonic partials.
  s.push_back({"zongbeat-vel_orra-652.wav",
               recipe({env(v(Wave::Sine, 0.16, 820, 800), 0.001, 0.04, 0.2, 0.11),
                       env(v(Wave::Sine, 0.14, 1270, 1250, 0.6), 0.001, 0.03, 0.2, 0.1),
                       env(v(Wave::Sine, 0.1, 2130, 2100, 0.35), 0.001, 0.02, 0.2, 0.07),
                       env(filtered(v(Wave::Noise, 0.02, 1, 1, 0.4), 7000, 2000), 0.0005, 0.008, 0.2, 0.01)},
                      0.12, 3)});
  // 4 ship released: a dark rising growl.
  s.push_back({"dark_sma-quinbalt-438.wav",
               recipe({filtered(env(v(Wave::Saw, 0.45, 90, 260), 0.02, 0.1, 0.7, 0.2), 1200),
                       env(v(Wave::Sine, 0.45, 45, 130, 0.6), 0.02, 0.1, 0.7, 0.2)},
                      0.14)});
  // 5 tumbling ship released: a dramatic falling minor chord.
  s.push_back({"Dramatic-Public_D-25.wav",
               recipe({env(v(Wave::Triangle, 0.6, 440, 330), 0.01, 0.1, 0.6, 0.35),
                       env(v(Wave::Triangle, 0.6, 523, 392, 0.8), 0.01, 0.1, 0.6, 0.35),
                       env(v(Wave::Triangle, 0.6, 659, 494, 0.6), 0.01, 0.1, 0.6, 0.35)},
                      0.14)});
  // 6 diving ship released: a space whoosh.
  s.push_back({"Space_ga-Feldo_K-195.wav",
               recipe({env(filtered(v(Wave::Noise, 0.5, 1, 1), 2600, 500), 0.12, 0.1, 0.7, 0.25),
                       env(v(Wave::Sine, 0.5, 300, 900, 0.35), 0.1, 0.1, 0.6, 0.25)},
                      0.12, 6)});
  // 7 hunting ship released: a warbling triangle.
  {
    Voice w = env(v(Wave::Triangle, 0.45, 520, 700), 0.01, 0.1, 0.7, 0.2);
    // No helper sets vibrato, so this voice needs a name to have its fields filled in. That must
    // happen before the push below, because recipe receives a copy.
    w.vibrato_hz = 14;
    w.vibrato_depth = 1.5;
    s.push_back({"Space_Sh-RL_Marsk-322.wav", recipe({w}, 0.13)});
  }
  // 8 traffic light: a two-tone signal.
  s.push_back({"Laser-Public_D-321.wav",
               recipe({env(v(Wave::Square, 0.08, 880, 880, 0.7), 0.002, 0.02, 0.7, 0.03),
                       at(env(v(Wave::Square, 0.09, 660, 660, 0.7), 0.002, 0.02, 0.7, 0.04), 0.08)},
                      0.12)});
  // 9 pickup caught: a bright rising arpeggio.
  s.push_back({"Beep_sig-ZAP_Lume-1379.wav",
               recipe({env(v(Wave::Triangle, 0.09, 784, 784), 0.002, 0.02, 0.7, 0.04),
                       at(env(v(Wave::Triangle, 0.09, 988, 988), 0.002, 0.02, 0.7, 0.04), 0.06),
                       at(env(v(Wave::Triangle, 0.09, 1175, 1175), 0.002, 0.02, 0.7, 0.04), 0.12),
                       at(env(v(Wave::Triangle, 0.16, 1568, 1568), 0.002, 0.03, 0.6, 0.1), 0.18)},
                      0.13)});
  // 12 block hit: a short wooden knock.
  s.push_back({"stamp-Brannu_T-65.wav",
               recipe({env(v(Wave::Sine, 0.08, 420, 180), 0.001, 0.02, 0.3, 0.05),
                       env(filtered(v(Wave::Noise, 0.015, 1, 1, 0.5), 4000, 600), 0.0005, 0.005, 0.2, 0.008)},
                      0.12, 12)});
  // 13 paddle: a soft springy boing.
  {
    Voice b = env(v(Wave::Sine, 0.28, 180, 420), 0.002, 0.05, 0.5, 0.2);
    b.vibrato_hz = 18;
    b.vibrato_depth = 0.8;
    // Only the sine wobbles. The quieter triangle runs at exactly twice its pitches, 360 to 840
    // against 180 to 420, and ends sooner, at 0.2 against 0.28.
    s.push_back({"boing.wav", recipe({b, env(v(Wave::Triangle, 0.2, 360, 840, 0.3), 0.002, 0.04, 0.4, 0.14)}, 0.12)});
  }
  // 14 smash: breaking glass.
  s.push_back({"Window_s-Public_d-187.wav",
               recipe({env(filtered(v(Wave::Noise, 0.35, 1, 1), 9000, 2500), 0.001, 0.06, 0.3, 0.25),
                       env(v(Wave::Sine, 0.2, 3200, 3100, 0.3), 0.001, 0.03, 0.3, 0.15),
                       at(env(v(Wave::Sine, 0.18, 4100, 4000, 0.25), 0.001, 0.03, 0.3, 0.14), 0.05),
                       at(env(v(Wave::Sine, 0.16, 2700, 2650, 0.25), 0.001, 0.03, 0.3, 0.12), 0.1)},
                      0.12, 14)});
  // 15 missile: a rising rocket roar.
  s.push_back({"Rocket.wav",
               recipe({env(filtered(v(Wave::Noise, 0.6, 1, 1), 1400, 150), 0.05, 0.1, 0.8, 0.3),
                       env(v(Wave::Saw, 0.6, 70, 160, 0.25), 0.05, 0.1, 0.8, 0.3)},
                      0.13, 15)});
  // 16 drifting ship released: a bubbly rising chirp.
  s.push_back({"Microstu-Gosti_PX-7535.wav",
               recipe({env(v(Wave::Sine, 0.12, 400, 1200), 0.002, 0.03, 0.6, 0.06),
                       at(env(v(Wave::Sine, 0.12, 500, 1500), 0.002, 0.03, 0.6, 0.06), 0.1),
                       at(env(v(Wave::Sine, 0.14, 600, 1800), 0.002, 0.03, 0.6, 0.08), 0.2)},
                      0.12)});
  // 17 bell block: a bright ringing bell.
  s.push_back({"Bell_but-vq-105.wav",
               recipe({env(v(Wave::Sine, 0.7, 1320, 1318), 0.001, 0.1, 0.3, 0.55),
                       env(v(Wave::Sine, 0.5, 2650, 2645, 0.45), 0.001, 0.08, 0.25, 0.4),
                       env(v(Wave::Sine, 0.35, 3960, 3950, 0.25), 0.001, 0.05, 0.2, 0.3),
                       env(v(Wave::Sine, 0.6, 660, 660, 0.3), 0.001, 0.1, 0.3, 0.45)},
                      0.11)});
  // 18 brown switch: a mechanical click-clack.
  s.push_back({"Moral_Ko-TR_Lumen-2296.wav",
               recipe({env(filtered(v(Wave::Square, 0.03, 300, 250), 3000), 0.0005, 0.01, 0.3, 0.015),
                       at(env(filtered(v(Wave::Square, 0.035, 220, 180), 3000), 0.0005, 0.01, 0.3, 0.02), 0.06),
                       env(filtered(v(Wave::Noise, 0.01, 1, 1, 0.5), 6000, 1500), 0.0003, 0.004, 0.2, 0.005)},
                      0.12, 18)});
  // 19 duck: a quack.
  {
    Voice q = filtered(env(v(Wave::Saw, 0.17, 560, 380), 0.005, 0.04, 0.7, 0.08), 1700, 250);
    q.vibrato_hz = 30;
    q.vibrato_depth = 1.0;
    // The same quack twice: at copies q with its filter, envelope and vibrato, so q must be
    // complete by now. The first ends at 0.17 and the second starts at 0.2, leaving a gap of 0.03.
    // A longer quack needs a later second start to keep that gap.
    s.push_back({"duck.wav", recipe({q, at(q, 0.2)}, 0.13)});
  }
  // 20 detonator: a low beep then a click.
  s.push_back({"Button_N-Feldo_K-234.wav",
               recipe({env(v(Wave::Square, 0.12, 330, 330, 0.7), 0.002, 0.03, 0.7, 0.05),
                       at(env(v(Wave::Sine, 0.1, 1400, 700), 0.001, 0.02, 0.3, 0.06), 0.12)},
                      0.12)});
  // 21 lock opened: a buzz opening into a chime.
  s.push_back({"buhzingw-Public_D-129.wav",
               recipe({filtered(env(v(Wave::Saw, 0.2, 120, 140), 0.005, 0.05, 0.7, 0.08), 900),
                       at(env(v(Wave::Sine, 0.35, 1046, 1046, 0.7), 0.002, 0.06, 0.4, 0.25), 0.15),
                       at(env(v(Wave::Sine, 0.35, 1568, 1568, 0.5), 0.002, 0.06, 0.4, 0.25), 0.2)},
                      0.12)});
  return s;
}

}  // namespace content

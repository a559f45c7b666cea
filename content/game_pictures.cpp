// The game's pictures: level backgrounds, the extra games' scenes and the
// title pictures, drawn by code at 640 x 480. Backgrounds keep every channel
// at 170 or below so the loader's darkening leaves them as drawn.
#include "content/game_pictures.h"
#include "content/lib/noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int W = 640, H = 480;
// Drawn a little below 170; the writer darkens further where JPEG coding
// overshoots saturated edges.
constexpr int kCap = 165;

// Scales every channel so the brightest is at most `limit`.
void cap(Canvas& c, int limit) {
  double m = 0;
  for (int y = 0; y < c.h(); ++y)
    for (int x = 0; x < c.w(); ++x) {
      const auto& p = c.at(x, y);
      m = std::max({m, static_cast<double>(p.r), static_cast<double>(p.g), static_cast<double>(p.b)});
    }
  if (m <= limit) return;
  double f = (limit - 0.5) / m;
  for (int y = 0; y < c.h(); ++y)
    for (int x = 0; x < c.w(); ++x) {
      auto& p = c.at(x, y);
      p.r *= f; p.g *= f; p.b *= f;
    }
}

Canvas full(const std::function<Rgb(int, int)>& f) {
  Canvas c(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) c.set(x, y, f(x, y));
  return c;
}

void stars(Canvas& c, unsigned seed, int count, int y_max, double bright) {
  for (int i = 0; i < count; ++i) {
    int x = static_cast<int>(hash2(i, 1, seed) * W), y = static_cast<int>(hash2(i, 2, seed) * y_max);
    double b = bright * (0.4 + 0.6 * hash2(i, 3, seed));
    Rgb col = mix({255, 255, 255}, hash2(i, 4, seed) < 0.5 ? Rgb{170, 200, 255} : Rgb{255, 220, 170}, 0.4);
    c.blend(x, y, col, b);
    if (hash2(i, 5, seed) > 0.93) {
      c.blend(x - 1, y, col, b * 0.4); c.blend(x + 1, y, col, b * 0.4);
      c.blend(x, y - 1, col, b * 0.4); c.blend(x, y + 1, col, b * 0.4);
    }
  }
}

Canvas sea() {
  Canvas c = full([](int x, int y) {
    if (y < 200) {  // sky with soft clouds
      double t = y / 200.0, cl = fbm(x / 90.0, y / 40.0, 3);
      Rgb sky = mix({70, 110, 170}, {150, 170, 190}, t);
      return mix(sky, Rgb{200, 205, 215}, std::clamp((cl - 0.55) * 2.2, 0.0, 0.7));
    }
    double t = (y - 200) / 280.0;
    double wave = std::sin(x / (14.0 + 30 * t) + y * 0.9) * 0.5 + fbm(x / 30.0, y / 6.0, 9) - 0.5;
    Rgb deep = mix({40, 110, 150}, {10, 40, 80}, t);
    return mix(deep, Rgb{160, 200, 220}, std::clamp(wave * (0.35 - 0.2 * t), 0.0, 0.5));
  });
  c.disc(470, 150, 34, {255, 240, 200});  // a low sun and its glitter on the water
  for (int y = 202; y < 360; y += 3)
    for (int x = 440; x < 500; ++x)
      if (hash2(x, y, 5) > 0.8) c.blend(x + static_cast<int>((y - 200) * 0.05), y, {255, 240, 200}, 0.5);
  cap(c, kCap);
  return c;
}

Canvas space() {
  Canvas c = full([](int x, int y) {
    double n = fbm(x / 160.0, y / 160.0, 21), m = fbm(x / 60.0 + 9, y / 60.0, 33);
    Rgb base{6, 6, 20};
    Rgb neb = mix({90, 30, 120}, {30, 90, 150}, m);
    return mix(base, neb, std::clamp((n - 0.45) * 1.8, 0.0, 0.8));
  });
  stars(c, 7, 900, H, 1.0);
  c.sphere(120, 380, 46, {200, 120, 80});
  return c;
}

Canvas gallery() {
  // A fairground shooting gallery: striped awning, a row of bulbs, a painted
  // backdrop and three wooden rails with painted waves. The ducks fly with
  // their tops at y 107, 234 and 361 in a 30-pixel box whose last row is the
  // foot of their stick, so each rail's top edge is that row.
  Canvas c = full([](int x, int y) {
    double t = y / double(H);
    Rgb wall = mix({60, 30, 80}, {30, 20, 50}, t);
    double n = fbm(x / 50.0, y / 50.0, 41);
    return mix(wall, Rgb{90, 50, 110}, n * 0.4);
  });
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < 60; ++y) {
      bool stripe = (x / 40) % 2;
      double sag = 10 * std::sin(((x % 40) / 40.0) * kPi);
      if (y < 40 + sag) c.set(x, y, stripe ? Rgb{170, 40, 40} : Rgb{170, 160, 140});
    }
  for (int i = 0; i < 12; ++i) {  // bulbs
    c.disc(30 + i * 53, 80, 8, {90, 70, 40});
    c.disc(30 + i * 53, 80, 6, {165, 145, 70});
  }
  for (int duck_top : {107, 234, 361}) {
    int y = duck_top + 29;
    // Painted waves below the rail, then the rail itself over them.
    for (int x = 0; x < W; ++x) {
      double crest = y + 13 + 4 * std::sin(x / 11.0 + duck_top);
      for (int yy = y + 10; yy < y + 26; ++yy)
        if (yy > crest) c.set(x, yy, mix(Rgb{40, 100, 160}, Rgb{25, 60, 120}, (yy - crest) / 12.0));
    }
    c.vgradient(0, y, W - 1, y + 9, {160, 110, 60}, {100, 62, 30});
    c.rect(0, y, W - 1, y, {170, 130, 80});
    c.rect(0, y + 10, W - 1, y + 10, {50, 30, 15});
    for (int x = 18; x < W; x += 64) c.disc(x, y + 5, 1.6, {70, 45, 25});  // the rail's nails
  }
  // The counter the player leans on.
  c.vgradient(0, 440, W - 1, H - 1, {90, 55, 30}, {55, 32, 18});
  c.rect(0, 440, W - 1, 441, {140, 95, 55});
  cap(c, kCap);
  return c;
}

struct Theme { const char* name; int kind; Rgb a, b; unsigned seed; };

Canvas theme(const Theme& t) {
  Canvas c;
  switch (t.kind) {
    case 0:  // dusk gradient with hills
      c = full([&](int x, int y) {
        double h1 = 330 + 40 * std::sin(x / 90.0 + t.seed) + 30 * fbm(x / 80.0, 0, t.seed);
        double h2 = 390 + 30 * std::sin(x / 60.0 + 2 * t.seed) + 30 * fbm(x / 50.0, 3, t.seed);
        if (y > h2) return shade(t.b, 0.45);
        if (y > h1) return shade(t.b, 0.7);
        return mix(t.a, t.b, y / 400.0);
      });
      stars(c, t.seed, 160, 250, 0.5);
      break;
    case 1:  // aurora curtains over a night sky
      c = full([&](int x, int y) {
        double band = std::sin(x / 70.0 + 3 * fbm(x / 200.0, y / 300.0, t.seed)) * 40 + 170;
        double glow = std::exp(-std::pow((y - band) / 60.0, 2)) * (0.6 + 0.4 * fbm(x / 20.0, y / 90.0, t.seed + 1));
        return mix(Rgb{8, 12, 30}, t.a, std::clamp(glow, 0.0, 1.0) * 0.9);
      });
      stars(c, t.seed, 400, H, 0.7);
      break;
    case 2:  // circuit board, its traces faint so that they stay behind the tiles
      c = full([&](int x, int y) { return mix(t.b, shade(t.b, 0.7), fbm(x / 40.0, y / 40.0, t.seed) * 0.6); });
      for (int i = 0; i < 70; ++i) {
        double x = hash2(i, 1, t.seed) * W, y = hash2(i, 2, t.seed) * H;
        double len = 30 + hash2(i, 3, t.seed) * 120;
        bool horiz = hash2(i, 4, t.seed) > 0.5;
        double x2 = horiz ? x + len : x, y2 = horiz ? y : y + len;
        Rgb trace = mix(t.b, t.a, 0.18);
        c.line(x, y, x2, y2, 3.0, trace);
        c.line(x2, y2, x2 + 20, y2 + (horiz ? 20 : 0), 3.0, trace);
        c.disc(x, y, 4.5, mix(t.b, t.a, 0.24));
      }
      break;
    case 3:  // rolling waves of colour
      c = full([&](int x, int y) {
        double v = std::sin(x / 53.0 + std::sin(y / 37.0) * 2) + std::sin(y / 29.0 + std::sin(x / 71.0) * 2);
        return mix(t.a, t.b, (v + 2) / 4);
      });
      break;
    case 4:  // desert dunes
      c = full([&](int x, int y) {
        double d = std::sin(x / 80.0 + y / 30.0 + 2 * fbm(x / 200.0, y / 100.0, t.seed));
        double grain = hash2(x, y, t.seed) * 0.08;
        if (y < 140) return mix(Rgb{120, 150, 190}, Rgb{200, 170, 130}, y / 140.0);
        return mix(t.a, t.b, std::clamp((d + 1) / 2 + grain, 0.0, 1.0));
      });
      c.disc(520, 70, 28, {255, 230, 170});
      break;
    case 5:  // misty pine forest: ridges of trees fading into fog
      c = full([&](int, int y) { return mix(t.a, shade(t.a, 0.8), y / double(H)); });
      for (int layer = 0; layer < 5; ++layer) {
        double depth = layer / 4.0;  // 0 the farthest
        Rgb col = mix(shade(t.a, 0.85), t.b, depth);
        double base = 150 + layer * 70, tall = 60 + layer * 25, spacing = 18 + layer * 10;
        for (int x = 0; x < W; ++x) {
          // The tree line: the highest of the triangular crowns near x.
          double top = base + 25 * fbm(x / 120.0, layer * 3.0, t.seed);
          int k0 = static_cast<int>(std::floor(x / spacing)) - 2;
          for (int k = k0; k <= k0 + 4; ++k) {
            double cx = (k + hash2(k, layer, t.seed)) * spacing;
            double ht = tall * (0.6 + 0.4 * hash2(k, layer + 9, t.seed));
            top = std::min(top, base - ht + std::fabs(x - cx) * 2.6);
          }
          for (int y = std::max(0, static_cast<int>(top)); y < H; ++y)
            c.blend(x, y, col, std::min(1.0, y + 1 - top));
        }
        // Fog between the ridges.
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) {
            double mist = 0.18 * std::exp(-std::pow((y - base - 20) / 40.0, 2)) * (0.6 + 0.8 * fbm(x / 90.0, y / 30.0, t.seed + layer));
            c.blend(x, y, t.a, mist * (1 - depth * 0.5));
          }
      }
      break;
    case 6:  // marble
      c = full([&](int x, int y) {
        double v = std::sin((x + y) / 40.0 + 6 * fbm(x / 120.0, y / 120.0, t.seed));
        return mix(t.a, t.b, (v + 1) / 2);
      });
      break;
    case 7:  // large stone tiles, each a little different, with soft grout
      c = full([&](int x, int y) {
        const int size = 80;
        int tx = x / size, ty = y / size, u = x % size, v = y % size;
        double tone = 0.94 + 0.12 * hash2(tx, ty, t.seed);
        double grain = fbm(x / 25.0, y / 25.0, t.seed) - 0.5;
        Rgb face = mix(shade(t.a, tone + grain * 0.25), shade(t.b, tone), 0.35 * hash2(tx, ty, t.seed + 1));
        int edge = std::min({u, v, size - 1 - u, size - 1 - v});
        if (edge < 2) return shade(face, 0.87);  // grout
        if (edge < 4 && (u < 4 || v < 4)) return shade(face, 1.03);  // lit edge
        return face;
      });
      break;
    case 8:  // soft out-of-focus lights on a deep gradient
      c = full([&](int x, int y) { return mix(t.a, t.b, std::clamp((x + y) / double(W + H), 0.0, 1.0)); });
      for (int i = 0; i < 28; ++i) {
        double cx = hash2(i, 1, t.seed) * W, cy = hash2(i, 2, t.seed) * H, r = 25 + 45 * hash2(i, 3, t.seed);
        Rgb col = hsv(270 + 60 * (hash2(i, 4, t.seed) - 0.5), 0.55, 0.7);
        double strength = 0.12 + 0.16 * hash2(i, 5, t.seed);
        for (int y = std::max(0, static_cast<int>(cy - r)); y < std::min(H, static_cast<int>(cy + r + 1)); ++y)
          for (int x = std::max(0, static_cast<int>(cx - r)); x < std::min(W, static_cast<int>(cx + r + 1)); ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
            if (d < 1) c.blend(x, y, col, strength * (1 - d * d * d * d));
          }
      }
      break;
    default:  // embers: smoke over a low glow, with a few drifting sparks
      c = full([&](int x, int y) {
        double glow = std::pow(y / double(H), 2.2);
        double smoke = fbm(x / 110.0 + y / 400.0, y / 70.0, t.seed);
        Rgb base = mix(t.b, t.a, std::clamp(glow * (0.7 + 0.6 * smoke), 0.0, 1.0));
        return shade(base, 0.8 + 0.35 * smoke);
      });
      for (int i = 0; i < 60; ++i) {  // soft glowing specks
        double x = hash2(i, 1, t.seed) * W, y = 80 + hash2(i, 2, t.seed) * (H - 80);
        double r = 1.5 + 1.5 * hash2(i, 3, t.seed);
        Rgb col = mix(Rgb{170, 90, 30}, Rgb{150, 60, 20}, hash2(i, 4, t.seed));
        for (int yy = static_cast<int>(y - 3 * r); yy <= static_cast<int>(y + 3 * r); ++yy)
          for (int xx = static_cast<int>(x - 3 * r); xx <= static_cast<int>(x + 3 * r); ++xx) {
            double d = std::hypot(xx + 0.5 - x, yy + 0.5 - y) / r;
            c.blend(xx, yy, col, 0.75 * std::exp(-d * d));
          }
      }
      break;
  }
  cap(c, kCap);
  return c;
}

}  // namespace

std::vector<Picture> game_pictures() {
  std::vector<Picture> out;
  out.push_back({"data/Brellies/images/sea.jpg", Picture::Jpeg, sea(), true});
  out.push_back({"data/Brellies/images/space.jpg", Picture::Jpeg, space()});
  out.push_back({"data/Brellies/builtin/shoot1.qtg", Picture::Jpeg, gallery(), true});
  const Theme themes[] = {
      {"dusk", 0, {150, 90, 110}, {60, 40, 90}, 1},        {"aurora", 1, {60, 200, 140}, {}, 2},
      {"circuit", 2, {60, 160, 90}, {10, 40, 30}, 3},      {"waves", 3, {30, 60, 140}, {110, 40, 120}, 4},
      {"dunes", 4, {170, 130, 80}, {120, 80, 50}, 5},      {"forest", 5, {90, 120, 115}, {18, 40, 30}, 6},
      {"marble", 6, {100, 112, 118}, {34, 42, 52}, 7},     {"tiles", 7, {92, 74, 62}, {72, 66, 72}, 8},
      {"violet", 8, {40, 16, 64}, {14, 6, 32}, 9},          {"ember", 9, {150, 60, 20}, {18, 12, 14}, 10},
  };
  for (const Theme& t : themes) out.push_back({std::string("data/Brellies/builtin/") + t.name + ".qtg", Picture::Jpeg, theme(t), true});
  return out;
}

}  // namespace content

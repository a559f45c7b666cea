// Smooth value noise and its fractal sum, for clouds, smoke, sand and water.
#pragma once

namespace content {

// A repeatable value in [0, 1] for a lattice point and a seed.
double hash2(int x, int y, unsigned seed);
// Smoothly interpolated lattice noise in [0, 1].
double noise(double x, double y, unsigned seed);
// A sum of octaves of noise, each at twice the frequency and half the weight.
double fbm(double x, double y, unsigned seed, int octaves = 5);

}  // namespace content

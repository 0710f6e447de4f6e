#pragma once

#include <cstddef>
#include <random>
#include <vector>

// `count` samples of uniform noise in [-1, 1), the same for the same seed: drawn in double
// precision, then stored as Sample.
template <class Sample = double>
std::vector<Sample> Noise(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> signal(-1.0, 1.0);
  std::vector<Sample> samples(count);
  for (Sample& s : samples)
    s = static_cast<Sample>(signal(random));
  return samples;
}

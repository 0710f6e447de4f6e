/*
 * Converts between preset numbers and host values, limiting the results to the presets there are.
 */
#include "vst3/HostValues.h"

#include <algorithm>
#include <cmath>

int PresetForValue(double value, int count) {
  if (count <= 0)
    return 0;
  const double v = value > 0.0 ? std::min(value, 1.0) : 0.0;  // NaN too
  const double index = std::floor(v * count);
  // With 5 presets, 0.25 gives floor(1.25) = 1; 1.0 gives 5, limited to 4.
  return std::min(count - 1, static_cast<int>(index));
}

double ValueForPreset(int index, int count) {
  if (count <= 1)
    return 0.0;
  return static_cast<double>(std::clamp(index, 0, count - 1)) / (count - 1);
}

int PresetForPlain(double plain, int count) {
  if (count <= 0 || !(plain > 0.0))
    return 0;  // NaN too
  return static_cast<int>(std::min(std::round(plain), static_cast<double>(count - 1)));
}

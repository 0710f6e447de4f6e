#pragma once

// How the binding takes a host's normalised values, on every path they arrive by (process
// queues and setParamNormalized), and how the "Preset" parameter's values name presets.

#include <algorithm>
#include <cmath>

// False for NaN and +-Inf, which are ignored; otherwise `value` is limited to [0, 1], so that no
// parameter, and no saved state, receives a value the host's range does not have. Inline: the
// process call takes every parameter point through it.
inline bool TakeHostValue(double& value) {
  if (!std::isfinite(value))
    return false;
  value = std::clamp(value, 0.0, 1.0);
  return true;
}

// The preset that a normalised value in [0, 1] selects among `count`: min(count - 1,
// floor(value * count)), so that both k / (count - 1) and (k + 0.5) / count select preset k.
// 0 when there are no presets.
int PresetForValue(double value, int count);

// The normalised position of preset `index` among `count`: index / (count - 1); 0 for one preset.
double ValueForPreset(int index, int count);

// The preset that a plain value (a preset number) names among `count`: the nearest whole number,
// limited to 0 .. count - 1; NaN names preset 0.
int PresetForPlain(double plain, int count);

// "Bypass" as the processor takes it: on above one half, as a normalised or a plain value (NaN
// is off).
inline bool BypassOn(double value) {
  return value > 0.5;
}

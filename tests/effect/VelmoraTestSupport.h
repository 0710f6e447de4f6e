#pragma once

#include "effect/Velmora.h"
#include "testing/Noise.h"

#include <cstdint>
#include <random>
#include <vector>

// Sets parameter `index` as the framework does: the plain value, then ParameterChanged.
inline void SetParameter(Velmora& effect, int index, double value) {
  effect.GetParameter(index)->SetValue(value);
  effect.ParameterChanged(index);
}

// Runs `input` through ProcessBlock in blocks whose lengths cycle through `blockSizes`.
inline std::vector<double> Render(Velmora& effect, std::vector<double> input,
                                  const std::vector<int>& blockSizes) {
  std::vector<double> output(input.size(), -99.0);
  size_t start = 0;
  for (size_t k = 0; start < input.size(); ++k) {
    const int frames =
        static_cast<int>(std::min<size_t>(blockSizes[k % blockSizes.size()], input.size() - start));
    double* inputs[] = {input.data() + start};
    double* outputs[] = {output.data() + start};
    effect.ProcessBlock(inputs, outputs, frames);
    start += static_cast<size_t>(frames);
  }
  return output;
}

inline std::vector<double> Impulse(size_t length) {
  std::vector<double> signal(length, 0.0);
  signal[0] = 1.0;
  return signal;
}

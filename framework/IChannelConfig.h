#pragma once

#include <cstdint>

// One accepted pair of channel counts.
struct IChannelConfig {
  int32_t numInputs = 0;
  int32_t numOutputs = 0;
};

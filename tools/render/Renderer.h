#pragma once
#include "tools/render/ParameterRamp.h"
#include "tools/render/RenderEngine.h"

#include <vector>

namespace VelmoraRender {

struct RenderSettings {
  double sampleRate = 44100.0;
  int blockSize = 512;
  bool doublePrecision = false;
  int preset = -1;                        // -1: load none
  std::vector<ParameterRamp> parameters;  // indices valid for the engine
};

// Renders `input` through the engine as a host would: Prepare (silent state), the preset, every
// parameter's first value, then block by block with each ramp set at its block's start. The output
// has the input's length. Throws a failure RenderError when the engine refuses a step or throws.
std::vector<double> RenderSignal(RenderEngine& engine, const RenderSettings& settings,
                                 const std::vector<double>& input);
// The same for one signal per channel (all of one length), each channel through the engine's own
// (SetChannelCount before Prepare). Throws a failure RenderError when the engine offers no such
// channel count.
std::vector<std::vector<double>> RenderChannels(RenderEngine& engine,
                                                const RenderSettings& settings,
                                                const std::vector<std::vector<double>>& inputs);

}  // namespace VelmoraRender

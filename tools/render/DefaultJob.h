#pragma once
#include "tools/render/Renderer.h"

#include <string>
#include <vector>

namespace VelmoraRender {

struct DefaultJobSettings {
  std::string outDir = "out";
  int sampleRate = 44100;
  int blockSize = 512;
  int precision = 32;
  std::vector<int> presets;               // each rendered in turn; empty: the engine as it is, once
  std::vector<ParameterRamp> parameters;  // applied after each preset
};

constexpr double kDefaultSignalSeconds = 1.0;

// For each preset: a 1 s chirp to <outDir>/<preset>-signal.wav, a 1 s unit impulse to
// <outDir>/<preset>-impulse.wav, and their plot to <outDir>/<preset>.png (file-safe preset names).
// Creates the folder. Returns the files written, in order; throws a RenderError on the first failure.
std::vector<std::string> RunDefaultJob(RenderEngine& engine, const DefaultJobSettings& settings);

}  // namespace VelmoraRender

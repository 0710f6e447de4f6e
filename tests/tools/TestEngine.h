#pragma once
#include "tools/render/RenderEngine.h"

#include <string>
#include <vector>

namespace VelmoraRender {

// A small engine to drive the render program: out[n] = Dry * in[n] + Gain * in[n - 1], a gain with a
// one-sample delay. Parameters "Gain" (-2 to 2) and "Dry" (0 to 1); presets "Unity echo"
// (Gain 1, Dry 0: the input one sample late) and "Comb 1/2" (Gain 0.5, Dry 1). The 32-bit path
// rounds input and output through float, as a single-precision host hands them over.
class TestEngine : public RenderEngine {
public:
  bool Prepare(double sampleRate, int maxBlockSize, bool doublePrecision) override;
  int PresetCount() const override;
  std::string PresetName(int index) const override;
  bool LoadPreset(int index) override;
  int ParameterCount() const override;
  std::string ParameterName(int index) const override;
  double ParameterMinimum(int index) const override;
  double ParameterMaximum(int index) const override;
  bool SetParameter(int index, double plainValue) override;
  void Process(const double* in, double* out,
               int frames) override;  // throws std::logic_error past the block size

  // What the engine saw, for tests: the value of "Gain" at the start of every block.
  const std::vector<double>& GainPerBlock() const { return gainPerBlock_; }
  double SampleRate() const { return sampleRate_; }
  bool DoublePrecision() const { return doublePrecision_; }

private:
  double gain_ = 1.0;
  double dry_ = 0.0;
  double previous_ = 0.0;
  double sampleRate_ = 0.0;
  int maxBlockSize_ = 0;
  bool doublePrecision_ = true;
  std::vector<double> gainPerBlock_;
};

}  // namespace VelmoraRender

/*
 * Implements an engine whose output can be worked out by hand. Prepare fixes the block limit and
 * precision and clears the history, LoadPreset and SetParameter change the two factors, and
 * Process applies them from its next call on. Prepare must succeed before any frames are
 * processed, since the block limit starts at 0.
 */
#include "tests/tools/TestEngine.h"

#include <cmath>
#include <stdexcept>

namespace VelmoraRender {

namespace {

struct Parameter {
  const char* name;
  double minimum;
  double maximum;
};
// The position is the parameter index; SetParameter relies on 0 being the gain.
constexpr Parameter kParameters[] = {{"Gain", -2.0, 2.0}, {"Dry", 0.0, 1.0}};

struct Preset {
  const char* name;
  double gain;
  double dry;
};
constexpr Preset kPresets[] = {{"Unity echo", 1.0, 0.0}, {"Comb 1/2", 0.5, 1.0}};

constexpr int kParameterCount = 2;
constexpr int kPresetCount = 2;

bool ValidParameter(int index) {
  return index >= 0 && index < kParameterCount;
}

}  // namespace

bool TestEngine::Prepare(double sampleRate, int maxBlockSize, bool doublePrecision) {
  // Written as a negation so that a NaN rate is refused too.
  if (!(sampleRate > 0.0) || maxBlockSize < 1)
    return false;
  sampleRate_ = sampleRate;
  maxBlockSize_ = maxBlockSize;
  doublePrecision_ = doublePrecision;
  // No sample of an earlier render may leak into the next. The gain and dry settings are kept.
  previous_ = 0.0;
  gainPerBlock_.clear();
  return true;
}

int TestEngine::PresetCount() const {
  return kPresetCount;
}

std::string TestEngine::PresetName(int index) const {
  return index >= 0 && index < kPresetCount ? kPresets[index].name : "";
}

bool TestEngine::LoadPreset(int index) {
  if (index < 0 || index >= kPresetCount)
    return false;
  gain_ = kPresets[index].gain;
  dry_ = kPresets[index].dry;
  return true;
}

int TestEngine::ParameterCount() const {
  return kParameterCount;
}

std::string TestEngine::ParameterName(int index) const {
  return ValidParameter(index) ? kParameters[index].name : "";
}

double TestEngine::ParameterMinimum(int index) const {
  return ValidParameter(index) ? kParameters[index].minimum : 0.0;
}

double TestEngine::ParameterMaximum(int index) const {
  return ValidParameter(index) ? kParameters[index].maximum : 0.0;
}

bool TestEngine::SetParameter(int index, double plainValue) {
  // Both limits are allowed, and NaN fails the comparisons, so it is refused.
  if (!ValidParameter(index) ||
      !(plainValue >= kParameters[index].minimum && plainValue <= kParameters[index].maximum))
    return false;
  (index == 0 ? gain_ : dry_) = plainValue;
  return true;
}

void TestEngine::Process(const double* in, double* out, int frames) {
  if (frames > maxBlockSize_)
    throw std::logic_error("block longer than prepared");
  gainPerBlock_.push_back(gain_);
  for (int n = 0; n < frames; ++n) {
    const double x = doublePrecision_ ? in[n] : static_cast<float>(in[n]);
    // With "Comb 1/2", the input 1, 0, 0 gives 1, 0.5, 0.
    const double y = dry_ * x + gain_ * previous_;
    out[n] = doublePrecision_ ? y : static_cast<float>(y);
    // Kept across calls, so the delay runs on over block edges.
    previous_ = x;
  }
}

}  // namespace VelmoraRender

// One block for process() over one stereo input bus and one stereo output bus, as a host hands
// it over: the sample arrays are the caller's (left, right), a null pair is a bus whose channel
// arrays are null. The sample type picks the precision. It points into itself, so it is neither
// copied nor moved.
#pragma once

#include "platform/vst3sdk/ProcessData.h"

namespace vst::host {

class StereoBlock {
public:
  StereoBlock(float* const* in, float* const* out, int32 frames,
              IParameterChanges* changes = nullptr);
  StereoBlock(double* const* in, double* const* out, int32 frames,
              IParameterChanges* changes = nullptr);
  StereoBlock(const StereoBlock&) = delete;
  StereoBlock& operator=(const StereoBlock&) = delete;

  ProcessData& data() { return data_; }
  AudioBusBuffers& input() { return input_; }
  AudioBusBuffers& output() { return output_; }

private:
  StereoBlock(int32 sampleSize, int32 frames, IParameterChanges* changes);

  float* single_[4] = {};
  double* full_[4] = {};
  AudioBusBuffers input_{};
  AudioBusBuffers output_{};
  ProcessData data_{};
};

}  // namespace vst::host

// One block for process() over one mono input bus and one mono output bus, as a host hands it
// over: the sample arrays are the caller's, a null array is a bus whose channel array is null.
// The sample type picks the precision. It points into itself, so it is neither copied nor moved.
#pragma once

#include "platform/vst3sdk/ProcessData.h"

namespace vst::host {

class MonoBlock {
public:
  MonoBlock(float* in, float* out, int32 frames, IParameterChanges* changes = nullptr);
  MonoBlock(double* in, double* out, int32 frames, IParameterChanges* changes = nullptr);
  MonoBlock(const MonoBlock&) = delete;
  MonoBlock& operator=(const MonoBlock&) = delete;

  ProcessData& data() { return data_; }
  AudioBusBuffers& input() { return input_; }
  AudioBusBuffers& output() { return output_; }

private:
  MonoBlock(int32 sampleSize, int32 frames, IParameterChanges* changes);

  float* single_[2] = {};
  double* full_[2] = {};
  AudioBusBuffers input_{};
  AudioBusBuffers output_{};
  ProcessData data_{};
};

}  // namespace vst::host

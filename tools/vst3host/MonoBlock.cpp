/*
 * Wires up a ProcessData for one block: a shared private constructor fills in the format and
 * buses, then the public one for the sample type attaches the channel pointers.
 */
#include "tools/vst3host/MonoBlock.h"

namespace vst::host {

MonoBlock::MonoBlock(int32 sampleSize, int32 frames, IParameterChanges* changes) {
  input_.numChannels = output_.numChannels = 1;
  data_.processMode = kRealtime;
  data_.symbolicSampleSize = sampleSize;
  data_.numSamples = frames;
  data_.numInputs = data_.numOutputs = 1;
  data_.inputs = &input_;
  data_.outputs = &output_;
  data_.inputParameterChanges = changes;
}

// Slot 0 holds the input and slot 1 the output, each serving as its bus's one-entry channel array.
// With a null `in`, the bus still reports one channel but has no array.
MonoBlock::MonoBlock(float* in, float* out, int32 frames, IParameterChanges* changes)
    : MonoBlock(kSample32, frames, changes) {
  single_[0] = in;
  single_[1] = out;
  input_.channelBuffers32 = in ? &single_[0] : nullptr;
  output_.channelBuffers32 = out ? &single_[1] : nullptr;
}

MonoBlock::MonoBlock(double* in, double* out, int32 frames, IParameterChanges* changes)
    : MonoBlock(kSample64, frames, changes) {
  full_[0] = in;
  full_[1] = out;
  input_.channelBuffers64 = in ? &full_[0] : nullptr;
  output_.channelBuffers64 = out ? &full_[1] : nullptr;
}

}  // namespace vst::host

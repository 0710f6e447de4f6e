/*
 * Builds a ProcessData whose buses and channel tables are members of the block. The public
 * constructors delegate the common wiring to the private one, then fill the table of their
 * precision.
 */
#include "tools/vst3host/StereoBlock.h"

namespace vst::host {

StereoBlock::StereoBlock(int32 sampleSize, int32 frames, IParameterChanges* changes) {
  input_.numChannels = output_.numChannels = 2;
  data_.processMode = kRealtime;
  data_.symbolicSampleSize = sampleSize;
  data_.numSamples = frames;
  data_.numInputs = data_.numOutputs = 1;
  data_.inputs = &input_;
  data_.outputs = &output_;
  data_.inputParameterChanges = changes;
}

StereoBlock::StereoBlock(float* const* in, float* const* out, int32 frames,
                         IParameterChanges* changes)
    : StereoBlock(kSample32, frames, changes) {
  if (in) {
    // Slots 0 and 1 serve the input, 2 and 3 the output. The pointers are copied, so only the
    // sample arrays must outlive the constructor, not the pair itself. A null pair leaves the bus
    // pointer null from its initialiser.
    single_[0] = in[0];
    single_[1] = in[1];
    input_.channelBuffers32 = &single_[0];
  }
  if (out) {
    single_[2] = out[0];
    single_[3] = out[1];
    output_.channelBuffers32 = &single_[2];
  }
}

StereoBlock::StereoBlock(double* const* in, double* const* out, int32 frames,
                         IParameterChanges* changes)
    : StereoBlock(kSample64, frames, changes) {
  if (in) {
    full_[0] = in[0];
    full_[1] = in[1];
    input_.channelBuffers64 = &full_[0];
  }
  if (out) {
    full_[2] = out[0];
    full_[3] = out[1];
    output_.channelBuffers64 = &full_[2];
  }
}

}  // namespace vst::host

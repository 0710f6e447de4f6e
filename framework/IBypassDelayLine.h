#pragma once

#include <cstdint>
#include <vector>

// Delays each input channel by `length` frames while the plug-in is bypassed, so a
// bypassed plug-in keeps the latency it reports. Line c lives at c * length.
class IBypassDelayLine {
public:
  IBypassDelayLine(int inputChannels, int outputChannels);

  // Buffer = inputChannels * samples zeros, write position 0. A negative length counts as 0.
  // False (length 0) when the memory cannot be had.
  bool SetLength(int samples);
  int Length() const { return length; }

  // Each output sample is the input sample of `length` frames earlier. The input is read
  // before the output of the same frame is written, so inputs and outputs may be the same
  // arrays. With length 0 the inputs are copied. Outputs that have no input get zeros;
  // inputs that have no output are not delayed. Null arrays are skipped.
  void Process(double** inputs, double** outputs, int frames);

private:
  std::vector<double> buffer;
  uint32_t writePosition = 0;
  int32_t numInputs;
  int32_t numOutputs;
  int32_t length = 0;
};

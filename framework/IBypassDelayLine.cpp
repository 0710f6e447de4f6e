/*
 * Runs one circular buffer per input channel, all laid end to end in a single vector and sharing
 * one write position. SetLength has to succeed with a positive length before Process delays
 * anything; until then Process copies its input straight through.
 */
#include "framework/IBypassDelayLine.h"

#include <algorithm>
#include <cstring>
#include <exception>

IBypassDelayLine::IBypassDelayLine(int inputChannels, int outputChannels)
    : numInputs(std::max(0, inputChannels)), numOutputs(std::max(0, outputChannels)) {}

bool IBypassDelayLine::SetLength(int samples) {
  samples = std::max(0, samples);
  writePosition = 0;
  try {
    buffer.assign(static_cast<size_t>(numInputs) * static_cast<size_t>(samples), 0.0);
  } catch (const std::exception&) {  // bad_alloc or length_error
    // Swapping with an empty vector also gives the old memory back, and length 0 keeps Process
    // away from the buffer.
    std::vector<double>().swap(buffer);
    length = 0;
    return false;
  }
  length = samples;
  return true;
}

void IBypassDelayLine::Process(double** inputs, double** outputs, int frames) {
  if (!inputs || !outputs || frames <= 0)
    return;
  const int delayed = std::min(numInputs, numOutputs);
  if (length == 0) {
    for (int c = 0; c < delayed; ++c) {
      if (inputs[c] && outputs[c] && inputs[c] != outputs[c]) {
        std::memmove(outputs[c], inputs[c], sizeof(double) * static_cast<size_t>(frames));
      }
    }
  } else {
    const size_t L = static_cast<size_t>(length);
    for (int s = 0; s < frames; ++s) {
      for (int c = 0; c < delayed; ++c) {
        if (!inputs[c] || !outputs[c])
          continue;
        // The cell was last written `length` frames ago: with length 3, frame 3 reads what frame 0
        // stored, then replaces it.
        double& cell = buffer[static_cast<size_t>(c) * L + writePosition];
        const double x = inputs[c][s];
        outputs[c][s] = cell;
        cell = x;
      }
      writePosition = (writePosition + 1) % static_cast<uint32_t>(length);
    }
  }
  for (int c = numInputs; c < numOutputs; ++c) {
    if (outputs[c])
      std::fill(outputs[c], outputs[c] + frames, 0.0);
  }
}

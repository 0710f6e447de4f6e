/*
 * Chooses what the effect reads for one input by redirecting its slot, either to the host's own
 * array without a copy or to the scratch buffer holding converted samples or zeros.
 */
#include "framework/IInputChannel.h"

#include "framework/ChannelScratch.h"

#include <algorithm>

IInputChannel::IInputChannel(double** channelSlot) : slot(channelSlot) {}

void IInputChannel::PresentZeros() {
  std::fill(scratch.begin(), scratch.end(), 0.0);
  *slot = scratch.data();
}

void IInputChannel::SetConnected(bool isConnected) {
  // The scratch buffer may still hold converted samples of the last attached block.
  if (!isConnected && (connected || *slot != scratch.data()))
    PresentZeros();
  connected = isConnected;
}

void IInputChannel::Attach(double* array) {
  if (array) {
    *slot = array;
  } else {
    PresentZeros();
  }
}

void IInputChannel::AttachSingle(const float* array, int frames) {
  if (!array) {
    PresentZeros();
    return;
  }
  // With 512 frames and a scratch buffer of 256, 256 samples are converted; a negative count
  // converts none.
  const int n = std::max(0, std::min(frames, ScratchSize()));
  for (int i = 0; i < n; ++i)
    scratch[static_cast<size_t>(i)] = static_cast<double>(array[i]);
  *slot = scratch.data();
}

bool IInputChannel::Resize(int frames) {
  return ResizeChannelScratch(scratch, slot, frames);
}

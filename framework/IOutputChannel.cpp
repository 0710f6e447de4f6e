/*
 * Chooses where the effect writes one output by redirecting its slot; for a float destination the
 * block must be rendered first and ConvertToSingle called after it.
 */
#include "framework/IOutputChannel.h"

#include "framework/ChannelScratch.h"

#include <algorithm>

IOutputChannel::IOutputChannel(double** channelSlot) : slot(channelSlot) {}

void IOutputChannel::SetConnected(bool isConnected) {
  if (!isConnected) {
    *slot = scratch.data();
    singleDestination = nullptr;
  }
  connected = isConnected;
}

void IOutputChannel::Attach(double* array) {
  *slot = array ? array : scratch.data();
  // Otherwise a destination left from an earlier AttachSingle would still be written by
  // ConvertToSingle.
  singleDestination = nullptr;
}

void IOutputChannel::AttachSingle(float* destination) {
  *slot = scratch.data();
  singleDestination = destination;
}

void IOutputChannel::ConvertToSingle(int frames) const {
  const double* source = *slot;
  if (!singleDestination || !source)
    return;
  const int n = std::max(0, std::min(frames, ScratchSize()));
  for (int i = 0; i < n; ++i)
    singleDestination[i] = static_cast<float>(source[i]);
}

bool IOutputChannel::Resize(int frames) {
  return ResizeChannelScratch(scratch, slot, frames);
}

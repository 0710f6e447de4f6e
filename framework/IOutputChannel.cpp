#include "framework/IOutputChannel.h"

#include <algorithm>
#include <exception>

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
  singleDestination = nullptr;
}

void IOutputChannel::AttachSingle(float* destination) {
  *slot = scratch.data();
  singleDestination = destination;
}

void IOutputChannel::ConvertToSingle(int frames) const {
  const double* source = *slot;
  if (!singleDestination || !source) return;
  const int n = std::max(0, std::min(frames, ScratchSize()));
  for (int i = 0; i < n; ++i) singleDestination[i] = static_cast<float>(source[i]);
}

bool IOutputChannel::Resize(int frames) {
  const bool followScratch = *slot == nullptr || *slot == scratch.data();
  bool ok = true;
  try {
    scratch.assign(static_cast<size_t>(std::max(0, frames)), 0.0);
  } catch (const std::exception&) {
    std::vector<double>().swap(scratch);
    ok = false;
  }
  if (followScratch) *slot = scratch.data();
  return ok;
}

/*
 * Resizes and zeroes a scratch buffer, keeping the channel's slot in step with it.
 */
#include "framework/ChannelScratch.h"

#include <algorithm>
#include <exception>

bool ResizeChannelScratch(std::vector<double>& scratch, double** slot, int frames) {
  // Must be decided before assign, which may move the buffer and change scratch.data().
  const bool followScratch = *slot == nullptr || *slot == scratch.data();
  bool ok = true;
  try {
    scratch.assign(static_cast<size_t>(std::max(0, frames)), 0.0);
  } catch (const std::exception&) {
    std::vector<double>().swap(scratch);
    ok = false;
  }
  if (followScratch)
    *slot = scratch.data();
  return ok;
}

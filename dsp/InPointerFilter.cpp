/*
 * Feeds a graph from plain memory: ComputeBlock copies into output views that must already be
 * prepared, and a position shared by all ports carries the reading point from one block to the
 * next.
 */
#include "dsp/InPointerFilter.h"

#include <algorithm>

namespace Quorl {
namespace {
std::int32_t PortsOf(std::int32_t channels, std::int64_t size, bool interleaved) {
  // Interleaved columns are ports, so size gives the port count and channels becomes the length.
  return std::max<std::int32_t>(interleaved ? static_cast<std::int32_t>(size) : channels, 0);
}
}  // namespace

InPointerFilter::InPointerFilter(const double* array, std::int32_t channels, std::int64_t size,
                                 bool interleaved)
    : TypedBaseFilter<double>(0, PortsOf(channels, size, interleaved)),
      array(array),
      length(interleaved ? channels : size),
      portCount(PortsOf(channels, size, interleaved)),
      interleaved(interleaved) {}

void InPointerFilter::SetPointer(const double* newArray, std::int64_t size) {
  array = newArray;
  length = size;
  position = 0;
}

void InPointerFilter::ComputeBlock(std::int64_t count) {
  if (count <= 0) {
    return;
  }
  const std::int32_t ports = std::min(portCount, GetOutputPortCount());
  // Samples per port that the array still holds; the rest of the block is silence.
  const std::int64_t n = std::max<std::int64_t>(std::min(count, length - position), 0);
  for (std::int32_t p = 0; p < ports; ++p) {
    double* out = GetOutputView(p);
    if (out == nullptr) {
      continue;  // no block has been prepared for this port
    }
    if (!interleaved && n > 0) {
      std::copy_n(array + p * length + position, n, out);
    }
    for (std::int64_t k = 0; interleaved && k < n; ++k) {
      // With 2 ports at position 3, port 1 starts at element 1 + 2 * 3 = 7.
      out[k] = array[p + portCount * (position + k)];
    }
    if (n < count) {
      std::fill(out + n, out + count, 0.0);
    }
  }
  // Advances by the full count even past the end: length 10, position 8 and count 4 give two
  // samples, two zeros and position 12, after which n clamps to 0.
  position += count;
}
}  // namespace Quorl

/*
 * Drains a graph into plain memory: ComputeBlock takes each port's prepared input view and writes
 * it at a position shared by all ports, which moves on once per block.
 */
#include "dsp/OutPointerFilter.h"

#include <algorithm>

namespace Quorl {
namespace {
std::int32_t PortsOf(std::int32_t channels, std::int64_t size, bool interleaved) {
  return std::max<std::int32_t>(interleaved ? static_cast<std::int32_t>(size) : channels, 0);
}
}  // namespace

OutPointerFilter::OutPointerFilter(double* array, std::int32_t channels, std::int64_t size,
                                   bool interleaved)
    : TypedBaseFilter<double>(PortsOf(channels, size, interleaved), 0),
      array(array),
      length(interleaved ? channels : size),
      portCount(PortsOf(channels, size, interleaved)),
      interleaved(interleaved) {}

void OutPointerFilter::SetPointer(double* newArray, std::int64_t size) {
  array = newArray;
  length = size;
  position = 0;
}

void OutPointerFilter::ComputeBlock(std::int64_t count) {
  if (count <= 0) {
    return;
  }
  // The filter's port count can change after construction, while portCount remains the stride of
  // the array.
  const std::int32_t ports = std::min(portCount, GetInputPortCount());
  const std::int64_t n = std::max<std::int64_t>(std::min(count, length - position), 0);
  for (std::int32_t p = 0; p < ports && n > 0; ++p) {
    const double* in = GetInputView(p);
    if (in == nullptr) {
      // An unconnected port has a null view; its elements in the array keep their old values.
      continue;
    }
    if (interleaved) {
      for (std::int64_t k = 0; k < n; ++k) {
        // With 2 ports at position 3, port 1 writes first to element 3 * 2 + 1 = 7.
        array[(position + k) * portCount + p] = in[k];
      }
    } else {
      std::copy_n(in, n, array + p * length + position);
    }
  }
  position += count;
}
}  // namespace Quorl

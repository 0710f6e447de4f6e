#pragma once

#include "dsp/TypedBaseFilter.h"

#include <cstdint>

namespace Quorl {
// A source over a caller-owned array, read as a row-major matrix of `channels` rows and `size`
// columns: without interleaving each row is one port's signal, with interleaving each row is one
// instant. Each block copies the next samples of every port; past the end of the array it supplies
// zeros until SetPointer starts over.
class InPointerFilter : public TypedBaseFilter<double> {
public:
  InPointerFilter(const double* array, std::int32_t channels, std::int64_t size, bool interleaved);

  // The new array holds `size` samples per port; reading restarts at its first sample.
  void SetPointer(const double* array, std::int64_t size);
  void ComputeBlock(std::int64_t count) override;

  std::int64_t GetPosition() const { return position; }

private:
  std::int64_t position = 0;
  const double* array;
  std::int64_t length;
  std::int32_t portCount;
  bool interleaved;
};
}  // namespace Quorl

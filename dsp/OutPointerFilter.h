#pragma once

#include "dsp/TypedBaseFilter.h"

#include <cstdint>

namespace Quorl {
// A sink into a caller-owned array, laid out as for InPointerFilter. Each block writes the next
// samples of every port; samples beyond the end of the array are dropped until SetPointer starts
// over. The application drives a graph by calling Process on the sink.
class OutPointerFilter : public TypedBaseFilter<double> {
public:
  OutPointerFilter(double* array, std::int32_t channels, std::int64_t size, bool interleaved);

  // The new array holds `size` samples per port; writing restarts at its first sample.
  void SetPointer(double* array, std::int64_t size);
  void ComputeBlock(std::int64_t count) override;

  std::int64_t GetPosition() const { return position; }

private:
  std::int64_t position = 0;
  double* array;
  std::int64_t length;
  std::int32_t portCount;
  bool interleaved;
};
}  // namespace Quorl

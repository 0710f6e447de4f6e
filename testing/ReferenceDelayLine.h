#pragma once

#include "dsp/TypedBaseFilter.h"

#include <cstdint>
#include <vector>

namespace QuorlTest {
// The delay line computed the plain way: a line in time order that every block moves down by the
// block's length before appending it. Its outputs are what UniversalFixedDelayLineFilter must give,
// bit for bit; its cost per block is that of moving the whole line.
class ReferenceDelayLine : public Quorl::TypedBaseFilter<double> {
public:
  explicit ReferenceDelayLine(std::int32_t lineLength);

  void SetDelay(std::int64_t delay);
  void SetBlend(double gain) { blend = gain; }
  void SetFeedforward(double gain) { feedforward = gain; }
  void SetFeedback(double gain);

  void FullSetup() override;
  void ComputeBlock(std::int64_t size) override;

private:
  std::vector<double> line;
  std::vector<double> work;
  std::int64_t delay = 0;
  double blend = 0.0;
  double feedback = 0.0;
  double feedforward = 1.0;
};
}  // namespace QuorlTest

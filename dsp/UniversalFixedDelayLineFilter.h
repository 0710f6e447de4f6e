#pragma once

#include "dsp/TypedBaseFilter.h"

#include <cstdint>
#include <memory>

namespace Quorl {
// One input, one output and a delay line of fixed length M:
//   w[t] = x[t] + feedback * w[t - D]
//   y[t] = blend * w[t] + feedforward * w[t - D]
// with w = 0 before the first sample and after FullSetup. The gains make it a plain delay, a
// feed-forward comb, a feedback comb or an all-pass filter. Fresh, it passes its input unchanged.
class UniversalFixedDelayLineFilter : public TypedBaseFilter<double> {
public:
  // A negative length is taken as 0 (a line that accepts no delay at all).
  explicit UniversalFixedDelayLineFilter(std::int32_t lineLength);
  ~UniversalFixedDelayLineFilter() override;

  // Throws std::out_of_range unless 0 <= delay < M; the line keeps its contents.
  void SetDelay(std::int64_t delay);
  void SetBlend(double gain) { blend = gain; }
  void SetFeedforward(double gain) { feedforward = gain; }
  // Throws std::out_of_range unless -1 <= gain <= 1 (NaN is refused too).
  void SetFeedback(double gain);

  std::int64_t GetDelay() const { return delay; }
  double GetBlend() const { return blend; }
  double GetFeedforward() const { return feedforward; }
  double GetFeedback() const { return feedback; }
  std::int64_t GetDelayLineLength() const;

  // Silences the delay line and does nothing else: buffers, delay and gains stay.
  void FullSetup() override;
  // ComputeSamples on this filter's input and output views.
  void ComputeBlock(std::int64_t size) override;
  // One block from the caller's x[0 ... size - 1] into y[0 ... size - 1] (they may be the same
  // array), exactly as ComputeBlock computes it from the filter's views; single-precision
  // samples are widened on the way in and the results narrowed on the way out.
  void ComputeSamples(const double* x, double* y, std::int64_t size);
  void ComputeSamples(const float* x, float* y, std::int64_t size);
  // The last block read silence (+0.0 only) into a line that holds nothing but +0.0: its output
  // was exactly zero, and so stays every block of silence that follows.
  bool LastBlockSilent() const { return lastBlockSilent; }

private:
  struct State;
  template <typename S>
  void Compute(const S* x, S* y, std::int64_t size);

  std::unique_ptr<State> state;
  std::int64_t delay = 0;
  double blend = 0.0;
  double feedback = 0.0;
  double feedforward = 1.0;
  bool lastBlockSilent = false;
};
}  // namespace Quorl

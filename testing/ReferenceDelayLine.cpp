/*
 * Computes a block in three passes: the recursive signal w, the output mixed from w and its
 * delayed values, then the update of the line. The line holds past w, not past input, with the
 * newest value last, so it may change only after both mixing passes have read it.
 */
#include "testing/ReferenceDelayLine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace QuorlTest {
ReferenceDelayLine::ReferenceDelayLine(std::int32_t lineLength)
    : Quorl::TypedBaseFilter<double>(1, 1),
      line(static_cast<std::size_t>(std::max<std::int32_t>(lineLength, 0)), 0.0) {}

void ReferenceDelayLine::SetDelay(std::int64_t samples) {
  if (samples < 0) {
    throw std::out_of_range("Delay must be positive");
  }
  if (samples >= static_cast<std::int64_t>(line.size())) {
    throw std::out_of_range("Delay must be less than delay line size");
  }
  delay = samples;
}

void ReferenceDelayLine::SetFeedback(double gain) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(std::fabs(gain) <= 1.0)) {
    throw std::out_of_range("Feedback must be between -1 and 1 to avoid divergence");
  }
  feedback = gain;
}

void ReferenceDelayLine::FullSetup() {
  std::fill(line.begin(), line.end(), 0.0);
}

void ReferenceDelayLine::ComputeBlock(std::int64_t size) {
  if (size < 0) {
    return;
  }
  const std::int64_t m = static_cast<std::int64_t>(line.size());
  const std::int64_t d = delay;
  const double* x = GetInputView(0);
  double* y = GetOutputView(0);
  double* dl = line.data();

  work.resize(static_cast<std::size_t>(size));
  double* w = work.data();
  // The first n samples look back into earlier blocks: with m = 8 and d = 5, sample 0 reads dl[3],
  // five before the end. Later ones find their delayed value in w.
  const std::int64_t n = std::min(size, d);
  for (std::int64_t i = 0; i < n; ++i) {
    w[i] = x[i] + feedback * dl[m - d + i];
  }
  for (std::int64_t i = d; i < size; ++i) {
    w[i] = x[i] + feedback * w[i - d];
  }
  for (std::int64_t i = 0; i < n; ++i) {
    y[i] = blend * w[i] + feedforward * dl[m - d + i];
  }
  for (std::int64_t i = d; i < size; ++i) {
    y[i] = blend * w[i] + feedforward * w[i - d];
  }

  // Move the line down by the block's length (one block move), then append the block.
  if (size < m) {
    std::memmove(dl, dl + size, static_cast<std::size_t>(m - size) * sizeof(double));
  }
  // With m = 8 and size = 3, w[0..2] go to dl[5..7]; with size = 10 only the last eight, w[2..9],
  // are kept.
  for (std::int64_t k = std::max<std::int64_t>(0, m - size); k < m; ++k) {
    dl[k] = w[k - m + size];
  }
}
}  // namespace QuorlTest

#include "dsp/UniversalFixedDelayLineFilter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace Quorl
{
// The delay line is a ring holding the last M values of w in time order starting at `head`: the
// oldest value is line[head], the most recent line[head - 1] (mod M). A block thus reads its D
// delayed values from at most two runs of the ring and appends its N values in O(N), instead of
// moving the whole line down by N.
//
// The working buffer keeps its contents between blocks and is resized to each block's length
// (existing values stay, new ones are 0.0): with delay 0 the feedback reads the value the buffer
// held at that position before the block.
struct UniversalFixedDelayLineFilter::State
{
  explicit State(std::int64_t length)
    : line(static_cast<std::size_t>(length), 0.0)
  {
  }

  std::int64_t Length() const { return static_cast<std::int64_t>(line.size()); }

  // Appends w[0 ... size - 1], keeping the last M values.
  void Append(const double* w, std::int64_t size)
  {
    const std::int64_t length = Length();
    if (length == 0)
    {
      return;
    }
    if (size >= length)
    {
      std::copy_n(w + size - length, length, line.data());
      head = 0;
      return;
    }
    const std::int64_t first = std::min(size, length - head);
    std::copy_n(w, first, line.data() + head);
    std::copy_n(w + first, size - first, line.data());
    head += size;
    if (head >= length)
    {
      head -= length;
    }
  }

  std::vector<double> line;
  std::int64_t head = 0;
  std::vector<double> work;
};

UniversalFixedDelayLineFilter::UniversalFixedDelayLineFilter(std::int32_t lineLength)
  : TypedBaseFilter<double>(1, 1)
  , state(std::make_unique<State>(std::max<std::int32_t>(lineLength, 0)))
{
}

UniversalFixedDelayLineFilter::~UniversalFixedDelayLineFilter() = default;

std::int64_t UniversalFixedDelayLineFilter::GetDelayLineLength() const
{
  return state->Length();
}

void UniversalFixedDelayLineFilter::SetDelay(std::int64_t samples)
{
  if (samples < 0)
  {
    throw std::out_of_range("Delay must be positive");
  }
  if (samples >= state->Length())
  {
    throw std::out_of_range("Delay must be less than delay line size");
  }
  delay = samples;
}

void UniversalFixedDelayLineFilter::SetBlend(double gain)
{
  blend = gain;
}

void UniversalFixedDelayLineFilter::SetFeedforward(double gain)
{
  feedforward = gain;
}

void UniversalFixedDelayLineFilter::SetFeedback(double gain)
{
  // Written so that NaN fails as well: it would poison the line until the next FullSetup.
  if (!(std::fabs(gain) <= 1.0))
  {
    throw std::out_of_range("Feedback must be between -1 and 1 to avoid divergence");
  }
  feedback = gain;
}

void UniversalFixedDelayLineFilter::FullSetup()
{
  std::fill(state->line.begin(), state->line.end(), 0.0);
  state->head = 0;
}

void UniversalFixedDelayLineFilter::ComputeBlock(std::int64_t size)
{
  if (size < 0)
  {
    return;
  }
  const double* x = GetInputView(0);
  double* y = GetOutputView(0);
  if (size > 0 && (x == nullptr || y == nullptr))
  {
    return; // no block has been prepared
  }
  std::vector<double>& work = state->work;
  work.resize(static_cast<std::size_t>(size));
  double* w = work.data();
  const std::int64_t d = delay;

  // Delayed values from before the block, read from the ring in one or two runs.
  const std::int64_t n = std::min(size, d);
  if (n > 0)
  {
    const std::int64_t length = state->Length();
    std::int64_t start = state->head + length - d;
    if (start >= length)
    {
      start -= length;
    }
    const std::int64_t first = std::min(n, length - start);
    const double* run = state->line.data() + start;
    for (std::int64_t i = 0; i < first; ++i)
    {
      w[i] = x[i] + feedback * run[i];
      y[i] = blend * w[i] + feedforward * run[i];
    }
    run = state->line.data(); // the read window wraps to the start of the ring
    for (std::int64_t i = first; i < n; ++i)
    {
      w[i] = x[i] + feedback * run[i - first];
      y[i] = blend * w[i] + feedforward * run[i - first];
    }
  }

  // Delayed values from the block itself, ascending, so w[i - d] is already this block's value.
  // With d = 0 the right-hand w[i] is the buffer's old value and y reads the new one.
  for (std::int64_t i = d; i < size; ++i)
  {
    w[i] = x[i] + feedback * w[i - d];
    y[i] = blend * w[i] + feedforward * w[i - d];
  }

  state->Append(w, size);
}
} // namespace Quorl

#include "dsp/UniversalFixedDelayLineFilter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace Quorl
{
// The delay line is a ring holding the last M values of w in time order starting at `head`: the
// oldest value is line[head], the most recent line[head - 1] (mod M). A block reads its delayed
// values from at most two runs of the ring and writes its N values over the oldest ones, so its
// cost follows N, not M.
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

namespace
{
struct Gains
{
  double blend;
  double feedforward;
  double feedback;
};

// w[i] = x[i] + feedback * delayed[i], then y[i] = blend * w[i] + feedforward * delayed[i], for
// i = 0 ... count - 1. `delayed` is either apart from w or w itself (delay 0), in which case the
// feed-forward term reads the new w[i].
inline void Mix(const double* x, const double* delayed, double* w, double* y, std::int64_t count, Gains gains)
{
  for (std::int64_t i = 0; i < count; ++i)
  {
    w[i] = x[i] + gains.feedback * delayed[i];
    y[i] = gains.blend * w[i] + gains.feedforward * delayed[i];
  }
}
} // namespace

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
  const Gains gains{blend, feedforward, feedback};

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
    Mix(x, state->line.data() + start, w, y, first, gains);
    Mix(x + first, state->line.data(), w + first, y + first, n - first, gains);
  }

  // Delayed values from the block itself. With d = 0 each w[i] feeds back the buffer's old value at
  // i and y reads the new one. With d > 0, w[i - d] must already be this block's value: runs of d
  // samples, each reading only the run before it, keep that order.
  if (d == 0)
  {
    Mix(x, w, w, y, size, gains);
  }
  for (std::int64_t run = d; d > 0 && run < size; run += d)
  {
    Mix(x + run, w + run - d, w + run, y + run, std::min(d, size - run), gains);
  }

  state->Append(w, size);
}
} // namespace Quorl

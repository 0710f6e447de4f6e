#include "dsp/UniversalFixedDelayLineFilter.h"

#include "dsp/SampleKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

// The common block (a delay, no longer than the line) is computed inline in Compute: a call of
// its own costs a short block more than its bookkeeping.
#if defined(__GNUC__)
#define QUORL_ALWAYS_INLINE __attribute__((always_inline)) inline
#else
#define QUORL_ALWAYS_INLINE inline
#endif

namespace Quorl {
namespace {
constexpr std::size_t pageBytes = 4096;
constexpr std::int64_t pageSamples = static_cast<std::int64_t>(pageBytes / sizeof(double));

// For a kernel: any number of samples may be computed at once, no write reaches a later input.
constexpr std::int64_t independent = std::numeric_limits<std::int64_t>::max();
// A length for positions that never wrap.
constexpr std::int64_t unbounded = std::numeric_limits<std::int64_t>::max();

// Calls run(t, readSlot, writeSlot, count) over t = 0 ... size - 1 in pieces in which neither the
// read slots (from readSlot, wrapping at readLength) nor the write slots (from writeSlot, wrapping
// at writeLength) wrap.
template <typename Run>
void InRuns(std::int64_t size, std::int64_t readSlot, std::int64_t readLength,
            std::int64_t writeSlot, std::int64_t writeLength, Run run) {
  for (std::int64_t t = 0; t < size;) {
    const std::int64_t count = std::min({size - t, readLength - readSlot, writeLength - writeSlot});
    run(t, readSlot, writeSlot, count);
    t += count;
    readSlot += count;
    writeSlot += count;
    readSlot = readSlot == readLength ? 0 : readSlot;
    writeSlot = writeSlot == writeLength ? 0 : writeSlot;
  }
}

// True when all `count` samples are +0.0 (every bit clear): the first is, and each equals the
// next (the library's memcmp is the fastest scan at hand).
template <typename T>
bool AllZeroBits(const T* values, std::int64_t count) {
  if (count <= 0) {
    return true;
  }
  const T zero = T(0);
  return std::memcmp(values, &zero, sizeof zero) == 0 &&
         std::memcmp(values, values + 1, static_cast<std::size_t>(count - 1) * sizeof(T)) == 0;
}
}  // namespace

// The delay line is a ring of M slots holding the last M values of w in time order from `head`: the
// oldest value is line[head], the most recent line[head - 1] (mod M). A block of N <= M samples
// writes w straight into the ring over the oldest values, and reads w[t - D] from the slot written
// D samples before w[t], whether that lies before the block or within it; so a block costs in
// proportion to N, not M, and the ring needs no separate append.
//
// The working buffer (the previous block's w, zero-padded or cut to the new block's length, which
// delay 0 feeds back) is the ring itself: the `previous` slots before `head`. Two cases keep it
// apart from the ring:
// - a block longer than the line leaves only its last M values in the ring, so such a block is
//   computed in `work`, which then holds all of it (previous > M);
// - FullSetup silences the line but not the working buffer: it clears every other slot at once and
//   marks the previous block's slots `stale`; they are cleared as soon as the next block has read
//   them (delay 0) or before it reads them as delayed values (delay > 0).
//
// Only the `written` slots before `head` may hold anything but +0.0: FullSetup clears those (and
// no others), so a set-up after a short run, or a second set-up after the first, costs in
// proportion to what the blocks wrote, not to M.
struct UniversalFixedDelayLineFilter::State {
  explicit State(std::int64_t slots)
      : storage(static_cast<std::size_t>(slots + pageSamples), 0.0), length(slots) {
    // The ring starts on a page, as the filters' blocks do: whole vectors stay aligned, and a
    // block's slots tend to lie at the page offsets of the blocks it is computed with, which keeps
    // loads from waiting on unrelated stores.
    const std::size_t past = reinterpret_cast<std::uintptr_t>(storage.data()) % pageBytes;
    line = storage.data() + (past == 0 ? 0 : (pageBytes - past) / sizeof(double));
  }

  // The first of the `count` slots that end just before `slot`.
  std::int64_t Before(std::int64_t slot, std::int64_t count) const {
    return slot >= count ? slot - count : slot - count + length;
  }

  std::int64_t After(std::int64_t slot, std::int64_t count) const {
    return slot + count < length ? slot + count : slot + count - length;
  }

  // How many slots before `head` hold the previous block's values.
  std::int64_t PreviousInLine() const { return std::min(previous, length); }

  // After `count` slots from `head` on have been written and `head` has moved past them.
  void Wrote(std::int64_t count) { written = std::min(written + count, length); }

  // Sets `count` slots from `slot` on, wrapping, to 0.0.
  void Clear(std::int64_t slot, std::int64_t count) {
    const std::int64_t first = std::min(count, length - slot);
    std::fill_n(line + slot, first, 0.0);
    std::fill_n(line, count - first, 0.0);
  }

  void ClearStale() {
    if (stale) {
      Clear(Before(head, PreviousInLine()), PreviousInLine());
      stale = false;
    }
  }

  // After a block of `size` <= M samples has been written before `head`: how many of the most
  // recent values of w are +0.0 (at most M; M means the whole ring).
  void CountZeros(std::int64_t size) {
    const std::int64_t newest = Before(head, 1);
    if (std::memcmp(line + newest, &positiveZero, sizeof positiveZero) != 0) {
      zeros = 0;  // the usual case, found at once
      return;
    }
    const std::int64_t first = Before(head, size);
    const std::int64_t run = std::min(size, length - first);
    if (AllZeroBits(line + first, run) && AllZeroBits(line, size - run)) {
      zeros = std::min(zeros + size, length);
      return;
    }
    std::int64_t count = 0;
    for (std::int64_t slot = newest;
         std::memcmp(line + slot, &positiveZero, sizeof positiveZero) == 0;
         slot = Before(slot, 1)) {
      ++count;
    }
    zeros = count;
  }

  template <typename S>
  void ComputeDelayed(const S* x, S* y, std::int64_t size, std::int64_t d,
                      const DelayLineGains& gains);
  template <typename S>
  void ComputeUndelayed(const S* x, S* y, std::int64_t size, const DelayLineGains& gains);
  template <typename S>
  void ComputeLong(const S* x, S* y, std::int64_t size, std::int64_t d,
                   const DelayLineGains& gains);

  static constexpr double positiveZero = 0.0;

  std::vector<double> storage;  // the ring, and room to align it
  double* line;                 // slot 0 of the ring
  std::int64_t length;          // M
  std::int64_t head = 0;
  std::int64_t previous = 0;  // length of the previous block, that of the working buffer
  bool stale = false;         // the previous block's slots hold values from before FullSetup
  std::int64_t zeros = 0;     // the most recent values of w that are +0.0, at most M
  // The last block's length while its values are not yet in `zeros`: they are counted as the
  // next block starts, when the stores that wrote them are long done, not right behind them.
  std::int64_t uncounted = 0;
  std::int64_t written = 0;  // the slots before `head` that may hold other values than +0.0
  std::vector<double> work;  // w of the last block longer than the line
  const SampleKernels& kernels = SampleKernels::Best();
};

// 0 < D < M, N <= M.
template <typename S>
QUORL_ALWAYS_INLINE void UniversalFixedDelayLineFilter::State::ComputeDelayed(
    const S* x, S* y, std::int64_t size, std::int64_t d, const DelayLineGains& gains) {
  ClearStale();
  const MixKernels<S>& mix = kernels.For<S>();
  InRuns(size, Before(head, d), length, head, length,
         [&](std::int64_t t, std::int64_t read, std::int64_t write, std::int64_t count) {
           mix.delayed(x + t, line + read, line + write, y + t, count, gains, d);
         });
  head = After(head, size);
  Wrote(size);
}

// D = 0, N <= M: each w[t] feeds back the previous block's value at t, 0.0 past its end. A write
// never reaches a value still to be read, as the previous block's slots end where this one's begin.
template <typename S>
void UniversalFixedDelayLineFilter::State::ComputeUndelayed(const S* x, S* y, std::int64_t size,
                                                            const DelayLineGains& gains) {
  const MixKernels<S>& mix = kernels.For<S>();
  const std::int64_t old = std::min(size, previous);
  const bool inLine = previous <= length;
  const double* from = inLine ? line : work.data();
  InRuns(old, inLine ? Before(head, previous) : 0, inLine ? length : unbounded, head, length,
         [&](std::int64_t t, std::int64_t read, std::int64_t write, std::int64_t count) {
           mix.undelayed(x + t, from + read, line + write, y + t, count, gains, independent);
         });
  InRuns(size - old, 0, unbounded, After(head, old), length,
         [&](std::int64_t t, std::int64_t, std::int64_t write, std::int64_t count) {
           mix.silent(x + old + t, nullptr, line + write, y + old + t, count, gains, independent);
         });
  if (stale) {
    // What this block did not overwrite of the previous block's slots is silence from now on.
    const std::int64_t left = std::min(PreviousInLine(), length - size);
    Clear(Before(head, left), left);
    stale = false;
  }
  head = After(head, size);
  Wrote(size);
}

// N > M, computed the plain way: w in the working buffer, then its last M values into the ring.
// Its first values do not survive in the ring, so `work` keeps the whole block for a following block with
// delay 0.
template <typename S>
void UniversalFixedDelayLineFilter::State::ComputeLong(const S* x, S* y, std::int64_t size,
                                                       std::int64_t d,
                                                       const DelayLineGains& gains) {
  const MixKernels<S>& mix = kernels.For<S>();
  if (d == 0 && previous <= length) {
    // The working buffer as the ring holds it, zero-padded.
    work.assign(static_cast<std::size_t>(size), 0.0);
    InRuns(previous, Before(head, previous), length, 0, unbounded,
           [&](std::int64_t t, std::int64_t read, std::int64_t, std::int64_t count) {
             std::copy_n(line + read, count, work.data() + t);
           });
  } else {
    work.resize(
        static_cast<std::size_t>(size));  // with delay 0 it already holds the previous block
  }
  // Delay 0 has read what the stale slots held; the block overwrites them all anyway.
  stale = stale && d > 0;
  ClearStale();
  double* w = work.data();

  // Delayed values from before the block, read from the ring.
  InRuns(std::min(size, d), Before(head, d), length, 0, unbounded,
         [&](std::int64_t t, std::int64_t read, std::int64_t, std::int64_t count) {
           mix.delayed(x + t, line + read, w + t, y + t, count, gains, independent);
         });
  // Delayed values from the block itself: runs of d samples, each reading only the run before it.
  if (d == 0) {
    mix.undelayed(x, w, w, y, size, gains, independent);
  }
  for (std::int64_t run = d; d > 0 && run < size; run += d) {
    mix.delayed(x + run, w + run - d, w + run, y + run, std::min(d, size - run), gains, d);
  }
  // The ring keeps the block's last M values, the oldest in slot 0.
  std::copy_n(w + size - length, length, line);
  head = 0;
  written = length;
  zeros = 0;  // not counted: no block of the effect is this long
  uncounted = 0;
}

UniversalFixedDelayLineFilter::UniversalFixedDelayLineFilter(std::int32_t lineLength)
    : TypedBaseFilter<double>(1, 1),
      state(std::make_unique<State>(std::max<std::int32_t>(lineLength, 0))) {}

UniversalFixedDelayLineFilter::~UniversalFixedDelayLineFilter() = default;

std::int64_t UniversalFixedDelayLineFilter::GetDelayLineLength() const {
  return state->length;
}

void UniversalFixedDelayLineFilter::SetDelay(std::int64_t samples) {
  if (samples < 0) {
    throw std::out_of_range("Delay must be positive");
  }
  if (samples >= state->length) {
    throw std::out_of_range("Delay must be less than delay line size");
  }
  delay = samples;
}

void UniversalFixedDelayLineFilter::SetFeedback(double gain) {
  // Written so that NaN fails as well: it would poison the line until the next FullSetup.
  if (!(std::fabs(gain) <= 1.0)) {
    throw std::out_of_range("Feedback must be between -1 and 1 to avoid divergence");
  }
  feedback = gain;
}

void UniversalFixedDelayLineFilter::FullSetup() {
  State& s = *state;
  const std::int64_t kept = s.PreviousInLine();
  // Every slot but the `kept` ones before the head becomes +0.0: of the written slots, those
  // older than the kept ones; the rest hold +0.0 already.
  if (s.written > kept) {
    s.Clear(s.Before(s.head, s.written), s.written - kept);
    s.written = kept;
  }
  s.stale = kept > 0;
  s.zeros = 0;
  s.uncounted = 0;
  lastBlockSilent = false;
}

void UniversalFixedDelayLineFilter::ComputeBlock(std::int64_t size) {
  ComputeSamples(GetInputView(0), GetOutputView(0), size);
}

void UniversalFixedDelayLineFilter::ComputeSamples(const double* x, double* y, std::int64_t size) {
  Compute(x, y, size);
}

void UniversalFixedDelayLineFilter::ComputeSamples(const float* x, float* y, std::int64_t size) {
  Compute(x, y, size);
}

template <typename S>
void UniversalFixedDelayLineFilter::Compute(const S* x, S* y, std::int64_t size) {
  State& s = *state;
  if (size <= 0) {
    if (size == 0) {
      // The working buffer becomes empty: what the stale slots held is gone for good.
      s.ClearStale();
      s.previous = 0;
    }
    return;
  }
  if (x == nullptr || y == nullptr) {
    return;  // no block has been prepared
  }
  if (s.uncounted > 0) {
    s.CountZeros(s.uncounted);
    s.uncounted = 0;
  }
  const DelayLineGains gains{blend, feedforward, feedback};
  // Silence into a ring of +0.0: every w is +0.0 + feedback * +0.0 = +0.0 and every y the same
  // zero. The ring, whose slots all hold +0.0 wherever its head stands, needs no write, and the
  // block costs one pass that checks the input and writes the output.
  lastBlockSilent = s.zeros >= s.length && size <= s.length && s.kernels.For<S>().quiet(x, y, size);
  if (lastBlockSilent) {
    const S zero = static_cast<S>(gains.blend * 0.0 + gains.feedforward * 0.0);
    if (!AllZeroBits(&zero, 1)) {
      std::fill_n(y, size, zero);  // -0.0: both gains negative
    }
    s.previous = size;
    return;
  }
  if (size > s.length) {
    s.ComputeLong(x, y, size, delay, gains);
  } else {
    if (delay > 0) {
      s.ComputeDelayed(x, y, size, delay, gains);
    } else {
      s.ComputeUndelayed(x, y, size, gains);
    }
    s.uncounted = size;
  }
  s.previous = size;
}
}  // namespace Quorl

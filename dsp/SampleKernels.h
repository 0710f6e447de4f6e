#pragma once

#include <cstdint>

namespace Quorl {
struct DelayLineGains {
  double blend;
  double feedforward;
  double feedback;
};

// The library's per-sample loops, as one set of functions built for the target's base instruction
// set and, on x86-64, once more for 256-bit vectors. Every set computes the same expressions in the
// same order for each sample, so all sets give the same bits.
struct SampleKernels {
  // to[k] = from[k] for k = 0 ... count - 1, ascending in effect: `to` may lie before `from` in
  // the same array, but must not start inside from[1 ... count - 1].
  void (*copy)(const double* from, std::int64_t count, double* to);

  // The delay line over a run of samples i = 0 ... count - 1:
  //   w[i] = x[i] + feedback * old[i]
  //   y[i] = blend * w[i] + feedforward * old[i]   (delayed)
  //   y[i] = blend * w[i] + feedforward * w[i]     (undelayed, silent)
  // `together` is how many consecutive samples may be computed at once, reading all their inputs
  // before writing any of their outputs: the delay when old[] trails w[] in the same array, any
  // count when a write never reaches a later sample's input.
  using Mix = void (*)(const double* x, const double* old, double* w, double* y, std::int64_t count,
                       const DelayLineGains& gains, std::int64_t together);
  Mix delayed;    // old[i] is w delayed by D > 0 samples
  Mix undelayed;  // delay 0: old[i] is the value the working buffer held at i
  Mix silent;     // delay 0 past the working buffer's end: old[i] is 0.0 and `old` is not read

  // Built for the target's base instruction set.
  static const SampleKernels& Portable();
  // Built for 256-bit vectors; null where the build or the processor has none.
  static const SampleKernels* Wide();
  // The widest set this processor runs; chosen once.
  static const SampleKernels& Best();
};
}  // namespace Quorl

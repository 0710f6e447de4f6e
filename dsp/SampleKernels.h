#pragma once

#include <cstdint>

namespace Quorl {
struct DelayLineGains {
  double blend;
  double feedforward;
  double feedback;
};

// The delay line's loops for one sample type S of the caller's arrays x and y (the line itself,
// w and old, is always double): S = double, or S = float for samples widened on the way in and
// narrowed on the way out within the same pass. Over a run of samples i = 0 ... count - 1:
//   w[i] = x[i] + feedback * old[i]
//   y[i] = blend * w[i] + feedforward * old[i]   (delayed)
//   y[i] = blend * w[i] + feedforward * w[i]     (undelayed, silent)
// computed in double, in this order, whatever the instruction set; y is narrowed only at the end,
// as a double result would be. `together` is how many consecutive samples may be computed at
// once, reading all their inputs before writing any of their outputs: the delay when old[] trails
// w[] in the same array, any count when a write never reaches a later sample's input. x and y may
// be the same array.
template <typename S>
struct MixKernels {
  using Mix = void (*)(const S* x, const double* old, double* w, S* y, std::int64_t count,
                       const DelayLineGains& gains, std::int64_t together);
  Mix delayed;    // old[i] is w delayed by D > 0 samples
  Mix undelayed;  // delay 0: old[i] is the value the working buffer held at i
  Mix silent;     // delay 0 past the working buffer's end: old[i] is 0.0 and `old` is not read
  // While x[i] is +0.0 (every bit clear), y[i] = +0.0; true when all `count` samples were, false
  // at the first that is not (y then holds some zeros before it). y may be x.
  using Quiet = bool (*)(const S* x, S* y, std::int64_t count);
  Quiet quiet;
};

// One set of the loops, built for the target's base instruction set and, on x86-64, once more
// for 256-bit vectors. Every set gives the same bits.
struct SampleKernels {
  MixKernels<double> doubles;
  MixKernels<float> singles;

  template <typename S>
  const MixKernels<S>& For() const;

  // Built for the target's base instruction set.
  static const SampleKernels& Portable();
  // Built for 256-bit vectors; null where the build or the processor has none.
  static const SampleKernels* Wide();
  // The widest set this processor runs; chosen once.
  static const SampleKernels& Best();
};

template <>
inline const MixKernels<double>& SampleKernels::For<double>() const {
  return doubles;
}
template <>
inline const MixKernels<float>& SampleKernels::For<float>() const {
  return singles;
}
}  // namespace Quorl

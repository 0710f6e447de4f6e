#include "dsp/SampleKernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using Quorl::DelayLineGains;
using Quorl::SampleKernels;

namespace {
// Every set this machine runs: the portable one always, the wide one where there is one.
std::vector<const SampleKernels*> Sets() {
  std::vector<const SampleKernels*> sets{&SampleKernels::Portable()};
  if (SampleKernels::Wide() != nullptr) {
    sets.push_back(SampleKernels::Wide());
  }
  return sets;
}

std::string NameOf(const SampleKernels* set) {
  return set == &SampleKernels::Portable() ? "portable" : "wide";
}

// Random samples with the values where rounding, signs and overflow show: zeros of both signs,
// subnormals, infinities and the largest finite values.
std::vector<double> Samples(std::mt19937_64& random, std::size_t count) {
  const double specials[] = {0.0,
                             -0.0,
                             std::numeric_limits<double>::denorm_min(),
                             -4.9e-320,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             1e-300};
  std::uniform_real_distribution<double> signal(-1.0, 1.0);
  std::uniform_int_distribution<std::size_t> pick(0, 40);
  std::vector<double> samples(count);
  for (double& s : samples) {
    const std::size_t k = pick(random);
    s = k < std::size(specials) ? specials[k] : signal(random);
  }
  return samples;
}

template <typename T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The same samples as the caller's type: single precision rounds them (overflowing to infinity).
template <typename S>
std::vector<S> As(const std::vector<double>& samples) {
  return std::vector<S>(samples.begin(), samples.end());
}

enum class Kind {
  Delayed,
  Undelayed,
  Silent,
};
}  // namespace

// Each kernel against its expressions written out one sample after the other, bit for bit: run
// lengths around the vector steps, old[] trailing w[] in one array by less and more than a step
// (the delay line's own layout), old[] being w[] itself, and separate arrays; for single-precision
// x and y, x widened and y narrowed from the double result.
template <typename S>
void CheckEverySet() {
  const DelayLineGains gains[] = {
      {1.0, 0.5, 0.5}, {0.1, 1.0, -0.1}, {-2.0, 1e300, -1.0}, {1e-310, -0.0, 1.0}};
  struct Layout {
    Kind kind;
    std::int64_t lag;  // old = w - lag in one array; 0: old is w; -1: separate arrays
  };
  const Layout layouts[] = {{Kind::Delayed, 1},    {Kind::Delayed, 3},  {Kind::Delayed, 4},
                            {Kind::Delayed, 5},    {Kind::Delayed, 15}, {Kind::Delayed, 16},
                            {Kind::Delayed, 17},   {Kind::Delayed, -1}, {Kind::Undelayed, 0},
                            {Kind::Undelayed, -1}, {Kind::Silent, -1}};
  std::mt19937_64 random(515);
  for (const SampleKernels* set : Sets()) {
    for (const Layout& layout : layouts) {
      for (const DelayLineGains& g : gains) {
        for (std::int64_t count = 0; count <= 53; ++count) {
          const std::size_t lag = layout.lag > 0 ? static_cast<std::size_t>(layout.lag) : 0;
          const std::size_t n = static_cast<std::size_t>(count);
          const std::vector<S> x = As<S>(Samples(random, n));
          const std::vector<double> apart = Samples(random, n);
          std::vector<double> line = Samples(random, lag + n);
          std::vector<S> y(n, S(7));
          std::vector<double> expectedLine = line;
          std::vector<S> expectedY = y;

          // Written out: w[i] and y[i] from the old value at i, as it is when sample i is reached.
          const bool separate = layout.lag < 0;
          for (std::size_t i = 0; i < n; ++i) {
            double& w = expectedLine[lag + i];
            const double old = layout.kind == Kind::Silent ? 0.0
                               : separate                  ? apart[i]
                                                           : expectedLine[i];
            w = static_cast<double>(x[i]) + g.feedback * old;
            expectedY[i] = static_cast<S>(g.blend * w +
                                          g.feedforward * (layout.kind == Kind::Delayed ? old : w));
          }

          const double* old = separate ? apart.data() : line.data();
          double* w = line.data() + lag;
          const std::int64_t together =
              layout.lag > 0 ? layout.lag : std::numeric_limits<std::int64_t>::max();
          const Quorl::MixKernels<S>& kernels = set->For<S>();
          const typename Quorl::MixKernels<S>::Mix mix =
              layout.kind == Kind::Delayed     ? kernels.delayed
              : layout.kind == Kind::Undelayed ? kernels.undelayed
                                               : kernels.silent;
          mix(x.data(), layout.kind == Kind::Silent ? nullptr : old, w, y.data(), count, g,
              together);
          ASSERT_TRUE(SameBits(line, expectedLine) && SameBits(y, expectedY))
              << NameOf(set) << ", " << sizeof(S) * 8 << "-bit samples, kind "
              << static_cast<int>(layout.kind) << ", lag " << layout.lag << ", " << count
              << " samples, gains " << g.blend << " " << g.feedforward << " " << g.feedback;
        }
      }
    }
  }
}

TEST(SampleKernels, EverySetComputesTheDelayLineExpressionsSampleBySample) {
  CheckEverySet<double>();
  CheckEverySet<float>();
}

// The silence check: +0.0 everywhere gives true and a y of +0.0; any other value (-0.0, the
// smallest subnormal, 1.0) at any place gives false.
template <typename S>
void CheckQuiet() {
  const S others[] = {-S(0), std::numeric_limits<S>::denorm_min(), S(1)};
  for (const SampleKernels* set : Sets()) {
    for (std::int64_t count = 0; count <= 53; ++count) {
      const std::size_t n = static_cast<std::size_t>(count);
      std::vector<S> x(n, S(0)), y(n, S(7));
      ASSERT_TRUE(set->For<S>().quiet(x.data(), y.data(), count)) << NameOf(set) << ", " << count;
      ASSERT_TRUE(SameBits(y, x)) << NameOf(set) << ", " << count;
      for (std::size_t at = 0; at < n; ++at) {
        for (S other : others) {
          x.assign(n, S(0));
          x[at] = other;
          EXPECT_FALSE(set->For<S>().quiet(x.data(), y.data(), count))
              << NameOf(set) << ", " << count << " samples, " << other << " at " << at;
        }
      }
    }
  }
}

TEST(SampleKernels, QuietFindsAnyValueButPositiveZero) {
  CheckQuiet<double>();
  CheckQuiet<float>();
}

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

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

enum class Kind {
  Delayed,
  Undelayed,
  Silent,
};
}  // namespace

// Each kernel against its expressions written out one sample after the other, bit for bit: run
// lengths around the vector steps, old[] trailing w[] in one array by less and more than a step
// (the delay line's own layout), old[] being w[] itself, and separate arrays.
TEST(SampleKernels, EverySetComputesTheDelayLineExpressionsSampleBySample) {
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
          const std::vector<double> x = Samples(random, n);
          const std::vector<double> apart = Samples(random, n);
          std::vector<double> line = Samples(random, lag + n);
          std::vector<double> y(n, 7.0);
          std::vector<double> expectedLine = line;
          std::vector<double> expectedY = y;

          // Written out: w[i] and y[i] from the old value at i, as it is when sample i is reached.
          const bool separate = layout.lag < 0;
          for (std::size_t i = 0; i < n; ++i) {
            double& w = expectedLine[lag + i];
            const double old = layout.kind == Kind::Silent ? 0.0
                               : separate                  ? apart[i]
                                                           : expectedLine[i];
            w = x[i] + g.feedback * old;
            expectedY[i] = g.blend * w + g.feedforward * (layout.kind == Kind::Delayed ? old : w);
          }

          const double* old = separate ? apart.data() : line.data();
          double* w = line.data() + lag;
          const std::int64_t together =
              layout.lag > 0 ? layout.lag : std::numeric_limits<std::int64_t>::max();
          const SampleKernels::Mix mix = layout.kind == Kind::Delayed     ? set->delayed
                                         : layout.kind == Kind::Undelayed ? set->undelayed
                                                                          : set->silent;
          mix(x.data(), layout.kind == Kind::Silent ? nullptr : old, w, y.data(), count, g,
              together);
          ASSERT_TRUE(SameBits(line, expectedLine) && SameBits(y, expectedY))
              << NameOf(set) << ", kind " << static_cast<int>(layout.kind) << ", lag " << layout.lag
              << ", " << count << " samples, gains " << g.blend << " " << g.feedforward << " "
              << g.feedback;
        }
      }
    }
  }
}

TEST(SampleKernels, CopyRunsForwardAndLeavesTheRestAlone) {
  std::mt19937_64 random(516);
  for (const SampleKernels* set : Sets()) {
    for (std::int64_t count = 0; count <= 53; ++count) {
      // Apart, and onto the same array a few samples lower (what a forward copy allows).
      for (std::size_t lower : {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{16}}) {
        const std::size_t n = static_cast<std::size_t>(count);
        std::vector<double> array = Samples(random, n + 20);
        std::vector<double> target = Samples(random, n + 2);
        std::vector<double> expectedArray = array;
        std::vector<double> expectedTarget = target;
        const std::size_t from = 16;
        for (std::size_t k = 0; k < n; ++k) {
          if (lower == 0) {
            expectedTarget[1 + k] = expectedArray[from + k];
          } else {
            expectedArray[from - lower + k] = expectedArray[from + k];
          }
        }
        double* to = lower == 0 ? target.data() + 1 : array.data() + from - lower;
        set->copy(array.data() + from, count, to);
        EXPECT_TRUE(SameBits(array, expectedArray) && SameBits(target, expectedTarget))
            << NameOf(set) << ", " << count << " samples, " << lower << " lower";
      }
    }
  }
}

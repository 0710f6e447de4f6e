/*
 * Checks a delay line filter in three ways: the ranges its setters accept, small responses worked
 * out by hand, and a long random run against a plain reference line. Signals pass through a
 * DelayChain, whose `line` is the filter under test, either cut into blocks by Run or one Block at
 * a time. For a delay above zero the expected numbers follow w[t] = x[t] + feedback * w[t - delay]
 * and y[t] = blend * w[t] + feedforward * w[t - delay]. The line carries w from block to block, so
 * a result can depend on earlier blocks until a FullSetup or rate change clears it.
 */
#include "testing/DelayChain.h"

#include "dsp/UniversalFixedDelayLineFilter.h"
#include "testing/ReferenceDelayLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

using Quorl::UniversalFixedDelayLineFilter;

namespace {
using Chain = DelayChain<UniversalFixedDelayLineFilter>;

std::vector<double> Impulse(std::size_t length) {
  std::vector<double> signal(length, 0.0);
  // Needs a length of at least 1, since the first element is written unconditionally.
  signal[0] = 1.0;
  return signal;
}

std::vector<double> Ramp(std::size_t length) {
  std::vector<double> signal(length);
  for (std::size_t t = 0; t < length; ++t) {
    // Starts at 1, so a zero in an output means silence from the line and cannot be mistaken for a
    // sample.
    signal[t] = static_cast<double>(t + 1);
  }
  return signal;
}

// Text of the std::out_of_range raised by `call` ("" when none).
template <typename Call>
std::string OutOfRangeOf(Call call) {
  // Any other exception type passes through and fails the test that made the call.
  try {
    call();
  } catch (const std::out_of_range& error) {
    return error.what();
  }
  return "";
}
}  // namespace

TEST(UniversalFixedDelayLineFilter, SettersRefuseValuesOutsideTheirRangeAndKeepTheOldOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::string delayLength = "Delay must be less than delay line size";
  const std::string delaySign = "Delay must be positive";
  const std::string feedbackRange = "Feedback must be between -1 and 1 to avoid divergence";
  struct DelayCase {
    std::int32_t line;
    std::int64_t delay;
    std::string message;
  };
  // A delay may run from 0 to one less than the line, so a line of 1 takes only 0 and a line of 0
  // takes nothing. The smallest 64-bit value guards against narrowing before the check: its low 32
  // bits are all zero, so it would pass as a delay of 0.
  const DelayCase delays[] = {
      {192000, 192000, delayLength},
      {192000, 191999, ""},
      {192000, -1, delaySign},
      {192000, 0, ""},
      {1, 0, ""},
      {1, 1, delayLength},
      {0, 0, delayLength},
      {192000, std::numeric_limits<std::int64_t>::min(), delaySign},
  };
  for (const DelayCase& c : delays) {
    UniversalFixedDelayLineFilter filter(c.line);
    EXPECT_EQ(OutOfRangeOf([&] { filter.SetDelay(c.delay); }), c.message)
        << c.line << ": " << c.delay;
    EXPECT_EQ(filter.GetDelay(), c.message.empty() ? c.delay : 0);
  }

  struct FeedbackCase {
    double gain;
    std::string message;
  };
  // Both ends of the range are allowed. NaN has a row because it compares false with either bound,
  // so a test for "below -1 or above 1" alone would accept it.
  const FeedbackCase feedbacks[] = {{1.0, ""},
                                    {-1.0, ""},
                                    {0.25, ""},
                                    {1.0001, feedbackRange},
                                    {-1.0001, feedbackRange},
                                    {nan, feedbackRange},
                                    {std::numeric_limits<double>::infinity(), feedbackRange}};
  for (const FeedbackCase& c : feedbacks) {
    UniversalFixedDelayLineFilter filter(8);
    // None of the accepted gains equals 0.5, so a kept value can be told from a stored one.
    filter.SetFeedback(0.5);
    EXPECT_EQ(OutOfRangeOf([&] { filter.SetFeedback(c.gain); }), c.message) << c.gain;
    EXPECT_EQ(filter.GetFeedback(), c.message.empty() ? c.gain : 0.5) << c.gain;
  }

  // Blend and feedforward lie outside the feedback loop and cannot make it diverge, so they take
  // values beyond 1.
  UniversalFixedDelayLineFilter filter(8);
  filter.SetBlend(-7.5);
  filter.SetFeedforward(12.0);
  EXPECT_EQ(filter.GetBlend(), -7.5);
  EXPECT_EQ(filter.GetFeedforward(), 12.0);
  EXPECT_EQ(filter.GetDelayLineLength(), 8);
}

TEST(UniversalFixedDelayLineFilter, FreshFilterPassesItsInputUnchanged) {
  Chain chain(192000);
  const std::vector<double> input = Ramp(1000);
  EXPECT_EQ(chain.Run(input, {64, 7, 300}), input);
  EXPECT_EQ(chain.line.GetDelay(), 0);
  EXPECT_EQ(chain.line.GetBlend(), 0.0);
  EXPECT_EQ(chain.line.GetFeedforward(), 1.0);
  EXPECT_EQ(chain.line.GetFeedback(), 0.0);
}

TEST(UniversalFixedDelayLineFilter, ImpulseResponses) {
  struct Case {
    const char* name;
    std::int64_t delay;
    double blend, feedforward, feedback;
    std::vector<std::int64_t> blocks;
    std::vector<double> expected;
  };
  // In the all-pass row the impulse makes w = 1, 0, -0.5, 0, 0.25, ... and y[t] = 0.5 * w[t] + w[t
  // - 2]. So y[2] = -0.25 + 1 = 0.75 and y[4] = 0.125 - 0.5 = -0.375.
  const std::vector<Case> cases = {
      {"delay 3 in blocks of 2", 3, 0.0, 1.0, 0.0, {2}, {0, 0, 0, 1, 0, 0, 0, 0}},
      {"feedback comb across blocks",
       1,
       1.0,
       0.0,
       0.5,
       {3},
       {1, 0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625}},
      {"delay longer than every block",
       10,
       0.0,
       1.0,
       0.0,
       {4},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
      {"feed-forward comb", 2, 1.0, 0.5, 0.0, {1}, {1, 0, 0.5, 0, 0}},
      {"all-pass", 2, 0.5, 1.0, -0.5, {5, 1}, {0.5, 0, 0.75, 0, -0.375, 0, 0.1875, 0}},
  };
  for (const Case& c : cases) {
    // Each row gets a new chain, so nothing from the previous response is left in the line; 16 is
    // enough for the longest delay, 10.
    Chain chain(16);
    chain.line.SetDelay(c.delay);
    chain.line.SetBlend(c.blend);
    chain.line.SetFeedforward(c.feedforward);
    chain.line.SetFeedback(c.feedback);
    // Gains and results are sums of a few powers of two, which doubles hold exactly, so plain
    // equality is enough.
    EXPECT_EQ(chain.Run(Impulse(c.expected.size()), c.blocks), c.expected) << c.name;
  }
}

TEST(UniversalFixedDelayLineFilter, BlockLongerThanTheLineLeavesItsLastValuesInTheLine) {
  Chain chain(5);
  chain.line.SetDelay(4);
  const std::vector<double> input = Ramp(15);
  // One block of 12, then blocks of 3 whose delayed values all come from the line.
  const std::vector<double> output = chain.Run(input, {12, 3});
  const std::vector<double> expected = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(output, expected);
}

TEST(UniversalFixedDelayLineFilter, FullSetupSilencesTheLineAndKeepsTheSettings) {
  for (bool byRate : {false, true}) {
    Chain chain(64);
    chain.line.SetDelay(4);
    chain.line.SetFeedback(0.5);
    chain.line.SetBlend(1.0);
    chain.line.SetFeedforward(0.0);
    const std::vector<double> ones(6, 1.0);
    std::vector<double> out(6);
    // Leaves nonzero values in the line; if they stayed, the next block would start with 1 + 0.5 *
    // 1 = 1.5 instead of 1.
    chain.Block(ones.data(), out.data(), 6);
    if (byRate) {
      chain.SetRate(48000);
    } else {
      chain.line.FullSetup();
    }
    const std::vector<double> impulse = Impulse(6);
    chain.Block(impulse.data(), out.data(), 6);
    // The echo of 0.5 at frame 4 shows that both the delay and the feedback outlived the reset.
    EXPECT_EQ(out, (std::vector<double>{1, 0, 0, 0, 0.5, 0}))
        << (byRate ? "rate change" : "FullSetup");
    EXPECT_EQ(chain.line.GetDelay(), 4);
    EXPECT_EQ(chain.line.GetFeedback(), 0.5);
  }
}

TEST(UniversalFixedDelayLineFilter, DelayZeroFeedsBackWhatTheWorkingBufferHeldBeforeTheBlock) {
  // w[i] = x[i] + feedback * (the buffer's value at i before this block); the buffer follows each
  // block's length: it keeps old values, grows with zeros and drops its tail when a block is shorter.
  Chain chain(8);
  chain.line.SetFeedback(0.5);
  chain.line.SetBlend(1.0);
  chain.line.SetFeedforward(1.0);
  struct Step {
    std::int64_t frames;
    std::vector<double> w;  // expected working buffer, y = 2 w
  };
  // The second block gives 1 + 0.5 * 1 = 1.5. The block of 6 gives 1.75 in the old places and 1 in
  // the two new ones. After the block of 2, places 2 and 3 are gone, so the last block starts them
  // at 1 again.
  const std::vector<Step> steps = {
      {4, {1, 1, 1, 1}},   {4, {1.5, 1.5, 1.5, 1.5}},   {6, {1.75, 1.75, 1.75, 1.75, 1, 1}},
      {2, {1.875, 1.875}}, {4, {1.9375, 1.9375, 1, 1}},
  };
  for (const Step& step : steps) {
    const std::vector<double> ones(static_cast<std::size_t>(step.frames), 1.0);
    std::vector<double> out(ones.size());
    chain.Block(ones.data(), out.data(), step.frames);
    std::vector<double> expected = step.w;
    // At delay zero blend and feedforward both act on the same w, so gains of 1 and 1 double it.
    for (double& value : expected) {
      value *= 2.0;
    }
    EXPECT_EQ(out, expected) << "block of " << step.frames;
  }
}

// The fast line against the plain one, sample for sample and bit for bit, over random delays,
// gains, block lengths from 0 to twice the line, silent blocks, and delay, gain, FullSetup and rate
// changes between blocks.
TEST(UniversalFixedDelayLineFilter, MatchesTheReferenceBitForBit) {
  struct Plan {
    std::int32_t line;
    int blocks;
  };
  // Lines of 1 to 3 wrap in nearly every block. The line of 97 averages 97 frames a block, so its
  // 12000 blocks alone add about 1.16 million frames to the total checked at the end.
  const Plan plans[] = {{1, 3000}, {2, 3000}, {3, 3000}, {97, 12000}, {4099, 400}, {192000, 1200}};
  // The fixed seed repeats the run with the same standard library; distributions may give other
  // numbers in another one.
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> signal(-1.0, 1.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_real_distribution<double> gain(-2.0, 2.0);
  std::int64_t compared = 0;

  for (const Plan& plan : plans) {
    const std::int64_t m = plan.line;
    DelayChain<UniversalFixedDelayLineFilter> fast(plan.line);
    DelayChain<QuorlTest::ReferenceDelayLine> reference(plan.line);
    auto pick = [&](std::int64_t low, std::int64_t high) {
      return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    auto blockLength = [&]() -> std::int64_t {
      if (m < 1000) {
        return pick(0, 2 * m);
      }
      const double kind = unit(random);
      // For the line of 192000, 85% of blocks have up to 1024 frames, 12% up to 24000 and 3% up to
      // 384000, which keeps the run short but still overruns the line.
      return kind < 0.85 ? pick(0, 1024) : kind < 0.97 ? pick(0, m / 8) : pick(0, 2 * m);
    };
    std::vector<double> in, outFast, outReference;
    // Kept for the failure message only; the filters hold their own settings.
    std::int64_t delay = 0;
    double feedback = 0.0;

    for (int block = 0; block < plan.blocks; ++block) {
      const double change = unit(random);
      // The bands give a new delay to 20% of blocks, new gains to 15%, FullSetup to 2%, and a rate
      // or an empty block to 1% each. The other 61% continue undisturbed.
      if (change < 0.2) {
        const double edge = unit(random);
        // The extremes 0 and m - 1 get a tenth each, because an even pick over a long line would
        // hardly ever reach them.
        delay = edge < 0.1 ? 0 : edge < 0.2 ? m - 1 : pick(0, m - 1);
        fast.line.SetDelay(delay);
        reference.line.SetDelay(delay);
      } else if (change < 0.35) {
        const double edge = unit(random);
        // Gains of 1, -1 and 0 are drawn on purpose: the first two never let an echo fade, and 0
        // lets the line empty.
        feedback = edge < 0.1   ? 1.0
                   : edge < 0.2 ? -1.0
                   : edge < 0.3 ? 0.0
                                : unit(random) * 2.0 - 1.0;
        const double blend = gain(random);
        const double feedforward = gain(random);
        fast.line.SetFeedback(feedback);
        reference.line.SetFeedback(feedback);
        fast.line.SetBlend(blend);
        reference.line.SetBlend(blend);
        fast.line.SetFeedforward(feedforward);
        reference.line.SetFeedforward(feedforward);
      } else if (change < 0.37) {
        fast.line.FullSetup();
        reference.line.FullSetup();
      } else if (change < 0.38) {
        const std::int32_t rate = unit(random) < 0.5 ? 44100 : 48000;
        fast.SetRate(rate);
        reference.SetRate(rate);
      } else if (change < 0.39) {
        // Outside a cycle: an empty block still empties the working buffer.
        fast.line.ComputeBlock(0);
        reference.line.ComputeBlock(0);
      }

      const std::int64_t frames = blockLength();
      in.resize(static_cast<std::size_t>(frames));
      // Stretches of silence, so a line that empties is fed silence (+0.0, or -0.0, which is not
      // the silence a line of +0.0 may skip).
      const double kind = unit(random);
      for (double& x : in) {
        x = kind < 0.15 ? 0.0 : kind < 0.17 ? -0.0 : unit(random) < 0.02 ? 0.0 : signal(random);
      }
      // The two outputs start with different values, so a frame that neither filter writes counts
      // as a mismatch.
      outFast.assign(in.size(), 0.0);
      outReference.assign(in.size(), 1.0);
      fast.Block(in.data(), outFast.data(), frames);
      reference.Block(in.data(), outReference.data(), frames);
      compared += frames;
      // An empty vector may have a null data pointer, which memcmp must not be given even for zero
      // bytes.
      if (frames > 0) {
        // Comparing bytes also tells +0.0 from -0.0, which == treats as equal.
        ASSERT_EQ(std::memcmp(outFast.data(), outReference.data(), in.size() * sizeof(double)), 0)
            << "line " << m << ", block " << block << " of " << frames << " frames, delay " << delay
            << ", feedback " << feedback;
      }
    }
  }
  EXPECT_GE(compared, 1000000);  // the plans above must keep the comparison this long
}

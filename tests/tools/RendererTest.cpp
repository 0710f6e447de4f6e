/*
 * Tests the rendering loop against an engine whose output can be worked out by hand: the input
 * delayed by one sample and scaled by Gain, plus the direct input scaled by Dry. ParameterRamp is
 * checked alone first, then through RenderSignal, which loads the preset, sets parameters over it
 * and feeds the signal in blocks. Further tests vary the block size on one shared engine and use
 * engines that refuse or throw. FailureOf turns such a refusal into its message, so it can be
 * compared as text.
 */
#include "tests/tools/TestEngine.h"
#include "tools/render/RenderError.h"
#include "tools/render/Renderer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace VelmoraRender {
namespace {

// Returns an empty string when the render succeeds, which then differs from the expected message.
// Exceptions other than RenderError are not caught here and fail the test.
std::string FailureOf(RenderEngine& engine, const RenderSettings& settings,
                      const std::vector<double>& input) {
  try {
    RenderSignal(engine, settings, input);
  } catch (const RenderError& e) {
    EXPECT_EQ(e.kind(), RenderError::Failure);
    return e.what();
  }
  return "";
}

TEST(ParameterRamp, DeliversBothEndsExactlyAndStaysBetween) {
  const struct {
    double from, to;
    long long block, blocks;
    double expected;
  } rows[] = {
      {10, 200, 0, 5, 10},   {10, 200, 1, 5, 57.5}, {10, 200, 2, 5, 105},
      {10, 200, 4, 5, 200},  {10, 200, 0, 1, 10},  // one block: the start value
      {10, 200, 9, 5, 200},                        // past the end: the end value
      {1, -1, 1, 3, 0},                            // downwards
      {0.3, 0.3, 7, 9, 0.3},                       // fixed
  };
  // The last block gets the end value, so the span is divided by blocks - 1: block 1 of 5 from 10
  // to 200 gives 10 + 190 * 1 / 4 = 57.5.
  for (const auto& r : rows)
    EXPECT_EQ((ParameterRamp{0, r.from, r.to}.ValueAt(r.block, r.blocks)), r.expected)
        << r.from << ":" << r.to << " block " << r.block << " of " << r.blocks;

  // These ends and 997 blocks make steps that round, where a value could slip just past an end or
  // step backwards.
  for (const auto& ends : {std::pair<double, double>{0.1, 1000.0}, {0.7, 0.1}, {-90.0, 90.0}}) {
    const ParameterRamp ramp{0, ends.first, ends.second};
    const long long blocks = 997;
    double previous = ends.first;
    for (long long k = 0; k < blocks; ++k) {
      const double v = ramp.ValueAt(k, blocks);
      ASSERT_GE(v, std::min(ends.first, ends.second)) << k;
      ASSERT_LE(v, std::max(ends.first, ends.second)) << k;
      ASSERT_TRUE(ends.first < ends.second ? v >= previous : v <= previous)
          << "not monotonic at " << k;
      previous = v;
    }
  }
}

TEST(Renderer, SetsARampAtEveryBlockStart) {
  TestEngine engine;
  RenderSettings settings;
  settings.blockSize = 4;
  settings.preset = 0;                     // Gain 1, Dry 0: out[n] = Gain * in[n - 1]
  settings.parameters = {{0, -1.0, 1.0}};  // Gain from -1 to 1 over three blocks
  const std::vector<double> out = RenderSignal(engine, settings, std::vector<double>(10, 1.0));
  EXPECT_EQ(engine.GainPerBlock(), (std::vector<double>{-1.0, 0.0, 1.0}));
  // Ten samples make blocks of 4, 4 and 2. Each output uses the gain of its own block, so sample 4
  // is already 0 although its input came from the block before; sample 0 has no predecessor.
  EXPECT_EQ(out, (std::vector<double>{0, -1, -1, -1, 0, 0, 0, 0, 1, 1}));
}

TEST(Renderer, AppliesParametersOverThePreset) {
  TestEngine engine;
  RenderSettings settings;
  settings.doublePrecision = true;
  settings.preset = 1;  // "Comb 1/2": Gain 0.5, Dry 1
  const std::vector<double> impulse = {1, 0, 0};
  EXPECT_EQ(RenderSignal(engine, settings, impulse), (std::vector<double>{1, 0.5, 0}));
  // The preset's Gain of 0.5 gives way to 2, while its Dry of 1 stays.
  settings.parameters = {{0, 2.0, 2.0}};
  EXPECT_EQ(RenderSignal(engine, settings, impulse), (std::vector<double>{1, 2, 0}));
  EXPECT_TRUE(engine.DoublePrecision());
}

TEST(Renderer, GivesTheSameOutputForEveryBlockSizeAndStartsEachRenderSilent) {
  std::vector<double> input(1000);
  // Most of these values are not exact in 32 bits, so the cast below matters. The last one, at 999
  // = 27 * 37, is -0.01; left in the delay, it would show up as a non-zero first sample of the
  // next render.
  for (std::size_t i = 0; i < input.size(); ++i)
    input[i] = 0.001 * static_cast<double>(i % 37) - 0.01;
  std::vector<double> expected(input.size(), 0.0);
  for (std::size_t i = 1; i < input.size(); ++i)
    expected[i] = static_cast<float>(input[i - 1]);  // the 32-bit path

  TestEngine engine;  // one engine for all rows: state must not leak from one render into the next
  // The sizes cover single samples, an uneven split, a last block of one sample (999), an exact
  // fit and a block larger than the signal.
  for (const int block : {1, 3, 512, 999, 1000, 65536}) {
    RenderSettings settings;
    settings.blockSize = block;
    settings.preset = 0;
    EXPECT_EQ(RenderSignal(engine, settings, input), expected) << "block " << block;
    EXPECT_FALSE(engine.DoublePrecision());
  }
}

TEST(Renderer, ReportsWhatTheEngineRefusesOrThrows) {
  class Refusing : public TestEngine {
  public:
    // Values from 1.5 up are refused without reaching the base class; lower ones get its normal
    // handling.
    bool SetParameter(int index, double value) override {
      return value < 1.5 && TestEngine::SetParameter(index, value);
    }
  };
  class Throwing : public TestEngine {
  public:
    void Process(const double*, double*, int) override { throw std::runtime_error("boom"); }
  };
  class Unloadable : public TestEngine {
  public:
    bool LoadPreset(int) override { return false; }
  };

  TestEngine plain;
  RenderSettings badRate;
  badRate.sampleRate = 0.0;
  EXPECT_EQ(FailureOf(plain, badRate, {1.0}),
            "the engine cannot run at 0 Hz with blocks of 512 (32-bit)");

  Refusing refusing;
  RenderSettings ramp;
  // One sample per block turns three samples into three ramp steps: 1.0, 1.5 and 2.0.
  ramp.blockSize = 1;
  ramp.parameters = {{0, 1.0, 2.0}};
  // Ramp values are checked as they are set: 1.0 passes, 1.5 in the middle block is refused.
  EXPECT_EQ(FailureOf(refusing, ramp, {0, 0, 0}),
            "the engine refused value 1.5 for parameter \"Gain\"");
  // With no samples there are no blocks, yet the start values are still set and checked.
  RenderSettings fixed;
  fixed.parameters = {{0, 1.9, 1.9}};
  EXPECT_EQ(FailureOf(refusing, fixed, {}), "the engine refused value 1.9 for parameter \"Gain\"");

  Throwing throwing;
  // A foreign exception has to come out as a RenderError that keeps its text.
  EXPECT_EQ(FailureOf(throwing, RenderSettings{}, {1.0}), "the engine failed: boom");

  Unloadable unloadable;
  RenderSettings preset;
  preset.preset = 1;
  EXPECT_EQ(FailureOf(unloadable, preset, {1.0}), "the engine could not load preset \"Comb 1/2\"");
}

}  // namespace
}  // namespace VelmoraRender

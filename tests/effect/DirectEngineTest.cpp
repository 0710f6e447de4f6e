// The render program's default engine: the effect through its plug-in base.
#include "tests/effect/VelmoraTestSupport.h"
#include "tools/render/DirectEngine.h"

#include "effect/VelmoraConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace VelmoraRender {
namespace {

using namespace VelmoraConstants;

// Feeds the input in consecutive blocks, the last one shorter when the length does not divide: 100
// samples in blocks of 64 go as 64 and 36. The output starts at -99 so that samples the engine
// never writes show up in a comparison. blockSize must be positive, or the loop would not advance.
std::vector<double> RunEngine(DirectEngine& engine, const std::vector<double>& in, int blockSize) {
  std::vector<double> out(in.size(), -99.0);
  for (size_t start = 0; start < in.size(); start += static_cast<size_t>(blockSize)) {
    const int frames =
        static_cast<int>(std::min<size_t>(static_cast<size_t>(blockSize), in.size() - start));
    engine.Process(in.data() + start, out.data() + start, frames);
  }
  return out;
}

TEST(DirectEngine, DescribesTheEffect) {
  DirectEngine engine;
  ASSERT_EQ(engine.PresetCount(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(engine.PresetName(i), kPresets[i].name);
  ASSERT_EQ(engine.ParameterCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(engine.ParameterName(i), kParameters[i].name);
    EXPECT_EQ(engine.ParameterMinimum(i), kParameters[i].minimum);
    EXPECT_EQ(engine.ParameterMaximum(i), kParameters[i].maximum);
  }
  // The indexes just below and just above the valid range 0 to 3: names come back empty and a
  // preset load is refused, without an exception.
  for (int bad : {-1, 4}) {
    EXPECT_EQ(engine.PresetName(bad), "");
    EXPECT_EQ(engine.ParameterName(bad), "");
    EXPECT_FALSE(engine.LoadPreset(bad));
  }
}

TEST(DirectEngine, PrepareRefusesRatesAndBlocksItCannotRun) {
  struct Row {
    double rate;
    int block;
  } rows[] = {
      {0.0, 512},
      {0.5, 512},
      {-44100.0, 512},
      {std::nan(""), 512},
      {std::numeric_limits<double>::infinity(), 512},
      {3e9, 512},
      {44100.0, 0},
      {44100.0, -1},
  };
  // A new engine for each row, so no earlier Prepare can influence the result. The last two rows
  // pair a usable rate with a bad block size, which makes the block alone the reason for refusal.
  for (const Row& r : rows) {
    DirectEngine engine;
    EXPECT_FALSE(engine.Prepare(r.rate, r.block, true)) << r.rate << " Hz, block " << r.block;
    std::vector<double> in(4, 0.0), out(4);
    EXPECT_THROW(engine.Process(in.data(), out.data(), 4), std::logic_error);  // still not prepared
  }
}

// Like a host, the engine starts with preset 0 current: an FIR comb of 44 samples.
TEST(DirectEngine, StartsWithTheFirstPreset) {
  DirectEngine engine;
  ASSERT_TRUE(engine.Prepare(44100.0, 64, true));
  // The preset's delay of 1 ms is 44.1 samples at 44100 Hz, which becomes 44. The impulse
  // therefore appears at once and again at half height 44 samples later, with nothing after it
  // because there is no feedback.
  std::vector<double> expected(100, 0.0);
  expected[0] = 1.0;
  expected[44] = 0.5;
  EXPECT_EQ(RunEngine(engine, Impulse(100), 64), expected);
}

TEST(DirectEngine, SetParameterRefusesWhatIsOutOfRange) {
  DirectEngine engine;
  ASSERT_TRUE(engine.Prepare(48000.0, 64, true));
  ASSERT_TRUE(engine.LoadPreset(0));
  struct Row {
    int index;
    double value;
  } refused[] = {{kDelay, 0.0},          {kDelay, 1000.5}, {kFeedback, 95.0},
                 {kBlend, std::nan("")}, {-1, 1.0},        {4, 1.0}};
  for (const Row& r : refused)
    EXPECT_FALSE(engine.SetParameter(r.index, r.value)) << r.index << " " << r.value;
  // A refused value must change neither the parameter nor the filter behind it: the delay is still
  // preset 0's 1 ms, 48 samples at 48000 Hz.
  EXPECT_EQ(engine.Effect().GetParameter(kDelay)->GetValue(), 1.0);
  EXPECT_EQ(engine.Effect().DelayFilter().GetDelay(), 48);
  EXPECT_EQ(engine.Effect().DelayFilter().GetFeedback(), 0.0);

  // Accepted values reach the filter at once, with no block processed in between: 10 ms becomes
  // 480 samples and -90 percent becomes a factor of -0.9.
  EXPECT_TRUE(engine.SetParameter(kDelay, 10.0));
  EXPECT_TRUE(engine.SetParameter(kFeedback, -90.0));
  EXPECT_EQ(engine.Effect().DelayFilter().GetDelay(), 480);
  EXPECT_EQ(engine.Effect().DelayFilter().GetFeedback(), -0.9);
}

// 64 bits: exactly the effect's own ProcessBlock, whatever the engine's block size; the engine
// hands blocks longer than it was prepared for over in pieces.
TEST(DirectEngine, DoublePrecisionEqualsTheEffect) {
  const std::vector<double> in = Noise(20000, 6);
  Velmora effect;
  ASSERT_TRUE(effect.LoadPreset(2));
  const std::vector<double> expected = Render(effect, in, {512});
  // With a maximum of 256, a block of 512 takes two pieces and one of 1000 takes four, the last of
  // 232 samples. Single-sample blocks test that the delay line carries over from call to call.
  for (int block : {512, 1, 1000}) {
    DirectEngine engine;
    ASSERT_TRUE(engine.Prepare(44100.0, 256, true));
    ASSERT_TRUE(engine.LoadPreset(2));
    EXPECT_EQ(RunEngine(engine, in, block), expected) << "blocks of " << block;
  }
}

// 32 bits: the input reaches the effect rounded to float and the output leaves rounded to float.
TEST(DirectEngine, SinglePrecisionRoundsThroughFloat) {
  // The expected output is built from the double-precision effect by rounding its input and its
  // output to float, while the processing between them stays in double.
  const std::vector<double> in = Noise(5000, 7);
  std::vector<double> rounded(in.size());
  for (size_t i = 0; i < in.size(); ++i)
    rounded[i] = static_cast<float>(in[i]);
  Velmora effect;
  ASSERT_TRUE(effect.LoadPreset(1));
  std::vector<double> expected = Render(effect, rounded, {128});
  for (double& y : expected)
    y = static_cast<float>(y);

  // A maximum beyond the channels' scratch length goes through in pieces of that length.
  std::vector<double> out;
  for (int maximum : {128, 10000}) {
    DirectEngine engine;
    ASSERT_TRUE(engine.Prepare(44100.0, maximum, false));
    ASSERT_TRUE(engine.LoadPreset(1));
    // Blocks of 100 stay below the maximum of 128; with the larger maximum the whole input of 5000
    // samples goes in one call.
    out = RunEngine(engine, in, maximum == 128 ? 100 : 5000);
    EXPECT_EQ(out, expected) << "maximum " << maximum;
  }
  Velmora full;
  ASSERT_TRUE(full.LoadPreset(1));
  // Here out still holds the result of the last pass. Without this check, an engine that ignored
  // the precision flag could go unnoticed if rounding made no difference to this input.
  EXPECT_NE(out, Render(full, in, {128}));  // not the 64-bit result
}

TEST(DirectEngine, PrepareStartsFromSilence) {
  DirectEngine engine;
  ASSERT_TRUE(engine.Prepare(44100.0, 64, true));
  ASSERT_TRUE(engine.LoadPreset(1));  // IIR comb: a long echo
  RunEngine(engine, Impulse(64), 64);
  // The second Prepare must clear the echo the impulse left in the delay line, even though it also
  // switches from 64 to 32 bits. Any remainder would show as a nonzero sample in the silent run
  // below.
  ASSERT_TRUE(engine.Prepare(44100.0, 64, false));
  EXPECT_EQ(RunEngine(engine, std::vector<double>(2000, 0.0), 64), std::vector<double>(2000, 0.0));
}

}  // namespace
}  // namespace VelmoraRender

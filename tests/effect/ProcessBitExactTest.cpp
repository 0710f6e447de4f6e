// The whole block path through IAudioProcessor::process against the delay line computed the plain
// way (the reference line, run without flushing subnormals), driven with the same conversions: single-precision samples widened to
// double, the line in double, the result narrowed to single precision; bypassed blocks copy the
// input; blocks longer than the announced maximum go in pieces of the maximum (or of the scratch
// length, when the maximum is longer). The reference takes
// the settings the effect chose for each block, so the test pins how the block travels, not how
// parameters map. In stereo each channel must equal the mono path fed that channel: one
// reference line per channel, both with the settings of the effect's first line.
#include "dsp/InPointerFilter.h"
#include "dsp/OutPointerFilter.h"
#include "effect/Velmora.h"
#include "effect/VelmoraConstants.h"
#include "platform/vst3sdk/IPtr.h"
#include "testing/DelayChain.h"
#include "testing/ReferenceDelayLine.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/ParameterChanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace vst;

constexpr ParamID kBypassId = 0x62706173;
constexpr ParamID kPresetId = 0x70727374;

// The reference line behind a source and a sink, as the effect's chain was built.
class ReferencePath {
public:
  void Clear() { chain.line.FullSetup(); }

  void Settle(const Quorl::UniversalFixedDelayLineFilter& settings) {
    chain.line.SetDelay(settings.GetDelay());
    chain.line.SetBlend(settings.GetBlend());
    chain.line.SetFeedforward(settings.GetFeedforward());
    chain.line.SetFeedback(settings.GetFeedback());
  }

  void Piece(const double* in, double* out, int frames) { chain.Block(in, out, frames); }

private:
  DelayChain<QuorlTest::ReferenceDelayLine> chain{VelmoraConstants::kDelayLineLength};
};

// Results in the normal range match bit for bit. The plug-in flushes subnormal results to zero,
// so no output is subnormal, and below the normal range:
// - single precision: a subnormal (or zero) reference value comes out as a zero of either sign
//   (a flushed operand keeps its sign);
// - double precision: a result so near the subnormal range that a flushed operand could have
//   reached it (below 2^-1000) may differ from the reference by the few smallest normal values
//   the flushed ones add up to (feedback below 1 keeps the sum small).
template <class Sample>
bool Matches(Sample got, Sample expected) {
  if (std::fpclassify(got) == FP_SUBNORMAL)
    return false;
  if (sizeof(Sample) == sizeof(float) && std::fabs(expected) < 0x1p-126)
    return got == 0;
  if (sizeof(Sample) == sizeof(double) && std::fabs(expected) < 0x1p-1000)
    return std::fabs(static_cast<double>(got) - expected) <= 16 * 0x1p-1022;
  return std::memcmp(&got, &expected, sizeof got) == 0;
}

// One host session at one precision and channel count: random set-ups, blocks, parameter changes
// and layouts.
template <class Sample>
void RunSession(unsigned seed, int channels) {
  std::mt19937 random(seed);
  const auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  const auto chance = [&](double p) {
    return uniform(0.0, 1.0) < p;
  };

  auto* effect = new Velmora;
  auto component = IPtr<IComponent>::adopt(static_cast<IComponent*>(effect));
  auto processor = queryPtr<IAudioProcessor>(component.get());
  auto host = IPtr<host::HostApplication>::adopt(new host::HostApplication);
  ASSERT_EQ(component->initialize(host->asUnknown()), kResultOk);
  component->activateBus(kAudio, kInput, 0, true);
  component->activateBus(kAudio, kOutput, 0, true);
  SpeakerArrangement arrangement = channels == 2 ? SpeakerArr::kStereo : SpeakerArr::kMono;
  ASSERT_EQ(processor->setBusArrangements(&arrangement, 1, &arrangement, 1), kResultTrue);

  std::vector<ReferencePath> reference(static_cast<size_t>(channels));
  const int32 precision = sizeof(Sample) == sizeof(double) ? kSample64 : kSample32;
  // Rates below 10 kHz let the shortest "Delay" round to 0 samples.
  const double rates[] = {4000.0, 44100.0, 48000.0, 96000.0};
  // Maxima beyond the scratch length are processed in pieces of that length.
  const int32 maxima[] = {1, 3, 32, 100, 512, 1024, 4096, 10000};
  int32 maxBlock = 0;
  const auto setUp = [&] {
    maxBlock = maxima[random() % std::size(maxima)];
    ProcessSetup setup{kRealtime, precision, maxBlock, rates[random() % std::size(rates)]};
    ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
    for (ReferencePath& line : reference)
      line.Clear();
  };
  setUp();

  auto changes = IPtr<host::ParameterChanges>::adopt(new host::ParameterChanges);
  std::vector<std::vector<Sample>> in(static_cast<size_t>(channels)), out(in.size());
  std::vector<Sample> expected;
  std::vector<double> wide, result;
  for (int block = 0; block < 80; ++block) {
    if (chance(0.04))
      setUp();
    changes->clear();
    for (ParamID id = 0; id < 4; ++id) {
      if (!chance(0.3))
        continue;
      // The ends, the shortest delays and anything between.
      const double value = chance(0.2)   ? (chance(0.5) ? 0.0 : 1.0)
                           : chance(0.2) ? uniform(0.0, 0.02)
                                         : uniform(0.0, 1.0);
      changes->addChange(id, 0, value);
    }
    if (chance(0.1))
      changes->addChange(kBypassId, 0, chance(0.5) ? 1.0 : 0.0);
    if (chance(0.03))
      changes->addChange(kPresetId, 0, uniform(0.0, 1.0));

    const int32 frames = chance(0.05) ? 0 : 1 + static_cast<int32>(random() % (2 * maxBlock));
    // Silence lets echoes decay; tiny and huge blocks stay far from the ends of the range.
    const double scale = chance(0.2)    ? 0.0
                         : chance(0.15) ? (precision == kSample64 ? 1e-280 : 1e-30)
                         : chance(0.15) ? (precision == kSample64 ? 1e280 : 1e30)
                                        : 1.0;
    // Now and then a block whose input bus has no array: it reads silence, through the channels
    // rather than straight between the host's arrays.
    const bool noInput = chance(0.05);
    const bool inPlace = !noInput && chance(0.5);
    Sample* ins[2] = {};
    Sample* outs[2] = {};
    for (int c = 0; c < channels; ++c) {
      std::vector<Sample>& x = in[static_cast<size_t>(c)];
      std::vector<Sample>& y = out[static_cast<size_t>(c)];
      x.resize(static_cast<size_t>(frames));
      // The right channel now and then silent while the left is not, or louder or quieter.
      const double level = c == 1 && chance(0.2) ? 0.0 : c == 1 && chance(0.2) ? 1e-3 : scale;
      for (Sample& v : x)
        v = static_cast<Sample>(level * (chance(0.5) ? 1.0 : -1.0) * uniform(1.0, 2.0));
      if (noInput)
        std::fill(x.begin(), x.end(), Sample(0));
      y.assign(x.size(), Sample(-7));
      if (inPlace)
        y = x;
      ins[c] = inPlace ? y.data() : x.data();
      outs[c] = y.data();
    }
    AudioBusBuffers inBus{}, outBus{};
    inBus.numChannels = outBus.numChannels = channels;
    if constexpr (sizeof(Sample) == sizeof(double)) {
      inBus.channelBuffers64 = noInput ? nullptr : ins;
      outBus.channelBuffers64 = outs;
    } else {
      inBus.channelBuffers32 = noInput ? nullptr : ins;
      outBus.channelBuffers32 = outs;
    }
    ProcessData data{};
    data.symbolicSampleSize = precision;
    data.numSamples = frames;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges = changes.get();
    ASSERT_EQ(processor->process(data), kResultOk);

    // The settings do not change within a block: they are the ones the block ran with.
    const bool bypassed = effect->IsBypassed();
    const int32 piece = std::min(maxBlock, IEffectBase::kMaxScratchFrames);
    for (int c = 0; c < channels; ++c) {
      const std::vector<Sample>& x = in[static_cast<size_t>(c)];
      const std::vector<Sample>& y = out[static_cast<size_t>(c)];
      ReferencePath& line = reference[static_cast<size_t>(c)];
      wide.assign(x.begin(), x.end());
      result = wide;
      if (!bypassed) {
        line.Settle(effect->DelayFilter());
        for (int32 start = 0; start < frames; start += piece) {
          const int32 n = std::min(piece, frames - start);
          line.Piece(wide.data() + start, result.data() + start, n);
        }
      }
      expected.assign(result.begin(), result.end());
      for (int32 i = 0; i < frames; ++i) {
        ASSERT_TRUE(Matches(y[static_cast<size_t>(i)], expected[static_cast<size_t>(i)]))
            << "seed " << seed << " channel " << c << " of " << channels << " block " << block
            << " frame " << i << " of " << frames << (inPlace ? " in place" : "")
            << (noInput ? " without input" : "") << (bypassed ? " bypassed" : "") << ": got "
            << y[static_cast<size_t>(i)] << ", expected " << expected[static_cast<size_t>(i)];
      }
    }
  }
  component->terminate();
}

TEST(ProcessBitExact, SinglePrecisionMatchesTheReferenceLine) {
  for (unsigned seed = 1; seed <= 24; ++seed)
    RunSession<float>(seed, 1);
}

TEST(ProcessBitExact, DoublePrecisionMatchesTheReferenceLine) {
  for (unsigned seed = 101; seed <= 124; ++seed)
    RunSession<double>(seed, 1);
}

TEST(ProcessBitExact, EachStereoChannelMatchesTheMonoPathFedThatChannel) {
  for (unsigned seed = 201; seed <= 216; ++seed) {
    RunSession<float>(seed, 2);
    RunSession<double>(seed + 100, 2);
  }
}

}  // namespace

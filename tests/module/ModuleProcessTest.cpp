// Audio through the processor at both precisions, parameter queues, and the blocks a host
// should not send but may.
#include "testing/Noise.h"
#include "tests/module/ModuleHost.h"

#include <cmath>
#include <limits>
#include <random>

namespace moduletest {
namespace {

constexpr int32 kPrecisions[] = {kSample32, kSample64};
const char* Name(int32 precision) {
  return precision == kSample64 ? "64-bit" : "32-bit";
}

// The samples that are not 0, as (index, value).
std::vector<std::pair<size_t, double>> NonZero(const std::vector<double>& signal) {
  std::vector<std::pair<size_t, double>> found;
  for (size_t i = 0; i < signal.size(); ++i)
    if (signal[i] != 0.0)
      found.emplace_back(i, signal[i]);
  return found;
}

using Taps = std::vector<std::pair<size_t, double>>;

TEST_F(ModuleTest, AnImpulseThroughTheDefaultPreset) {
  for (int32 precision : kPrecisions) {
    SCOPED_TRACE(Name(precision));
    Plugin p = CreateReady(precision);
    // 1 ms at 44100 Hz is 44 samples; blend 100 %, feedforward 50 %.
    EXPECT_EQ(NonZero(Render(*p.processor, Impulse(300), precision, 128)),
              (Taps{{0, 1.0}, {44, 0.5}}));
  }
}

// The delay is a time at every rate: 1 ms of the default preset, and "Delay" as a host sets it
// (its normalised value for the plain one), which must not lose a sample on the way.
TEST_F(ModuleTest, TheDelayFollowsTheSampleRate) {
  const struct {
    double rate;
    double milliseconds;  // 0: the default
    size_t echo;
  } rows[] = {
      {48000, 0, 48}, {96000, 0, 96}, {44100, 60, 2646}, {48000, 10, 480}, {96000, 10, 960}};
  for (int32 precision : kPrecisions) {
    for (const auto& r : rows) {
      SCOPED_TRACE(std::string(Name(precision)) + " " + std::to_string(r.milliseconds) + " ms at " +
                   std::to_string(r.rate));
      Plugin p = CreateReady(precision, r.rate);
      auto changes =
          r.milliseconds > 0
              ? Changes({{kDelay, p.controller->plainParamToNormalized(kDelay, r.milliseconds)}})
              : Changes({});
      EXPECT_EQ(NonZero(Render(*p.processor, Impulse(3000), precision, 512, changes.get())),
                (Taps{{0, 1.0}, {r.echo, 0.5}}));
      EXPECT_EQ(p.processor->getTailSamples(), r.echo);
    }
  }
}

// The tail of the settings and rate of the moment, asked again after each change.
TEST_F(ModuleTest, TheTailFollowsTheSettings) {
  Plugin p = CreateReady(kSample64, 48000.0);
  EXPECT_EQ(p.processor->getTailSamples(), 48u);
  // Feedback 90 %: echo m is 1.4 * 0.9^(m - 1); the last one at or above -120 dB is the 135th.
  auto changes = Changes({{kPresetId, 0.25}, {kFeedback, 1.0}});
  ASSERT_EQ(Flush(*p.processor, changes.get()), kResultOk);
  EXPECT_EQ(p.processor->getTailSamples(), 135u * 48u);
  ProcessSetup setup{kRealtime, kSample64, 512, 96000.0};
  ASSERT_EQ(p.processor->setupProcessing(setup), kResultOk);
  EXPECT_EQ(p.processor->getTailSamples(), 135u * 96u);
  auto plain = Changes({{kPresetId, 1.0}});  // "Delay": the input unchanged, one delay long
  ASSERT_EQ(Flush(*p.processor, plain.get()), kResultOk);
  EXPECT_EQ(p.processor->getTailSamples(), 96u);
}

// A host's value outside [0, 1] is clamped before it reaches a parameter, on both paths
// (queues, setParamNormalized); NaN and +-Inf are ignored. The saved state stays in range.
TEST_F(ModuleTest, HostValuesAreClampedIntoTheRange) {
  const double inf = std::numeric_limits<double>::infinity();
  const double minimum[] = {0.1, 0.0, -100.0, -90.0}, maximum[] = {1000.0, 100.0, 100.0, 90.0};
  for (bool queued : {true, false}) {
    for (ParamID id = 0; id < kParameters; ++id) {
      for (double v : {-1.0, -1e300, 2.0, 1e300, std::nan(""), inf, -inf}) {
        SCOPED_TRACE(std::string(queued ? "queue" : "setParamNormalized") + ", id " +
                     std::to_string(id) + " at " + std::to_string(v));
        Plugin p = CreateReady();
        const std::vector<uint8> before = GetState(*p.controller);
        if (queued) {
          auto changes = Changes({{id, v}});
          ASSERT_EQ(Flush(*p.processor, changes.get()), kResultOk);
        } else {
          EXPECT_EQ(p.controller->setParamNormalized(id, v),
                    std::isfinite(v) ? kResultOk : kInvalidArgument);
        }
        const double value = StateValue(GetState(*p.controller), static_cast<int>(id));
        if (!std::isfinite(v))
          EXPECT_EQ(GetState(*p.controller), before);
        else
          EXPECT_EQ(value, v < 0 ? minimum[id] : maximum[id]);
      }
    }
  }
  // "Bypass": -1 is off, 2 on, and a non-finite value switches nothing.
  for (bool queued : {true, false}) {
    for (const auto& [v, expected] : {std::pair<double, double>{2.0, 1.0},
                                      {-1.0, 0.0},
                                      {inf, 0.0},
                                      {-inf, 0.0},
                                      {std::nan(""), 0.0}}) {
      SCOPED_TRACE(std::string(queued ? "queue" : "setParamNormalized") + ", bypass at " +
                   std::to_string(v));
      Plugin p = CreateReady();
      if (queued) {
        auto changes = Changes({{kBypassId, v}});
        ASSERT_EQ(Flush(*p.processor, changes.get()), kResultOk);
        EXPECT_EQ(StateBypass(GetState(*p.controller)), expected);
      } else {
        p.controller->setParamNormalized(kBypassId, v);
      }
      EXPECT_EQ(p.controller->getParamNormalized(kBypassId), expected);
    }
  }
}

TEST_F(ModuleTest, BypassQueueAboveOneHalf) {
  const std::pair<double, Taps> cases[] = {{0.6, {{0, 1.0}}}, {0.5, {{0, 1.0}, {44, 0.5}}}};
  for (int32 precision : kPrecisions) {
    for (const auto& [value, taps] : cases) {
      SCOPED_TRACE(std::string(Name(precision)) + " bypass " + std::to_string(value));
      Plugin p = CreateReady(precision);
      auto changes = Changes({{kBypassId, value}});
      EXPECT_EQ(NonZero(Render(*p.processor, Impulse(100), precision, 100, changes.get())), taps);
      EXPECT_EQ(p.controller->getParamNormalized(kBypassId), value > 0.5 ? 1.0 : 0.0);
    }
  }
}

// A preset queue selects min(n - 1, floor(v * n)): every program both as k / (n - 1) and as the
// middle of its share; values outside [0, 1] are clamped, non-finite ones ignored.
TEST_F(ModuleTest, PresetQueueSelectsEveryPreset) {
  const double inf = std::numeric_limits<double>::infinity();
  const double presets[4][4] = {{1.0, 100.0, 50.0, 0.0},
                                {1.0, 100.0, 50.0, 10.0},
                                {1.0, 10.0, 100.0, -10.0},
                                {1.0, 100.0, 0.0, 0.0}};
  const struct {
    double value;
    int preset;  // -1: unchanged
  } rows[] = {
      {0.0, 0},   {1.0 / 3.0, 1}, {2.0 / 3.0, 2}, {1.0, 3},           {0.125, 0},
      {0.375, 1}, {0.625, 2},     {0.875, 3},     {0.5, 2},           {-1.0, 0},
      {2.0, 3},   {-inf, -1},     {inf, -1},      {std::nan(""), -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.value);
    Plugin p = CreateReady();
    auto other = Changes({{kPresetId, r.preset == 1 ? 0.0 : 0.25}});  // from another preset
    ASSERT_EQ(Flush(*p.processor, other.get()), kResultOk);
    const std::vector<uint8> before = GetState(*p.controller);
    auto changes = Changes({{kPresetId, r.value}});
    ASSERT_EQ(Flush(*p.processor, changes.get()), kResultOk);
    const std::vector<uint8> state = GetState(*p.controller);
    if (r.preset < 0) {
      EXPECT_EQ(state, before);
      continue;
    }
    for (int i = 0; i < kParameters; ++i)
      EXPECT_EQ(StateValue(state, i), presets[r.preset][i]) << i;
    EXPECT_EQ(p.controller->getParamNormalized(kPresetId), r.preset / 3.0);
  }
}

TEST_F(ModuleTest, OnlyTheLastPointOfAQueueAndOnlyKnownIds) {
  for (int32 precision : kPrecisions) {
    SCOPED_TRACE(Name(precision));
    Plugin p = CreateReady(precision);
    const std::vector<uint8> initial = GetState(*p.controller);
    auto unknown =
        Changes({{7, 0.9}, {4, 0.9}, {0x7FFFFFFF, 0.9}, {kNoParamId, 0.9}, {0x62706174, 1.0}});
    ASSERT_EQ(Flush(*p.processor, unknown.get()), kResultOk);
    EXPECT_EQ(GetState(*p.controller), initial);

    // Three points for "Delay": 10 ms, 20 ms, then 2.3 ms, which is 101 samples at 44100 Hz.
    const double last = p.controller->plainParamToNormalized(kDelay, 2.3);
    auto changes = IPtr<host::ParameterChanges>::adopt(new host::ParameterChanges);
    changes->addChange(kDelay, 0, p.controller->plainParamToNormalized(kDelay, 10.0));
    changes->addChange(kDelay, 10, p.controller->plainParamToNormalized(kDelay, 20.0));
    changes->addChange(kDelay, 20, last);
    EXPECT_EQ(NonZero(Render(*p.processor, Impulse(1000), precision, 1000, changes.get())),
              (Taps{{0, 1.0}, {101, 0.5}}));
    EXPECT_NEAR(p.controller->getParamNormalized(kDelay), last, 1e-12);
  }
}

TEST_F(ModuleTest, ABlockLongerThanTheMaximumIsProcessedInPieces) {
  const std::vector<double> input = Noise(1000, 7);
  for (int32 precision : kPrecisions) {
    SCOPED_TRACE(Name(precision));
    Plugin whole = CreateReady(precision, 44100.0, 64);
    Plugin pieces = CreateReady(precision, 44100.0, 64);
    auto first = Changes(
        {{kPresetId, 0.25}, {kFeedback, 0.9}});  // IIR comb: the blocks depend on each other
    auto same = Changes({{kPresetId, 0.25}, {kFeedback, 0.9}});
    const std::vector<double> long_ = Render(*whole.processor, input, precision, 1000, first.get());
    const std::vector<double> short_ = Render(*pieces.processor, input, precision, 50, same.get());
    EXPECT_EQ(long_, short_);
    EXPECT_NE(long_, input);
  }
}

TEST_F(ModuleTest, BlocksWithoutAudioFlushTheParameters) {
  Plugin p = CreateReady();
  std::vector<double> out(64, 9.0);
  double* outs[] = {out.data()};
  double* nulls[] = {nullptr};
  struct Case {
    const char* what;
    int32 frames;
    int32 buses;
    int32 channels;
    double** arrays;
  };
  const Case cases[] = {
      {"no frames", 0, 1, 1, outs},
      {"negative frames", -5, 1, 1, outs},
      {"no buses", 64, 0, 1, outs},
      {"buses without channels", 64, 1, 0, outs},
      {"no channel arrays", 64, 1, 1, nullptr},
      {"null channel", 64, 1, 1, nulls},
  };
  double bypass = 1.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioBusBuffers in{};
    in.numChannels = c.channels;
    in.channelBuffers64 = c.arrays;
    AudioBusBuffers outBus = in;
    ProcessData data{};
    data.symbolicSampleSize = kSample64;
    data.numSamples = c.frames;
    data.numInputs = data.numOutputs = c.buses;
    data.inputs = c.buses ? &in : nullptr;
    data.outputs = c.buses ? &outBus : nullptr;
    auto changes = Changes({{kBypassId, bypass}});
    data.inputParameterChanges = changes.get();
    ASSERT_EQ(p.processor->process(data), kResultOk);
    EXPECT_EQ(p.controller->getParamNormalized(kBypassId), bypass);
    bypass = 1.0 - bypass;
  }
  // No block here had anything to render into the array it carried on both sides.
  EXPECT_EQ(out, std::vector<double>(64, 9.0));
}

TEST_F(ModuleTest, ArraysOfAnEarlierBlockAreNeverTouchedAgain) {
  {
    Plugin p = CreateReady(kSample64);
    std::vector<double> firstIn = Impulse(16), firstOut(16, 0.0);
    ASSERT_EQ(ProcessMono<double>(*p.processor, firstIn.data(), firstOut.data(), 16), kResultOk);
    std::fill(firstIn.begin(), firstIn.end(), 7.0);  // would show if it were read again
    std::fill(firstOut.begin(), firstOut.end(), -3.0);

    // A block with an output only: the inputs read silence, the line keeps its impulse.
    std::vector<double> out(64, 9.0);
    ASSERT_EQ(ProcessMono<double>(*p.processor, nullptr, out.data(), 64), kResultOk);
    EXPECT_EQ(NonZero(out), (Taps{{28, 0.5}}));
    // A block with an input only.
    std::vector<double> in(64, 0.25);
    ASSERT_EQ(ProcessMono<double>(*p.processor, in.data(), nullptr, 64), kResultOk);
    EXPECT_EQ(firstOut, std::vector<double>(16, -3.0));
    EXPECT_EQ(NonZero(out), (Taps{{28, 0.5}}));
  }
}

TEST_F(ModuleTest, BusCountsPastThePluginsBusesAreNotRead) {
  // The host claims more buses than it hands over; only the plug-in's own one of each is read
  // (under the address sanitizer a read past the records fails the test).
  Plugin p = CreateReady();
  std::vector<double> in = Impulse(64), out(64, 9.0);
  double* ins[] = {in.data()};
  double* outs[] = {out.data()};
  AudioBusBuffers inBus{};
  inBus.numChannels = 1;
  inBus.channelBuffers64 = ins;
  AudioBusBuffers outBus = inBus;
  outBus.channelBuffers64 = outs;
  ProcessData data{};
  data.symbolicSampleSize = kSample64;
  data.numSamples = 64;
  data.numInputs = data.numOutputs = 1000;
  data.inputs = &inBus;
  data.outputs = &outBus;
  ASSERT_EQ(p.processor->process(data), kResultOk);
  EXPECT_EQ(NonZero(out), (Taps{{0, 1.0}, {44, 0.5}}));
  // Also when the buses handed over carry no channels, so that nothing stops the search early.
  inBus.numChannels = outBus.numChannels = 0;
  ASSERT_EQ(p.processor->process(data), kResultOk);
}

TEST_F(ModuleTest, AnOutputBusTheHostDidNotActivateGetsNothing) {
  for (int32 precision : kPrecisions) {
    SCOPED_TRACE(Name(precision));
    Plugin p = CreateReady(precision);
    ASSERT_EQ(p.component->activateBus(kAudio, kOutput, 0, 0), kResultOk);
    std::vector<double> in = Impulse(64);
    if (precision == kSample64) {
      std::vector<double> out(64, 9.0);
      ASSERT_EQ(ProcessMono<double>(*p.processor, in.data(), out.data(), 64), kResultOk);
      EXPECT_EQ(out, std::vector<double>(64, 9.0));
    } else {
      std::vector<float> in32(in.begin(), in.end()), out(64, 9.0f);
      ASSERT_EQ(ProcessMono<float>(*p.processor, in32.data(), out.data(), 64), kResultOk);
      EXPECT_EQ(out, std::vector<float>(64, 9.0f));
    }
  }
}

// The arrays are written as the block's own precision has them: silence, whatever the input.
TEST_F(ModuleTest, ABlockInAnotherPrecisionThanSetUpIsNotReadAndGetsSilence) {
  Plugin p = CreateReady(kSample32);
  std::vector<double> in = Impulse(64), out(64, 9.0);
  auto changes = Changes({{kBypassId, 1.0}});
  ASSERT_EQ(ProcessMono<double>(*p.processor, in.data(), out.data(), 64, changes.get()), kResultOk);
  EXPECT_EQ(out, std::vector<double>(64, 0.0));
  EXPECT_EQ(p.controller->getParamNormalized(kBypassId), 1.0);  // the parameters still apply
}

TEST_F(ModuleTest, HostileQueueValuesAreContained) {
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {std::nan(""), inf, -inf, -1.0, 2.0, 1e300, -1e-300};
  const ParamID ids[] = {kDelay, kBlend, kFeedforward, kFeedback, kBypassId, kPresetId};
  for (int32 precision : kPrecisions) {
    Plugin p = CreateReady(precision);
    for (double value : values) {
      for (ParamID id : ids) {
        SCOPED_TRACE(std::string(Name(precision)) + " id " + std::to_string(id) + " value " +
                     std::to_string(value));
        auto changes = Changes({{id, value}});
        const std::vector<double> out =
            Render(*p.processor, Impulse(64), precision, 64, changes.get());
        for (double x : out)
          ASSERT_TRUE(std::isfinite(x));
        // Values stay finite and never pass the maximum (below the minimum is the parameters'
        // own policy for positions under 0, which the effect limits where it matters).
        const std::vector<uint8> state = GetState(*p.controller);
        for (int i = 0; i < kParameters; ++i) {
          const double v = StateValue(state, i);
          EXPECT_TRUE(std::isfinite(v)) << i;
          EXPECT_LE(v, p.controller->normalizedParamToPlain(static_cast<ParamID>(i), 1.0)) << i;
        }
      }
    }
  }
}

TEST_F(ModuleTest, HighSampleRatesWithTheLongestDelay) {
  // 1000 ms is 192000 or 384000 samples; the line holds delays up to 191999.
  for (double rate : {192000.0, 384000.0}) {
    SCOPED_TRACE(rate);
    Plugin p = CreateReady(kSample64, rate, 4096);
    auto longest = Changes({{kDelay, 1.0}});
    const std::vector<double> out =
        Render(*p.processor, Impulse(200000), kSample64, 4096, longest.get());
    EXPECT_EQ(NonZero(out), (Taps{{0, 1.0}, {191999, 0.5}}));
  }
}

}  // namespace
}  // namespace moduletest

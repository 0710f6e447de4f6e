// The effect on the plug-in base alone: identity, parameters and presets, the mapping onto the
// delay filter with its defensive limits, rates, processing and state.
#include "tests/effect/VelmoraTestSupport.h"

#include "dsp/InPointerFilter.h"
#include "dsp/OutPointerFilter.h"
#include "dsp/UniversalFixedDelayLineFilter.h"
#include "effect/Velmora.h"
#include "effect/VelmoraConstants.h"
#include "framework/IProcessingLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

namespace {

using namespace VelmoraConstants;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Settings {
  int64_t delay;
  double blend, feedforward, feedback;
};

Settings SettingsOf(const Velmora& effect) {
  const auto& f = effect.DelayFilter();
  return {f.GetDelay(), f.GetBlend(), f.GetFeedforward(), f.GetFeedback()};
}

void ExpectSettings(const Velmora& effect, const Settings& expected, const std::string& context) {
  const Settings s = SettingsOf(effect);
  EXPECT_EQ(s.delay, expected.delay) << context;
  EXPECT_EQ(s.blend, expected.blend) << context;
  EXPECT_EQ(s.feedforward, expected.feedforward) << context;
  EXPECT_EQ(s.feedback, expected.feedback) << context;
}

// The lock is recursive, so only another thread can tell whether it is still held.
bool LockIsFree(const Velmora& effect) {
  bool free = false;
  std::thread([&] {
    free = effect.TryLock();
    if (free)
      effect.Unlock();
  }).join();
  return free;
}

// The identity (name, vendor, IDs, version) is checked where a host reads it: the module's
// factory records (tests/module) and Ardour's scan (tests/host).
TEST(Velmora, ChannelsAndLine) {
  Velmora effect;
  EXPECT_EQ(effect.GetLatencySamples(), 0);
  EXPECT_FALSE(effect.AcceptsMidi());
  EXPECT_FALSE(effect.HasMultiOutputLayout());
  // Mono (the default layout) or stereo; nothing else.
  ASSERT_EQ(effect.ChannelConfigCount(), 2);
  EXPECT_TRUE(effect.LegalIO(1, 1));
  EXPECT_TRUE(effect.LegalIO(2, 2));
  EXPECT_FALSE(effect.LegalIO(1, 2));
  EXPECT_FALSE(effect.LegalIO(2, 1));
  EXPECT_EQ(effect.NumInputChannels(), 2);
  EXPECT_EQ(effect.NumOutputChannels(), 2);
  EXPECT_EQ(effect.GetLayoutChannels(), 1);
  EXPECT_EQ(effect.DelayFilter().GetDelayLineLength(), 192000);
  EXPECT_EQ(effect.SecondLine(), nullptr);
}

TEST(Velmora, ParameterTable) {
  struct Row {
    const char* name;
    double defaultValue, minimum, maximum, step;
    const char* unit;
    double exponent;
    int precision;
  } rows[] = {
      {"Delay", 1.0, 0.1, 1000.0, 0.1, "ms", 2.0, 1},
      {"Blend", 100.0, 0.0, 100.0, 0.01, "%", 1.0, 2},
      {"Feedforward", 50.0, -100.0, 100.0, 0.01, "%", 1.0, 2},
      {"Feedback", 0.0, -90.0, 90.0, 0.01, "%", 1.0, 2},
  };
  Velmora effect;
  ASSERT_EQ(effect.ParameterCount(), 4);
  for (int i = 0; i < 4; ++i) {
    const Row& r = rows[i];
    const IParameter& p = *effect.GetParameter(i);
    EXPECT_EQ(p.GetKind(), KindDouble) << r.name;
    EXPECT_STREQ(p.GetName(), r.name);
    EXPECT_EQ(p.GetValue(), r.defaultValue) << r.name;
    EXPECT_EQ(p.GetDefaultValue(), r.defaultValue) << r.name;
    EXPECT_EQ(p.GetMinimum(), r.minimum) << r.name;
    EXPECT_EQ(p.GetMaximum(), r.maximum) << r.name;
    EXPECT_EQ(p.GetStep(), r.step) << r.name;
    EXPECT_STREQ(p.GetUnitLabel(), r.unit) << r.name;
    EXPECT_STREQ(p.GetGroup(), "") << r.name;
    EXPECT_EQ(p.GetCurveExponent(), r.exponent) << r.name;
    EXPECT_EQ(p.GetDisplayPrecision(), r.precision) << r.name;
  }
  // The exponent 2 of "Delay": half of the travel gives 250.075 ms.
  EXPECT_DOUBLE_EQ(effect.GetParameter(kDelay)->DenormalizeValue(0.5), 250.075);
}

// A fresh effect: rates 44100 everywhere, and the delay filter's own settings, which pass the
// input unchanged until a parameter is applied.
TEST(Velmora, FreshEffectHasDefaultRatesAndPassesInputUnchanged) {
  Velmora effect;
  for (const Quorl::BaseFilter* filter :
       {static_cast<const Quorl::BaseFilter*>(&effect.Source()),
        static_cast<const Quorl::BaseFilter*>(&effect.DelayFilter()),
        static_cast<const Quorl::BaseFilter*>(&effect.Sink())}) {
    EXPECT_EQ(filter->GetInputSamplingRate(), 44100);
    EXPECT_EQ(filter->GetOutputSamplingRate(), 44100);
  }
  ExpectSettings(effect, {0, 0.0, 1.0, 0.0}, "fresh");
  const std::vector<double> in = Noise(1000, 1);
  EXPECT_EQ(Render(effect, in, {64, 17, 300}), in);
}

TEST(Velmora, PresetsSetParametersAndFilter) {
  struct Row {
    const char* name;
    double delay, blend, feedforward, feedback;  // parameter values
    Settings filter;                             // at 44100 Hz
  } rows[] = {
      {"FIR comb filter", 1.0, 100.0, 50.0, 0.0, {44, 1.0, 0.5, 0.0}},
      {"IIR comb filter", 1.0, 100.0, 50.0, 10.0, {44, 1.0, 0.5, 0.1}},
      {"All pass", 1.0, 10.0, 100.0, -10.0, {44, 0.1, 1.0, -0.1}},
      {"Delay", 1.0, 100.0, 0.0, 0.0, {44, 1.0, 0.0, 0.0}},
  };
  Velmora effect;
  ASSERT_EQ(effect.PresetCount(), 4);
  for (int i = 3; i >= 0; --i) {  // backwards, so each row starts from other values
    const Row& r = rows[i];
    EXPECT_STREQ(effect.GetPresetName(i), r.name);
    ASSERT_TRUE(effect.LoadPreset(i)) << r.name;
    EXPECT_EQ(effect.GetCurrentPreset(), i);
    EXPECT_EQ(effect.GetParameter(kDelay)->GetValue(), r.delay) << r.name;
    EXPECT_EQ(effect.GetParameter(kBlend)->GetValue(), r.blend) << r.name;
    EXPECT_EQ(effect.GetParameter(kFeedforward)->GetValue(), r.feedforward) << r.name;
    EXPECT_EQ(effect.GetParameter(kFeedback)->GetValue(), r.feedback) << r.name;
    ExpectSettings(effect, r.filter, r.name);
  }
}

TEST(Velmora, DelayInSamplesAtEachRateIsLimitedToTheLine) {
  struct Row {
    double rate, milliseconds;
    int64_t samples;
  } rows[] = {
      {44100, 1.0, 44},
      {44100, 0.1, 4},
      {44100, 1000.0, 44100},
      {48000, 10.0, 480},
      {8000, 0.1, 0},
      {96000, 0.1, 9},
      {192000, 999.9, 191980},
      // The line holds at most 191999 samples: longer delays are limited, not refused.
      {192000, 1000.0, 191999},
      {384000, 499.9, 191961},
      {384000, 500.0, 191999},
      {384000, 1000.0, 191999},
  };
  for (const Row& r : rows) {
    const std::string context =
        std::to_string(r.milliseconds) + " ms at " + std::to_string(r.rate) + " Hz";
    Velmora effect;
    SetParameter(effect, kDelay, 7.0);  // a different count first, so the row's own is seen
    effect.SetSampleRate(r.rate);
    effect.PrepareToProcess();
    SetParameter(effect, kDelay, r.milliseconds);
    EXPECT_EQ(effect.DelayFilter().GetDelay(), r.samples) << context;
    EXPECT_TRUE(LockIsFree(effect)) << context;
  }
}

TEST(Velmora, GainsArePercentages) {
  struct Row {
    int index;
    double value, gain;
  } rows[] = {
      {kBlend, 100.0, 1.0},         {kBlend, 0.0, 0.0},         {kBlend, 33.33, 33.33 / 100.0},
      {kFeedforward, -100.0, -1.0}, {kFeedforward, 100.0, 1.0}, {kFeedforward, 50.0, 0.5},
      {kFeedback, 90.0, 0.9},       {kFeedback, -90.0, -0.9},   {kFeedback, 10.0, 0.1},
  };
  for (const Row& r : rows) {
    Velmora effect;
    SetParameter(effect, r.index, r.value);
    const Settings s = SettingsOf(effect);
    const double gain = r.index == kBlend         ? s.blend
                        : r.index == kFeedforward ? s.feedforward
                                                  : s.feedback;
    EXPECT_EQ(gain, r.gain) << kParameters[r.index].name << " " << r.value;
  }
}

// Normalised input has no lower clamp, so parameters can go below their minimum: "Feedback"
// is limited to +-100 % for the filter, the other gains pass as they are.
TEST(Velmora, ValuesBelowTheMinimumFromNormalisedInput) {
  struct Row {
    int index;
    double normalized, value, gain;
  } rows[] = {
      {kFeedback, -0.1, -108.0, -1.0},
      {kFeedback, -1.0, -270.0, -1.0},
      {kFeedforward, -0.5, -200.0, -2.0},
      {kBlend, -1.0, -100.0, -1.0},
  };
  for (const Row& r : rows) {
    const std::string context =
        std::string(kParameters[r.index].name) + " at " + std::to_string(r.normalized);
    Velmora effect;
    effect.SetParameterFromEditor(r.index, r.normalized);
    ASSERT_DOUBLE_EQ(effect.GetParameter(r.index)->GetValue(), r.value) << context;
    const Settings s = SettingsOf(effect);
    const double gain = r.index == kBlend         ? s.blend
                        : r.index == kFeedforward ? s.feedforward
                                                  : s.feedback;
    EXPECT_DOUBLE_EQ(gain, r.gain) << context;
    EXPECT_TRUE(LockIsFree(effect)) << context;
  }
}

TEST(Velmora, NonFiniteValuesKeepTheFilterSetting) {
  // A huge negative normalised value would overflow to -inf in the linear parameters: the
  // parameter keeps its value, and so does the filter.
  for (int index : {kBlend, kFeedforward, kFeedback}) {
    Velmora effect;
    ASSERT_TRUE(effect.LoadPreset(1));
    const Settings before = SettingsOf(effect);
    const double value = effect.GetParameter(index)->GetValue();
    effect.GetParameter(index)->SetNormalizedValue(-1e308);
    ASSERT_EQ(effect.GetParameter(index)->GetValue(), value) << kParameters[index].name;
    effect.ParameterChanged(index);
    ExpectSettings(effect, before, kParameters[index].name);
    EXPECT_TRUE(LockIsFree(effect));
  }
  // "Delay" in samples needs the sample rate.
  for (double rate : {kNaN, kInf, -kInf}) {
    Velmora effect;
    ASSERT_TRUE(effect.LoadPreset(0));
    effect.SetSampleRate(rate);
    SetParameter(effect, kDelay, 500.0);
    EXPECT_EQ(effect.DelayFilter().GetDelay(), 44) << "rate " << rate;
    EXPECT_TRUE(LockIsFree(effect));
  }
}

TEST(Velmora, OtherIndexesChangeNothing) {
  Velmora effect;
  ASSERT_TRUE(effect.LoadPreset(2));
  const Settings before = SettingsOf(effect);
  for (int index : {-1, 4, 1000, std::numeric_limits<int>::min()}) {
    effect.ParameterChanged(index);
    ExpectSettings(effect, before, "index " + std::to_string(index));
  }
  EXPECT_TRUE(LockIsFree(effect));
}

// A sample rate that gives no filter rate keeps the filters' rates, so processing goes on.
TEST(Velmora, UnusableSampleRatesKeepTheFilterRates) {
  for (double rate : {0.0, 0.5, -48000.0, kNaN}) {
    Velmora effect;
    ASSERT_TRUE(effect.LoadPreset(0));
    effect.SetSampleRate(rate);
    effect.PrepareToProcess();
    EXPECT_EQ(effect.Source().GetOutputSamplingRate(), 44100) << rate;
    const std::vector<double> out = Render(effect, Impulse(100), {100});
    EXPECT_EQ(out[0], 1.0) << rate;
    EXPECT_EQ(out[44], 0.5) << rate;
  }
  Velmora effect;
  effect.SetSampleRate(1e12);
  effect.PrepareToProcess();
  EXPECT_EQ(effect.Source().GetOutputSamplingRate(), std::numeric_limits<int32_t>::max());
}

TEST(Velmora, PresetDelayPassesTheInputUnchanged) {
  Velmora effect;
  ASSERT_TRUE(effect.LoadPreset(3));
  const std::vector<double> in = Noise(5000, 2);
  EXPECT_EQ(Render(effect, in, {512, 1, 33, 4096}), in);
}

TEST(Velmora, FirCombImpulseResponse) {
  Velmora effect;
  ASSERT_TRUE(effect.LoadPreset(0));
  std::vector<double> expected(200, 0.0);
  expected[0] = 1.0;
  expected[44] = 0.5;
  EXPECT_EQ(Render(effect, Impulse(200), {16}), expected);  // the echo crosses blocks
}

TEST(Velmora, PrepareToProcessClearsTheLineAtAnUnchangedRate) {
  Velmora effect;
  ASSERT_TRUE(effect.LoadPreset(1));  // IIR comb: the echo goes on and on
  const std::vector<double> first = Render(effect, Impulse(100), {100});
  ASSERT_NE(first[88], 0.0);
  effect.PrepareToProcess();
  EXPECT_EQ(Render(effect, std::vector<double>(500, 0.0), {100}), std::vector<double>(500, 0.0));
  ExpectSettings(effect, {44, 1.0, 0.5, 0.1}, "after PrepareToProcess");
}

// The delay is a time: a new rate gives the current "Delay" a new sample count, and the line is
// cleared as before. A fresh effect has no delay yet and keeps passing its input unchanged.
TEST(Velmora, ANewRateDerivesTheDelayAgain) {
  struct Row {
    double rate;
    int preset;  // -1: a fresh effect
    double milliseconds;
    int64_t samples;
  } rows[] = {
      {48000, 0, 1.0, 48}, {96000, 0, 1.0, 96},   {22050, 0, 1.0, 22},
      {44100, 0, 1.0, 44}, {48000, 1, 10.0, 480}, {48000, -1, 0.0, 0},
  };
  for (const Row& r : rows) {
    const std::string context = std::to_string(r.milliseconds) + " ms at " +
                                std::to_string(r.rate) + " Hz, preset " + std::to_string(r.preset);
    Velmora effect;
    if (r.preset >= 0) {
      ASSERT_TRUE(effect.LoadPreset(r.preset));
      effect.GetParameter(kDelay)->SetValue(r.milliseconds);      // not yet applied
      ASSERT_FALSE(Render(effect, Impulse(100), {100}).empty());  // something in the line
    }
    effect.SetSampleRate(r.rate);
    effect.PrepareToProcess();
    for (const Quorl::BaseFilter* filter :
         {static_cast<const Quorl::BaseFilter*>(&effect.Source()),
          static_cast<const Quorl::BaseFilter*>(&effect.DelayFilter()),
          static_cast<const Quorl::BaseFilter*>(&effect.Sink())}) {
      EXPECT_EQ(filter->GetOutputSamplingRate(), static_cast<int32_t>(r.rate)) << context;
    }
    EXPECT_EQ(effect.DelayFilter().GetDelay(), r.samples) << context;
    // The line was cleared: the impulse's echo is the only one.
    const std::vector<double> out = Render(effect, Impulse(1000), {64});
    std::vector<double> expected = Impulse(1000);
    if (r.preset == 0)
      expected[static_cast<size_t>(r.samples)] += 0.5;
    if (r.preset != 1)
      EXPECT_EQ(out, expected) << context;
    else
      EXPECT_EQ(out[480], 0.6) << context;  // blend * feedback + feedforward
  }
}

// Delays in samples truncate, except that a count within a millionth of a sample below a whole
// number is that number: the host's normalised round trip must not cost a sample.
TEST(Velmora, DelayCountsNearlyWholeSamplesAsWhole) {
  enum Path { kPlain, kHostDouble, kHostSingle };  // the value, or its host position's value
  struct Row {
    double rate, milliseconds;
    Path path;
    int64_t samples;
  } rows[] = {
      {48000, 10.0, kHostDouble, 480},
      {44100, 60.0, kHostDouble, 2646},
      {44100, 1.0, kHostDouble, 44},
      {192000, 999.9, kHostDouble, 191980},
      {48000, 10.0, kHostSingle, 480},
      {44100, 60.0, kHostSingle, 2646},
      {96000, 3.3, kHostSingle, 316},
      {44100, 250.0, kHostSingle, 11025},
      {48000, 9.99999999, kPlain, 480},         // 479.99999952 samples
      {48000, 9.999998377251826, kPlain, 480},  // a single-precision step below 10 ms
      {48000, 9.9999, kPlain, 479},             // 479.9952 samples: truncated
      {44100, 0.1, kPlain, 4},
      {1000, 0.1, kPlain, 0},
      {48000, 10.0, kPlain, 480},
  };
  for (const Row& r : rows) {
    const std::string context = std::to_string(r.milliseconds) + " ms at " +
                                std::to_string(r.rate) + " Hz, path " + std::to_string(r.path);
    Velmora effect;
    effect.SetSampleRate(r.rate);
    effect.PrepareToProcess();
    IParameter& delay = *effect.GetParameter(kDelay);
    if (r.path == kPlain) {
      SetParameter(effect, kDelay, r.milliseconds);
    } else {
      const double position = delay.NormalizeValue(r.milliseconds);
      delay.SetNormalizedValue(r.path == kHostSingle ? static_cast<float>(position) : position);
      effect.ParameterChanged(kDelay);
    }
    EXPECT_EQ(effect.DelayFilter().GetDelay(), r.samples) << context;
  }
}

// The tail holds every echo down to -120 dB and no more: rendered, the impulse response is below
// 1e-6 past the tail's end, and reaches 1e-6 in its last delay (unless the echoes cancel).
TEST(Velmora, TheTailLastsUntilTheEchoesFallBelow120Decibels) {
  struct Row {
    const char* name;
    double rate;
    int preset;
    double delay, feedback;  // set on top of the preset (delay 0: the preset's)
    int64_t tail;            // -1: not checked exactly
    bool ringsToTheEnd;
  } rows[] = {
      {"FIR comb", 44100, 0, 0, 0, 44, true},
      {"FIR comb at 96 kHz", 96000, 0, 0, 0, 96, true},
      {"IIR comb", 48000, 1, 0, 10, -1, true},
      {"all pass", 48000, 2, 0, -10, -1, true},
      {"feedback 90 %", 48000, 1, 2.0, 90, 135 * 96, true},
      {"all pass, feedback -50 %", 48000, 2, 0, -50, 20 * 48, true},
      {"echoes that cancel", 48000, 1, 0, -50, 48, false},  // blend * feedback = -feedforward
  };
  for (const Row& r : rows) {
    Velmora effect;
    effect.SetSampleRate(r.rate);
    effect.PrepareToProcess();
    ASSERT_TRUE(effect.LoadPreset(r.preset));
    if (r.delay > 0)
      SetParameter(effect, kDelay, r.delay);
    SetParameter(effect, kFeedback, r.feedback);
    const int64_t tail = effect.CurrentTailSamples();
    if (r.tail >= 0) {
      EXPECT_EQ(tail, r.tail) << r.name;
    }
    const int64_t d = effect.DelayFilter().GetDelay();
    const std::vector<double> out =
        Render(effect, Impulse(static_cast<size_t>(tail + 4 * d)), {512});
    double before = 0.0, after = 0.0;  // the largest sample in the last delay, and past the end
    for (int64_t n = tail - d + 1; n < static_cast<int64_t>(out.size()); ++n) {
      double& largest = n > tail ? after : before;
      largest = std::max(largest, std::abs(out[static_cast<size_t>(n)]));
    }
    EXPECT_LT(after, 1e-6) << r.name;
    if (r.ringsToTheEnd) {
      EXPECT_GE(before, 1e-6) << r.name;
    }
  }
  // Only a feedback beyond the parameter's range (the framework's normalised input has no lower
  // clamp) makes the loop endless.
  Velmora effect;
  ASSERT_TRUE(effect.LoadPreset(1));
  effect.SetParameterFromEditor(kFeedback, -1.0);
  ASSERT_EQ(effect.DelayFilter().GetFeedback(), -1.0);
  EXPECT_EQ(effect.CurrentTailSamples(), -1);
  SetParameter(effect, kFeedback, 0.0);
  SetParameter(effect, kDelay, 0.1);
  effect.SetSampleRate(8000);
  effect.PrepareToProcess();
  EXPECT_EQ(effect.CurrentTailSamples(), 0);  // delay 0: nothing rings on
}

// Blocks that the effect must ignore leave the output untouched and the line where it was: the
// echo after them is the one of an effect that never saw them.
TEST(Velmora, EmptyBlocksAndMissingChannelsDoNothing) {
  double in[16] = {};
  double out[16];
  double* inputs[] = {in};
  double* outputs[] = {out};
  double* none[] = {nullptr};
  struct Row {
    const char* name;
    double** inputs;
    double** outputs;
    int frames;
  } rows[] = {
      {"0 frames", inputs, outputs, 0},          {"negative frames", inputs, outputs, -16},
      {"no input array", nullptr, outputs, 16},  {"no output array", inputs, nullptr, 16},
      {"null input channel", none, outputs, 16}, {"null output channel", inputs, none, 16},
  };
  for (const Row& r : rows) {
    Velmora effect, untouched;
    for (Velmora* e : {&effect, &untouched}) {
      ASSERT_TRUE(e->LoadPreset(1));
      Render(*e, Impulse(30), {30});  // the echo at 44 is still in the line
    }
    std::fill(out, out + 16, -7.0);
    effect.ProcessBlock(r.inputs, r.outputs, r.frames);
    EXPECT_EQ(std::count(out, out + 16, -7.0), 16) << r.name;
    const std::vector<double> silence(200, 0.0);
    const std::vector<double> echo = Render(effect, silence, {50});
    EXPECT_EQ(echo, Render(untouched, silence, {50})) << r.name;
    EXPECT_DOUBLE_EQ(echo[14], 0.6) << r.name;  // w[44] = 0.1, plus half of w[0]
  }
}

// Velmora is exactly the three filters of the library in a chain, given the mapped settings.
TEST(Velmora, OutputEqualsTheFilterChainBitForBit) {
  struct Row {
    double delayMs, blend, feedforward, feedback;
    Settings filter;
  } rows[] = {
      {0.1, 100.0, 50.0, 0.0, {4, 1.0, 0.5, 0.0}},
      {10.0, 70.0, -30.0, 45.0, {441, 0.7, -0.3, 0.45}},
      {250.0, 10.0, 100.0, -90.0, {11025, 0.1, 1.0, -0.9}},
      {1000.0, 55.5, 12.34, 89.99, {44100, 55.5 / 100.0, 12.34 / 100.0, 89.99 / 100.0}},
  };
  const std::vector<double> in = Noise(100000, 3);
  const std::vector<int> blocks = {512, 1, 4096, 77, 3000};
  for (const Row& r : rows) {
    const std::string context = std::to_string(r.delayMs) + " ms";
    Velmora effect;
    SetParameter(effect, kDelay, r.delayMs);
    SetParameter(effect, kBlend, r.blend);
    SetParameter(effect, kFeedforward, r.feedforward);
    SetParameter(effect, kFeedback, r.feedback);
    ExpectSettings(effect, r.filter, context);

    Quorl::InPointerFilter source(nullptr, 1, 0, false);
    Quorl::UniversalFixedDelayLineFilter line(192000);
    Quorl::OutPointerFilter sink(nullptr, 1, 0, false);
    line.ConnectInput(0, &source, 0);
    sink.ConnectInput(0, &line, 0);
    for (Quorl::BaseFilter* f :
         {static_cast<Quorl::BaseFilter*>(&source), static_cast<Quorl::BaseFilter*>(&line),
          static_cast<Quorl::BaseFilter*>(&sink)}) {
      f->SetInputSamplingRate(44100);
      f->SetOutputSamplingRate(44100);
    }
    line.SetDelay(r.filter.delay);
    line.SetBlend(r.filter.blend);
    line.SetFeedforward(r.filter.feedforward);
    line.SetFeedback(r.filter.feedback);
    std::vector<double> expected(in.size());
    source.SetPointer(in.data(), static_cast<int64_t>(in.size()));
    sink.SetPointer(expected.data(), static_cast<int64_t>(expected.size()));
    sink.Process(static_cast<int64_t>(in.size()));

    const std::vector<double> out = Render(effect, in, blocks);
    ASSERT_EQ(out.size(), expected.size());
    EXPECT_EQ(std::memcmp(out.data(), expected.data(), sizeof(double) * out.size()), 0) << context;
  }
}

// Through the base's channel records, as a host binding drives it: in place and in 32 bits.
TEST(Velmora, ProcessesThroughTheBaseChannels) {
  Velmora effect;
  ASSERT_TRUE(effect.LoadPreset(0));
  effect.SetMaxBlockSize(64);
  effect.ConnectInputChannels(0, 1, true);
  effect.ConnectOutputChannels(0, 1, true);
  std::vector<double> buffer = Impulse(64);  // in place: the host's input is its output
  double* channels[] = {buffer.data()};
  effect.AttachInputs(0, 1, channels);
  effect.AttachOutputs(0, 1, channels);
  effect.ProcessBlock(effect.GetInputs(), effect.GetOutputs(), 64);
  std::vector<double> expected(64, 0.0);
  expected[0] = 1.0;
  expected[44] = 0.5;
  EXPECT_EQ(buffer, expected);

  effect.PrepareToProcess();
  float in[64] = {0.25f};
  float out[64];
  float* ins[] = {in};
  float* outs[] = {out};
  effect.AttachInputs(0, 1, ins, 64);
  effect.AttachOutputs(0, 1, outs);
  effect.ProcessSingleBlock(64);
  EXPECT_EQ(out[0], 0.25f);
  EXPECT_EQ(out[44], 0.125f);
  EXPECT_EQ(std::count(out, out + 64, 0.0f), 62);
}

TEST(Velmora, StateOfAFreshEffect) {
  Velmora effect;
  IStateChunk chunk;
  ASSERT_TRUE(effect.SaveState(chunk));
  const unsigned char expected[32] = {
      0, 0, 0, 0, 0, 0, 0xF0, 0x3F,  // 1.0
      0, 0, 0, 0, 0, 0, 0x59, 0x40,  // 100.0
      0, 0, 0, 0, 0, 0, 0x49, 0x40,  // 50.0
      0, 0, 0, 0, 0, 0, 0,    0,     // 0.0
  };
  ASSERT_EQ(chunk.Size(), 32);
  EXPECT_EQ(std::memcmp(chunk.Data(), expected, 32), 0);
}

TEST(Velmora, LoadedStateReachesTheFilter) {
  Velmora effect;
  IStateChunk chunk;
  for (double v : {10.0, 50.0, 25.0, -20.0})
    chunk.PutDouble(v);
  EXPECT_EQ(effect.LoadState(chunk, 0), 32);
  ExpectSettings(effect, {441, 0.5, 0.25, -0.2}, "loaded");
  // Out-of-range values are clamped on loading, then mapped.
  IStateChunk wild;
  for (double v : {5000.0, -1.0, 1e9, -1e9})
    wild.PutDouble(v);
  EXPECT_EQ(effect.LoadState(wild, 0), 32);
  ExpectSettings(effect, {44100, 0.0, 1.0, -0.9}, "clamped");
}

// The filters are the processing state: another thread's changes reach them through the base
// (SyncParameter, set-up under the processing lock) and never meet an audio block, active or not;
// the thread sanitizer reports a race otherwise. The audio thread only tries the lock: a block
// that finds it taken is refused, never waited for.
TEST(Velmora, ChangesFromAnotherThreadNeverMeetABlock) {
  for (const bool active : {true, false}) {
    SCOPED_TRACE(active ? "active" : "not active");
    Velmora effect;
    effect.SetMaxBlockSize(256);
    effect.SetAudioActive(active);
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
      std::vector<double> in = Noise(256, 4), out(256);
      double* ins[] = {in.data()};
      double* outs[] = {out.data()};
      while (!done.load() || blocks.load() < 20) {
        if (!effect.BeginAudioBlock())
          continue;
        effect.ApplyPendingParameters();
        effect.ProcessBlock(ins, outs, 256);
        effect.EndAudioBlock();
        blocks.fetch_add(1);
      }
    });
    for (int k = 0; k < 2000; ++k) {
      effect.SetParameterFromEditor(k % 4, (k % 10) / 10.0);
      if (k % 100 == 0) {
        IProcessingLock guard(effect);
        effect.PrepareToProcess();
      }
    }
    done = true;
    audio.join();
    EXPECT_EQ(effect.AudioWatch().Waits(), 0);
  }
}

}  // namespace

// The entry another binding uses, without VST 3: the stereo layout made on the set-up path, then
// both channels straight between the caller's arrays, each the mono path fed that channel, in
// single and double precision; no direct path for a count the layout has not.
TEST(Velmora, ChannelLayoutAndChannelRenderingForAnyBinding) {
  Velmora effect;
  effect.LoadPreset(1);  // "IIR comb filter": feedback keeps both lines busy
  const std::vector<double> left = Noise(700, 4), right = Noise(700, 5);
  std::vector<double> out[2] = {std::vector<double>(700), std::vector<double>(700)};
  const double* ins[] = {left.data(), right.data()};
  double* outs[] = {out[0].data(), out[1].data()};
  EXPECT_EQ(effect.ProcessChannels(ins, outs, 2, 700), IEffectBase::DirectBlock::kNone);
  EXPECT_FALSE(effect.SetChannelLayout(3));
  EXPECT_FALSE(effect.SetChannelLayout(0));
  ASSERT_TRUE(effect.SetChannelLayout(2));
  ASSERT_NE(effect.SecondLine(), nullptr);
  EXPECT_EQ(effect.SecondLine()->GetDelay(), effect.DelayFilter().GetDelay());
  EXPECT_EQ(effect.SecondLine()->GetFeedback(), effect.DelayFilter().GetFeedback());
  EXPECT_EQ(effect.ProcessChannels(ins, outs, 2, 700), IEffectBase::DirectBlock::kRendered);
  EXPECT_EQ(effect.ProcessChannels(ins, outs, 4, 700), IEffectBase::DirectBlock::kNone);

  std::vector<float> left32(left.begin(), left.end()), right32(right.begin(), right.end());
  std::vector<float> out32[2] = {std::vector<float>(700), std::vector<float>(700)};
  const float* ins32[] = {left32.data(), right32.data()};
  float* outs32[] = {out32[0].data(), out32[1].data()};
  effect.PrepareToProcess();
  EXPECT_EQ(effect.ProcessChannels(ins32, outs32, 2, 700), IEffectBase::DirectBlock::kRendered);

  for (int c = 0; c < 2; ++c) {
    Velmora mono;
    mono.LoadPreset(1);
    std::vector<double> expected(700);
    EXPECT_EQ(mono.ProcessMono(ins[c], expected.data(), 700), IEffectBase::DirectBlock::kRendered);
    EXPECT_EQ(out[c], expected) << "channel " << c;
    mono.PrepareToProcess();
    std::vector<float> expected32(700);
    mono.ProcessMono(ins32[c], expected32.data(), 700);
    EXPECT_EQ(out32[c], expected32) << "channel " << c << ", single precision";
  }
  ASSERT_TRUE(effect.SetChannelLayout(1));
  EXPECT_EQ(effect.SecondLine(), nullptr);
}

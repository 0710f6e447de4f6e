// The render program's VST 3 engine over the built Velmora bundle, against the direct engine: the
// module loaded and driven only through its binary interface must render what the effect renders.
#include "tools/render/DirectEngine.h"
#include "tools/render/ParameterRamp.h"
#include "tools/render/RenderError.h"
#include "tools/render/Renderer.h"
#include "tools/render/SignalGenerator.h"
#include "tools/render/Vst3Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace VelmoraRender {
namespace {

constexpr int kDelay = 0, kBlend = 1, kFeedforward = 2, kFeedback = 3;

// A chirp, then an impulse with the room for its echoes, 3.5 blocks of 512 past a block edge.
std::vector<double> TestSignal() {
  std::vector<double> signal = GenerateChirp(44100.0, 0.25);
  const std::vector<double> impulse = GenerateImpulse(9000);
  signal.insert(signal.end(), impulse.begin(), impulse.end());
  return signal;
}

std::vector<double> RenderWith(RenderEngine& engine, const RenderSettings& settings,
                               const std::vector<double>& in) {
  return RenderSignal(engine, settings, in);
}

// Both engines over the same settings; the module must load for either to matter.
struct BothEngines {
  Vst3Engine module{VELMORA_BUNDLE};
  DirectEngine direct;
};

TEST(Vst3Engine, DescribesTheModuleAsTheDirectEngineDescribesTheEffect) {
  BothEngines engines;
  EXPECT_EQ(engines.module.PluginName(), "Velmora");
  ASSERT_EQ(engines.module.PresetCount(), engines.direct.PresetCount());
  for (int i = 0; i < engines.direct.PresetCount(); ++i)
    EXPECT_EQ(engines.module.PresetName(i), engines.direct.PresetName(i)) << i;
  ASSERT_EQ(engines.module.ParameterCount(),
            engines.direct.ParameterCount());  // "Preset" and "Bypass" left out
  for (int i = 0; i < engines.direct.ParameterCount(); ++i) {
    EXPECT_EQ(engines.module.ParameterName(i), engines.direct.ParameterName(i)) << i;
    EXPECT_EQ(engines.module.ParameterMinimum(i), engines.direct.ParameterMinimum(i)) << i;
    EXPECT_EQ(engines.module.ParameterMaximum(i), engines.direct.ParameterMaximum(i)) << i;
    EXPECT_EQ(engines.module.ParameterId(i), static_cast<vst::ParamID>(i));
  }
  for (int bad : {-1, 4}) {
    EXPECT_EQ(engines.module.PresetName(bad), "");
    EXPECT_EQ(engines.module.ParameterName(bad), "");
    EXPECT_EQ(engines.module.ParameterId(bad), vst::kNoParamId);
    EXPECT_FALSE(engines.module.LoadPreset(bad));
  }
}

// Every preset over the test signal: bit for bit at 64 bits; at 32 bits both hand the plug-in the
// same single-precision samples and take single-precision samples back, so the results may differ
// by no more than that rounding (and in fact agree).
TEST(Vst3Engine, EveryPresetRendersAsTheDirectEngineRendersIt) {
  const std::vector<double> in = TestSignal();
  BothEngines engines;
  for (bool doublePrecision : {true, false}) {
    for (int preset = 0; preset < engines.direct.PresetCount(); ++preset) {
      SCOPED_TRACE(engines.direct.PresetName(preset) + (doublePrecision ? ", 64-bit" : ", 32-bit"));
      RenderSettings settings;
      settings.blockSize = 512;
      settings.doublePrecision = doublePrecision;
      settings.preset = preset;
      const std::vector<double> expected = RenderWith(engines.direct, settings, in);
      const std::vector<double> out = RenderWith(engines.module, settings, in);
      ASSERT_EQ(out.size(), expected.size());
      if (doublePrecision) {
        EXPECT_EQ(out, expected);
        continue;
      }
      size_t off = 0;
      for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(static_cast<double>(static_cast<float>(out[i])), out[i])
            << "not single precision at " << i;
        const double tolerance =
            std::numeric_limits<float>::epsilon() * std::max(1.0, std::abs(expected[i]));
        if (std::abs(out[i] - expected[i]) > tolerance)
          ++off;
      }
      EXPECT_EQ(off, 0u);
    }
  }
}

// Host automation: a ramp is a queue point at the start of every block. The direct engine sets
// the same values at the same block starts, so the renders agree exactly; the delay travels, so a
// lost, late or repeated point would show.
TEST(Vst3Engine, RampsArriveAsOnePointAtEachBlockStart) {
  const std::vector<double> in = TestSignal();
  BothEngines engines;
  for (const ParameterRamp& ramp :
       {ParameterRamp{kDelay, 10.0, 200.0}, ParameterRamp{kFeedback, -90.0, 90.0}}) {
    SCOPED_TRACE(engines.direct.ParameterName(ramp.index));
    RenderSettings settings;
    settings.blockSize = 300;
    settings.doublePrecision = true;
    settings.preset = 1;  // IIR comb: the output depends on every block's setting
    settings.parameters = {ramp};
    EXPECT_EQ(RenderWith(engines.module, settings, in), RenderWith(engines.direct, settings, in));
  }
}

// 60 ms is 2646 samples at 44100 Hz, also though the controller's normalised value for 60 comes
// back as 59.999999999999993 ms: the plug-in counts that as the whole sample it nearly is.
TEST(Vst3Engine, PlainValuesArriveExactly) {
  BothEngines engines;
  RenderSettings settings;
  settings.doublePrecision = true;
  settings.preset = 3;  // "Delay": Blend 100, Feedforward 0
  settings.parameters = {{kBlend, 0.0, 0.0}, {kFeedforward, 100.0, 100.0}, {kDelay, 60.0, 60.0}};
  const std::vector<double> out = RenderWith(engines.module, settings, GenerateImpulse(3000));
  std::vector<double> expected(3000, 0.0);
  expected[2646] = 1.0;
  EXPECT_EQ(out, expected);
}

// A preset replaces the settings queued before it; settings after it apply on top, as with the
// direct engine, which sets everything at once.
TEST(Vst3Engine, APresetReplacesEarlierSettingsAndLaterOnesApplyOnTop) {
  BothEngines engines;
  for (RenderEngine* engine :
       {static_cast<RenderEngine*>(&engines.module), static_cast<RenderEngine*>(&engines.direct)}) {
    ASSERT_TRUE(engine->Prepare(44100.0, 256, true));
    ASSERT_TRUE(engine->SetParameter(kFeedback, 80.0));
    ASSERT_TRUE(engine->SetParameter(kFeedforward, -100.0));
    ASSERT_TRUE(engine->LoadPreset(2));  // "All pass"
    ASSERT_TRUE(engine->SetParameter(kFeedforward, 30.0));
    ASSERT_TRUE(engine->SetParameter(kFeedforward, 40.0));  // replaces 30 before the block
  }
  const std::vector<double> in = GenerateImpulse(2000);
  std::vector<double> fromModule(in.size()), fromDirect(in.size());
  engines.module.Process(in.data(), fromModule.data(), 2000);
  engines.direct.Process(in.data(), fromDirect.data(), 2000);
  EXPECT_EQ(fromModule, fromDirect);
}

TEST(Vst3Engine, RefusesWhatItCannotRun) {
  Vst3Engine engine(VELMORA_BUNDLE);
  std::vector<double> in(4, 0.0), out(4);
  EXPECT_THROW(engine.Process(in.data(), out.data(), 4), std::logic_error);  // not prepared
  struct Row {
    double rate;
    int block;
  } rows[] = {{0.0, 512}, {-44100.0, 512}, {std::nan(""), 512}, {3e9, 512}, {44100.0, 0}};
  for (const Row& r : rows)
    EXPECT_FALSE(engine.Prepare(r.rate, r.block, true)) << r.rate << " Hz, block " << r.block;

  ASSERT_TRUE(engine.Prepare(44100.0, 64, true));
  struct Setting {
    int index;
    double value;
  } refused[] = {{kDelay, 0.0},          {kDelay, 1000.5}, {kFeedback, 95.0},
                 {kBlend, std::nan("")}, {-1, 1.0},        {4, 1.0}};
  for (const Setting& s : refused)
    EXPECT_FALSE(engine.SetParameter(s.index, s.value)) << s.index << " " << s.value;
  for (const Setting& s :
       {Setting{kDelay, 0.1}, Setting{kDelay, 1000.0}, Setting{kFeedback, -90.0}})
    EXPECT_TRUE(engine.SetParameter(s.index, s.value))
        << s.index << " " << s.value;  // the ends are in range
}

// What the engine says about modules it cannot host; none of them may take the program down.
TEST(Vst3Engine, NamesWhyAModuleCannotBeHosted) {
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {"/nonexistent/Nothing.vst3",
       "cannot load the VST 3 module \"/nonexistent/Nothing.vst3\": no module binary"},
#ifdef _WIN32
      {FAKE_REFUSING_MODULE_PATH, "InitDll"},
#else
      {FAKE_REFUSING_MODULE_PATH, "ModuleEntry"},
#endif
      {FAKE_MODULE_PATH, "the plug-in \"Fake\" has no audio input bus"},
  };
  for (const auto& c : cases) {
    try {
      Vst3Engine engine(c.path);
      ADD_FAILURE() << c.path << " was hosted";
    } catch (const RenderError& e) {
      EXPECT_EQ(e.kind(), RenderError::Failure);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace VelmoraRender

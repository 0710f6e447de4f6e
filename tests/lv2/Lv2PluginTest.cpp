// The built LV2 bundle in a host made on lilv, against the built VST 3 module of the same effect:
// both plug-ins load, render what the VST 3 module renders at 32 bits bit for bit, carry the same
// state chunk, and give the VST 3 presets' names and output.
#include "testing/Noise.h"
#include "tests/lv2/Lv2Host.h"
#include "tests/module/ModuleHost.h"

#include <lv2/atom/atom.h>

#include <cmath>
#include <cstring>

namespace lv2test {
namespace {

using namespace moduletest;

constexpr double kRate = 48000.0;
constexpr int32_t kMaxBlock = 512;

// The plug-ins of the bundle, and the symbols of their control ports in parameter order.
const char* const kPlugins[] = {"urn:velmora:mono", "urn:velmora:stereo"};
const char* const kSymbols[] = {"delay", "blend", "feedforward", "feedback"};

struct Setting {
  const char* name;
  float values[4];  // Delay ms, Blend %, Feedforward %, Feedback %
  bool bypassed;
};

const Setting kSettings[] = {
    {"defaults", {1.0f, 100.0f, 50.0f, 0.0f}, false},
    {"echo with feedback", {10.0f, 100.0f, 0.0f, 50.0f}, false},
    {"all pass", {1.0f, 10.0f, 100.0f, -10.0f}, false},
    {"longest delay, inverted", {1000.0f, 37.5f, -100.0f, 90.0f}, false},
    {"shortest delay", {0.1f, 0.0f, -25.25f, -90.0f}, false},
    {"curved delay, fractional samples", {123.456f, 80.0f, 33.3f, 12.5f}, false},
    {"bypassed", {250.0f, 100.0f, 50.0f, 50.0f}, true},
};

std::vector<float> TestSignal(size_t length) {
  std::vector<float> signal = Noise<float>(length, 7);
  for (size_t i = 0; i < length; ++i)
    signal[i] *= i < length / 2 ? 0.5f : 0.0f;  // then silence, where the echoes ring out
  signal[0] = 1.0f;
  return signal;
}

// The VST 3 state stream of a setting: four little-endian doubles, then the bypass flag.
std::vector<uint8> Chunk(const Setting& s) {
  std::vector<uint8> bytes;
  for (float v : s.values) {
    const double d = v;
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (int b = 0; b < 8; ++b)
      bytes.push_back(static_cast<uint8>(bits >> (8 * b)));
  }
  for (int b = 0; b < 4; ++b)
    bytes.push_back(b == 0 && s.bypassed ? 1 : 0);
  return bytes;
}

void SetPorts(Instance& instance, const Setting& s) {
  for (int i = 0; i < 4; ++i)
    instance.Control(kSymbols[i]) = s.values[i];
  instance.Control("enabled") = s.bypassed ? 0.0f : 1.0f;
}

// The first position where two renders differ in their bits, or -1.
long FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size())
    return 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0)
      return static_cast<long>(i);
  }
  return -1;
}

class Lv2PluginTest : public ModuleTest {
protected:
  // The VST 3 module at 32 bits: set up, then `prepare` (a state, a preset), then the signal.
  std::vector<float> Vst3Render(const std::vector<float>& input, int32 block,
                                const std::function<void(Plugin&)>& prepare,
                                int32 maxBlock = kMaxBlock) {
    Plugin p = CreateReady(kSample32, kRate, maxBlock);
    prepare(p);
    const std::vector<double> wide(input.begin(), input.end());
    const std::vector<double> output = Render(*p.processor, wide, kSample32, block);
    return std::vector<float>(output.begin(), output.end());
  }

  World world{VELMORA_LV2_BUNDLE};
};

TEST_F(Lv2PluginTest, EveryPluginOfTheBundleLoadsAndRuns) {
  for (const char* uri : kPlugins) {
    SCOPED_TRACE(uri);
    const LilvPlugin* plugin = world.Plugin(uri);
    ASSERT_NE(plugin, nullptr);
    Instance instance(world, plugin, kRate);
    ASSERT_TRUE(instance.Valid());
    // An impulse on each channel, at another place each: each channel has its own line.
    std::vector<std::vector<float>> impulses(static_cast<size_t>(instance.Channels()),
                                             std::vector<float>(2048, 0.0f));
    for (size_t c = 0; c < impulses.size(); ++c)
      impulses[c][100 * c] = 1.0f;
    const auto outputs = instance.RenderChannels(impulses, 256);
    for (size_t c = 0; c < outputs.size(); ++c) {
      SCOPED_TRACE(c);
      std::vector<float> expected(2048, 0.0f);
      expected[100 * c] = 1.0f;  // the defaults' feed-forward comb
      expected[100 * c + 48] = 0.5f;
      EXPECT_EQ(outputs[c], expected);
    }
  }
}

TEST_F(Lv2PluginTest, RendersBitForBitWhatTheVst3ModuleRendersAt32Bits) {
  const std::vector<float> input = TestSignal(12000);
  const LilvPlugin* plugin = world.Plugin(kPlugins[0]);
  ASSERT_NE(plugin, nullptr);
  // Short blocks, the announced maximum, longer than it, and longer than the scratch buffers.
  for (uint32_t block : {1u, 64u, 512u, 1500u, 5000u}) {
    for (const Setting& s : kSettings) {
      for (bool inPlace : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << s.name << ", blocks of " << block << (inPlace ? ", in place" : ""));
        Instance lv2(world, plugin, kRate);
        ASSERT_TRUE(lv2.Valid());
        SetPorts(lv2, s);
        const std::vector<float> ours = lv2.Render(input, block, inPlace);
        const std::vector<float> reference =
            Vst3Render(input, static_cast<int32>(block),
                       [&](Plugin& p) { ASSERT_EQ(SetState(*p.controller, Chunk(s)), kResultOk); });
        EXPECT_EQ(FirstDifference(ours, reference), -1);
      }
    }
  }
}

// The stereo plug-in: each channel bit for bit what the VST 3 module renders of that channel alone.
TEST_F(Lv2PluginTest, StereoRendersEachChannelAsTheVst3ModuleRendersItAlone) {
  const LilvPlugin* plugin = world.Plugin("urn:velmora:stereo");
  ASSERT_NE(plugin, nullptr);
  const std::vector<std::vector<float>> inputs = {TestSignal(9000), Noise<float>(9000, 11)};
  for (uint32_t block : {64u, 1500u}) {
    for (const Setting& s : kSettings) {
      for (bool inPlace : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << s.name << ", blocks of " << block << (inPlace ? ", in place" : ""));
        Instance lv2(world, plugin, kRate);
        ASSERT_TRUE(lv2.Valid());
        ASSERT_EQ(lv2.Channels(), 2);
        SetPorts(lv2, s);
        const auto ours = lv2.RenderChannels(inputs, block, inPlace);
        for (size_t c = 0; c < 2; ++c) {
          const std::vector<float> reference = Vst3Render(
              inputs[c], static_cast<int32>(block),
              [&](Plugin& p) { ASSERT_EQ(SetState(*p.controller, Chunk(s)), kResultOk); });
          EXPECT_EQ(FirstDifference(ours[c], reference), -1) << "channel " << c;
        }
      }
    }
  }
}

TEST_F(Lv2PluginTest, AControlTakesEffectAtTheNextBlockAndBadValuesAreDefined) {
  const LilvPlugin* plugin = world.Plugin(kPlugins[0]);
  const std::vector<float> input = TestSignal(4096);
  const auto render = [&](float delay) {
    Instance lv2(world, plugin, kRate);
    lv2.Control("delay") = delay;
    return lv2.Render(input, 256);
  };
  // A value beyond the range is limited to it; a non-finite one leaves the parameter as it was.
  EXPECT_EQ(FirstDifference(render(5000.0f), render(1000.0f)), -1);
  EXPECT_EQ(FirstDifference(render(-1.0f), render(0.1f)), -1);
  EXPECT_EQ(FirstDifference(render(NAN), render(1.0f)), -1);
  EXPECT_EQ(FirstDifference(render(INFINITY), render(1.0f)), -1);

  // A change between blocks: the VST 3 module given the same change at the same block.
  Instance lv2(world, plugin, kRate);
  std::vector<float> ours =
      lv2.Render(std::vector<float>(input.begin(), input.begin() + 1024), 256);
  lv2.Control("delay") = 20.0f;
  const std::vector<float> second =
      lv2.Render(std::vector<float>(input.begin() + 1024, input.end()), 256);
  ours.insert(ours.end(), second.begin(), second.end());
  Plugin p = CreateReady(kSample32, kRate, kMaxBlock);
  const std::vector<double> wide(input.begin(), input.end());
  std::vector<double> first =
      Render(*p.processor, std::vector<double>(wide.begin(), wide.begin() + 1024), kSample32, 256);
  Setting changed{"", {20.0f, 100.0f, 50.0f, 0.0f}, false};
  std::vector<uint8> state = Chunk(changed);
  // Only "Delay" changes: the state carries the rest as they were.
  ASSERT_EQ(SetState(*p.controller, state), kResultOk);
  const std::vector<double> rest =
      Render(*p.processor, std::vector<double>(wide.begin() + 1024, wide.end()), kSample32, 256);
  first.insert(first.end(), rest.begin(), rest.end());
  EXPECT_EQ(FirstDifference(ours, std::vector<float>(first.begin(), first.end())), -1);
}

TEST_F(Lv2PluginTest, WorksWithoutOptionsAndRefusesAHostWithoutUridMap) {
  const LilvPlugin* plugin = world.Plugin(kPlugins[0]);
  const std::vector<float> input = TestSignal(10000);
  const Setting& s = kSettings[1];
  HostFeatures none;
  none.maxBlock = none.nominalBlock = 0;
  HostFeatures nominalOnly;
  nominalOnly.maxBlock = 0;
  nominalOnly.nominalBlock = 64;
  HostFeatures smallMaximum;
  smallMaximum.maxBlock = 64;
  for (const HostFeatures& features : {none, nominalOnly, smallMaximum}) {
    Instance lv2(world, plugin, kRate, features);
    ASSERT_TRUE(lv2.Valid());
    SetPorts(lv2, s);
    // Blocks beyond whatever the host announced.
    const std::vector<float> ours = lv2.Render(input, 4500);
    const std::vector<float> reference = Vst3Render(
        input, 4500, [&](Plugin& p) { ASSERT_EQ(SetState(*p.controller, Chunk(s)), kResultOk); },
        64);
    EXPECT_EQ(FirstDifference(ours, reference), -1);
  }
  HostFeatures noMap;
  noMap.map = false;
  EXPECT_FALSE(Instance(world, plugin, kRate, noMap).Valid());
}

TEST_F(Lv2PluginTest, StateIsTheVst3ChunkAndMovesBetweenTheFormats) {
  const LilvPlugin* plugin = world.Plugin(kPlugins[0]);
  const std::vector<float> input = TestSignal(8000);
  const Setting& s = kSettings[5];
  {
    // Saved from LV2: the 36 bytes the VST 3 module saves for the same setting.
    Instance lv2(world, plugin, kRate);
    SetPorts(lv2, s);
    lv2.Render(input, 256);
    const std::vector<uint8_t> chunk = lv2.SaveChunk();
    EXPECT_EQ(chunk, Chunk(s));
    Plugin p = CreateReady(kSample32, kRate, kMaxBlock);
    ASSERT_EQ(SetState(*p.controller, chunk), kResultOk);
    EXPECT_EQ(GetState(*p.controller), chunk);
  }
  for (const Setting& from : {kSettings[3], kSettings[6]}) {
    // Saved by the VST 3 module after host changes, restored into LV2 whose ports still hold the
    // defaults: the chunk stands, and the two render alike.
    SCOPED_TRACE(from.name);
    std::vector<uint8> chunk;
    const std::vector<float> reference = Vst3Render(input, 256, [&](Plugin& p) {
      ASSERT_EQ(SetState(*p.controller, Chunk(from)), kResultOk);
      chunk = GetState(*p.controller);
    });
    Instance lv2(world, plugin, kRate);
    EXPECT_EQ(lv2.RestoreChunk(chunk), LV2_STATE_SUCCESS);
    EXPECT_EQ(FirstDifference(lv2.Render(input, 256), reference), -1);
    EXPECT_EQ(lv2.SaveChunk(), chunk);
  }
}

TEST_F(Lv2PluginTest, StateRoundTripThroughLilv) {
  const LilvPlugin* plugin = world.Plugin(kPlugins[0]);
  const std::vector<float> input = TestSignal(8000);
  Instance saved(world, plugin, kRate);
  SetPorts(saved, kSettings[6]);
  saved.Render(input, 128);
  saved.Control("enabled") = 1.0f;  // a later block un-bypasses
  saved.Render(input, 128);
  LilvState* state = saved.SaveState();
  ASSERT_NE(state, nullptr);

  Instance restored(world, plugin, kRate);
  restored.RestoreState(state);
  lilv_state_free(state);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(restored.Control(kSymbols[i]), kSettings[6].values[i]) << kSymbols[i];
  EXPECT_EQ(restored.Control("enabled"), 1.0f);
  Instance fresh(world, plugin, kRate);
  SetPorts(fresh, kSettings[6]);
  fresh.Control("enabled") = 1.0f;
  EXPECT_EQ(FirstDifference(restored.Render(input, 128), fresh.Render(input, 128)), -1);
  EXPECT_EQ(restored.SaveChunk(), saved.SaveChunk());
}

TEST_F(Lv2PluginTest, BadOrShortStateIsRefusedAsInVst3) {
  const LilvPlugin* plugin = world.Plugin(kPlugins[0]);
  const std::vector<uint8> good = Chunk(kSettings[3]);
  const std::vector<uint8> before = Chunk(kSettings[6]);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool otherType;
    LV2_State_Status status;
    std::vector<uint8_t> after;  // the state saved afterwards
  };
  std::vector<uint8_t> parametersOnly(good.begin(), good.begin() + 32);
  std::vector<uint8_t> withBypassKept = parametersOnly;
  withBypassKept.insert(withBypassKept.end(), before.begin() + 32, before.end());
  const Case cases[] = {
      {"empty", {}, false, LV2_STATE_ERR_UNKNOWN, before},
      {"one byte short of the parameters",
       {good.begin(), good.begin() + 31},
       false,
       LV2_STATE_ERR_UNKNOWN,
       before},
      {"parameters without the bypass flag", parametersOnly, false, LV2_STATE_ERR_UNKNOWN,
       withBypassKept},
      {"of another type", good, true, LV2_STATE_ERR_BAD_TYPE, before},
      {"whole", good, false, LV2_STATE_SUCCESS, good},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Instance lv2(world, plugin, kRate);
    ASSERT_EQ(lv2.RestoreChunk(before), LV2_STATE_SUCCESS);
    EXPECT_EQ(lv2.RestoreChunk(c.bytes, c.otherType ? world.Urids().Map(LV2_ATOM__String) : 0),
              c.status);
    EXPECT_EQ(lv2.SaveChunk(), c.after);
    // The VST 3 module answers the same bytes alike.
    if (!c.otherType) {
      Plugin p = CreateReady(kSample32, kRate, kMaxBlock);
      ASSERT_EQ(SetState(*p.controller, before), kResultOk);
      EXPECT_EQ(SetState(*p.controller, c.bytes) == kResultOk, c.status == LV2_STATE_SUCCESS);
      EXPECT_EQ(GetState(*p.controller), c.after);
    }
  }
}

TEST_F(Lv2PluginTest, PresetsAreTheVst3PresetsByNameAndOutput) {
  const std::vector<float> input = TestSignal(8000);
  for (const char* uri : kPlugins) {
    SCOPED_TRACE(uri);
    const LilvPlugin* plugin = world.Plugin(uri);
    const auto presets = world.Presets(plugin);
    Plugin p = CreateReady(kSample32, kRate, kMaxBlock);
    const int32 count = 4;
    ASSERT_EQ(presets.size(), static_cast<size_t>(count));
    for (int32 k = 0; k < count; ++k) {
      String128 name{};
      ASSERT_EQ(p.units->getProgramName(kPresetId, k, name), kResultOk);
      const std::string vst3Name = Narrow(name);
      SCOPED_TRACE(vst3Name);
      const auto found = std::find_if(presets.begin(), presets.end(),
                                      [&](const auto& preset) { return preset.first == vst3Name; });
      ASSERT_NE(found, presets.end()) << "no LV2 preset of that name";

      Instance lv2(world, plugin, kRate);
      // Away from the defaults first (over silence, so the line stays empty), so that the preset
      // has everything to change.
      SetPorts(lv2, kSettings[3]);
      lv2.Render(std::vector<float>(256, 0.0f), 256);
      LilvNode* node = lilv_new_uri(world.get(), found->second.c_str());
      LilvState* state = lilv_state_new_from_world(world.get(), world.Urids().MapFeature(), node);
      lilv_node_free(node);
      ASSERT_NE(state, nullptr);
      lv2.RestoreState(state);
      lilv_state_free(state);
      const std::vector<float> ours = lv2.Render(input, 256);
      std::vector<uint8> vst3State;
      const std::vector<float> reference = Vst3Render(input, 256, [&](Plugin& v) {
        ASSERT_EQ(Flush(*v.processor, Changes({{kPresetId, k / 3.0}}).get()), kResultOk);
        vst3State = GetState(*v.controller);
      });
      EXPECT_EQ(FirstDifference(ours, reference), -1);
      EXPECT_EQ(lv2.SaveChunk(), vst3State);
    }
  }
}

}  // namespace
}  // namespace lv2test

// The controller side through the interfaces: the six parameters, conversions and texts,
// units and the program list, and what reaches the component handler.
#include "tests/module/ModuleHost.h"

#include "testing/CommaLocale.h"
#include "tools/vst3host/ComponentHandler.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace moduletest {
namespace {

struct InfoRow {
  ParamID id;
  const char* title;
  const char* units;
  int32 stepCount;
  double defaultValue;
  int32 flags;
};

TEST_F(ModuleTest, TheSixParameters) {
  Plugin p = CreateReady();
  const InfoRow rows[] = {
      {kPresetId, "Preset", "", 3, 0.0, 0x8008},  // a list of the four presets
      {kBypassId, "Bypass", "", 1, 0.0, 0x10009},
      // The exported default sits on the curve: ((1 - 0.1) / 999.9)^(1/2).
      {kDelay, "Delay", "ms", 0, 0.0300015, 0x1},
      {kBlend, "Blend", "%", 0, 1.0, 0x1},
      {kFeedforward, "Feedforward", "%", 0, 0.75, 0x1},
      {kFeedback, "Feedback", "%", 0, 0.5, 0x1},
  };
  ASSERT_EQ(p.controller->getParameterCount(), 6);
  for (int32 i = 0; i < 6; ++i) {
    SCOPED_TRACE(rows[i].title);
    ParameterInfo info{};
    ASSERT_EQ(p.controller->getParameterInfo(i, info), kResultOk);
    EXPECT_EQ(info.id, rows[i].id);
    EXPECT_EQ(Narrow(info.title), rows[i].title);
    EXPECT_EQ(Narrow(info.units), rows[i].units);
    EXPECT_EQ(info.stepCount, rows[i].stepCount);
    EXPECT_NEAR(info.defaultNormalizedValue, rows[i].defaultValue, 5e-8);
    EXPECT_EQ(info.flags, rows[i].flags);
    EXPECT_EQ(info.unitId, 0);
    // The default maps back to the parameter's default value.
    if (info.id < 4) {
      EXPECT_NEAR(p.controller->normalizedParamToPlain(info.id, info.defaultNormalizedValue),
                  StateValue(GetState(*p.controller), static_cast<int>(info.id)), 1e-9);
    }
  }
  ParameterInfo info{};
  EXPECT_EQ(p.controller->getParameterInfo(6, info), kResultFalse);
  EXPECT_EQ(p.controller->getParameterInfo(-1, info), kResultFalse);
}

TEST_F(ModuleTest, DelayConversionsOnItsCurve) {
  Plugin p = CreateReady();
  EXPECT_NEAR(p.controller->normalizedParamToPlain(kDelay, 0.5), 250.075, 1e-9);
  EXPECT_NEAR(p.controller->plainParamToNormalized(kDelay, 250.075), 0.5, 1e-12);
  ParamValue value = -1.0;
  ASSERT_EQ(p.controller->getParamValueByString(kDelay, const_cast<TChar*>(u"250.075"), value),
            kResultOk);
  EXPECT_NEAR(value, 0.5, 1e-12);
  String128 text{};
  ASSERT_EQ(p.controller->getParamStringByValue(kDelay, 0.5, text), kResultOk);
  EXPECT_EQ(Narrow(text), "250.1");
  // Out of the range, plain values are clamped on the way in.
  EXPECT_EQ(p.controller->plainParamToNormalized(kDelay, 5000.0), 1.0);
  EXPECT_EQ(p.controller->plainParamToNormalized(kDelay, -5.0), 0.0);
}

// A host may run with a decimal comma locale: the texts stay the C locale's, and read back.
TEST_F(ModuleTest, TextsDoNotFollowTheProcessLocale) {
  testsupport::CommaLocale comma;
  ASSERT_TRUE(comma.Active()) << "no locale with a decimal comma (" << comma.Name()
                              << "); scripts/setup.sh generates one";
  Plugin p = CreateReady();
  const struct {
    ParamID id;
    double normalized;
    const char* text;
    double plain;
  } rows[] = {{kDelay, 0.5, "250.1", 250.1},
              {kFeedback, 0.75, "45.00", 45.0},
              {kFeedforward, 0.123, "-75.40", -75.4}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    String128 text{};
    ASSERT_EQ(p.controller->getParamStringByValue(r.id, r.normalized, text), kResultOk);
    EXPECT_EQ(Narrow(text), r.text);
    ParamValue back = -1.0;
    ASSERT_EQ(p.controller->getParamValueByString(r.id, text, back), kResultOk);
    EXPECT_NEAR(p.controller->normalizedParamToPlain(r.id, back), r.plain, 1e-9);
  }
}

TEST_F(ModuleTest, ConversionsAndTextsAgreeForEveryParameter) {
  Plugin p = CreateReady();
  for (ParamID id = 0; id < 4; ++id) {
    for (double v : {0.0, 0.1, 0.25, 0.5, 0.8, 1.0}) {
      SCOPED_TRACE("id " + std::to_string(id) + " at " + std::to_string(v));
      const double plain = p.controller->normalizedParamToPlain(id, v);
      EXPECT_NEAR(p.controller->plainParamToNormalized(id, plain), v, 1e-12);
      String128 text{};
      ASSERT_EQ(p.controller->getParamStringByValue(id, v, text), kResultOk);
      ParamValue back = -1.0;
      ASSERT_EQ(p.controller->getParamValueByString(id, text, back), kResultOk);
      // The text has the display precision: back within a display step of v.
      EXPECT_NEAR(p.controller->normalizedParamToPlain(id, back), plain, 0.051);
    }
  }
}

// "Preset" is a list of the presets' names: program k is reached both as k / (n - 1) (also in
// single precision, as some hosts send it) and as the middle of its share, (k + 0.5) / n.
TEST_F(ModuleTest, PresetIsAListOfThePresetsNames) {
  Plugin p = CreateReady();
  const char* names[] = {"FIR comb filter", "IIR comb filter", "All pass", "Delay"};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(names[k]);
    for (double v : {k / 3.0, static_cast<double>(static_cast<float>(k / 3.0)), (k + 0.5) / 4.0}) {
      String128 text{};
      ASSERT_EQ(p.controller->getParamStringByValue(kPresetId, v, text), kResultOk);
      EXPECT_EQ(Narrow(text), names[k]) << v;
      EXPECT_EQ(p.controller->normalizedParamToPlain(kPresetId, v), k) << v;
    }
    std::u16string name(names[k], names[k] + std::strlen(names[k]));
    ParamValue value = -1.0;
    ASSERT_EQ(p.controller->getParamValueByString(kPresetId, name.data(), value), kResultOk);
    EXPECT_EQ(value, k / 3.0);
  }
  ParamValue value = -1.0;
  EXPECT_EQ(p.controller->getParamValueByString(kPresetId, const_cast<TChar*>(u"delay"), value),
            kResultFalse);  // names are exact
  EXPECT_EQ(value, -1.0);
  // The bypass stays without texts of the controller's own; its list answers through the SDK.
  String128 text{};
  EXPECT_EQ(p.controller->getParamStringByValue(kBypassId, 1.0, text), kResultFalse);
  ASSERT_EQ(p.controller->getParamValueByString(kBypassId, const_cast<TChar*>(u"on"), value),
            kResultOk);
  EXPECT_EQ(value, 1.0);
  EXPECT_EQ(p.controller->plainParamToNormalized(kPresetId, 2.0), 2.0);  // unchanged
}

// The controller keeps what the host set on "Bypass" and "Preset" and answers it back; the
// processor changes only through the queues or a state load, and the controller follows it.
TEST_F(ModuleTest, BypassAndPresetKeepWhatTheHostSetAndFollowTheProcessor) {
  Plugin p = CreateReady();
  const std::vector<uint8> initial = GetState(*p.controller);
  const std::vector<double> effect = Render(*p.processor, Impulse(100), kSample64, 100);
  ASSERT_EQ(effect[44], 0.5);

  EXPECT_EQ(p.controller->setParamNormalized(kBypassId, 1.0), kResultOk);
  EXPECT_EQ(p.controller->setParamNormalized(kPresetId, 2.0 / 3.0), kResultOk);
  EXPECT_EQ(p.controller->getParamNormalized(kBypassId), 1.0);
  EXPECT_EQ(p.controller->getParamNormalized(kPresetId), 2.0 / 3.0);
  // The processor has not changed: not bypassed, still preset 0.
  EXPECT_EQ(Render(*p.processor, Impulse(100), kSample64, 100), effect);
  EXPECT_EQ(GetState(*p.controller), initial);

  // Queues change the processor, and the controller reports the processor's values.
  auto changes = Changes({{kBypassId, 0.0}, {kPresetId, 3.5 / 4.0}});
  ASSERT_EQ(Flush(*p.processor, changes.get()), kResultOk);
  EXPECT_EQ(p.controller->getParamNormalized(kBypassId), 0.0);
  EXPECT_EQ(p.controller->getParamNormalized(kPresetId), 1.0);        // preset 3 of 4
  EXPECT_EQ(StateValue(GetState(*p.controller), kFeedforward), 0.0);  // "Delay"

  // So does a state load, and a new set-up, which clears the bypass.
  std::vector<uint8> bypassed = initial;
  bypassed[32] = 1;
  ASSERT_EQ(SetState(*p.controller, bypassed), kResultOk);
  EXPECT_EQ(p.controller->getParamNormalized(kBypassId), 1.0);
  ProcessSetup setup{kRealtime, kSample64, 512, 44100.0};
  ASSERT_EQ(p.processor->setupProcessing(setup), kResultOk);
  EXPECT_EQ(p.controller->getParamNormalized(kBypassId), 0.0);
}

TEST_F(ModuleTest, UnknownIdsOutOfRangeValuesAndNullPointers) {
  Plugin p = CreateReady();
  const std::vector<uint8> initial = GetState(*p.controller);
  for (ParamID id : {ParamID{4}, ParamID{7}, ParamID{0x7FFFFFFF}, kNoParamId}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(p.controller->getParamNormalized(id), 0.0);
    EXPECT_EQ(p.controller->setParamNormalized(id, 0.5), kResultFalse);
    EXPECT_EQ(p.controller->normalizedParamToPlain(id, 0.3), 0.3);
    EXPECT_EQ(p.controller->plainParamToNormalized(id, 123.0), 123.0);
    String128 text{};
    EXPECT_EQ(p.controller->getParamStringByValue(id, 0.5, text), kResultFalse);
    ParamValue value = -1.0;
    EXPECT_EQ(p.controller->getParamValueByString(id, const_cast<TChar*>(u"1"), value),
              kResultFalse);
  }
  const double inf = std::numeric_limits<double>::infinity();
  for (double v : {std::nan(""), inf, -inf})
    EXPECT_EQ(p.controller->setParamNormalized(kDelay, v), kInvalidArgument);
  EXPECT_EQ(GetState(*p.controller), initial);

  // Texts of values no host should ask for still fit and end.
  for (double v : {-1.0, 2.0, std::nan(""), inf, -inf, 1e300, -1e300}) {
    for (ParamID id = 0; id < 4; ++id) {
      String128 text;
      std::fill(std::begin(text), std::end(text), u'#');
      ASSERT_EQ(p.controller->getParamStringByValue(id, v, text), kResultOk);
      EXPECT_LT(Narrow(text).size(), 32u) << id << " at " << v;
      EXPECT_EQ(text[127], 0);
    }
  }
  ParamValue value = 0.0;
  EXPECT_EQ(p.controller->getParamStringByValue(kDelay, 0.5, nullptr), kInvalidArgument);
  EXPECT_EQ(p.controller->getParamValueByString(kDelay, nullptr, value), kInvalidArgument);
  EXPECT_EQ(p.controller->getParamValueByString(kDelay, const_cast<TChar*>(u"fast"), value),
            kResultFalse);
  EXPECT_EQ(p.units->getProgramName(kPresetId, 0, nullptr), kInvalidArgument);
  EXPECT_EQ(p.controller->setComponentHandler(nullptr), kResultTrue);  // none was set
}

TEST_F(ModuleTest, UnitsAndTheFactoryPresets) {
  Plugin p = CreateReady();
  EXPECT_EQ(p.units->getUnitCount(), 1);
  UnitInfo unit{};
  ASSERT_EQ(p.units->getUnitInfo(0, unit), kResultOk);
  EXPECT_EQ(unit.id, 0);
  EXPECT_EQ(unit.parentUnitId, -1);
  EXPECT_EQ(unit.programListId, static_cast<ProgramListID>(kPresetId));  // "Factory Presets"
  EXPECT_EQ(Narrow(unit.name), "Root Unit");
  EXPECT_EQ(p.units->getUnitInfo(1, unit), kResultFalse);
  EXPECT_EQ(p.units->getUnitInfo(-1, unit), kResultFalse);

  EXPECT_EQ(p.units->getProgramListCount(), 1);
  ProgramListInfo list{};
  ASSERT_EQ(p.units->getProgramListInfo(0, list), kResultOk);
  EXPECT_EQ(list.id, static_cast<ProgramListID>(kPresetId));
  EXPECT_EQ(Narrow(list.name), "Factory Presets");
  EXPECT_EQ(list.programCount, 4);
  EXPECT_EQ(p.units->getProgramListInfo(1, list), kResultFalse);

  const std::pair<int32, const char*> names[] = {{0, "FIR comb filter"},
                                                 {1, "IIR comb filter"},
                                                 {2, "All pass"},
                                                 {3, "Delay"},
                                                 {9, ""},
                                                 {-1, ""}};
  for (const auto& [index, name] : names) {
    String128 text;
    std::fill(std::begin(text), std::end(text), u'#');
    ASSERT_EQ(p.units->getProgramName(kPresetId, index, text), kResultOk) << index;
    EXPECT_EQ(Narrow(text), name);
  }
  String128 text{};
  EXPECT_EQ(p.units->getProgramName(1, 0, text), kResultFalse);

  EXPECT_EQ(p.units->getSelectedUnit(), 0);
  UnitID byBus = 5;
  EXPECT_EQ(p.units->selectUnit(0), kNotImplemented);
  EXPECT_EQ(p.units->getProgramInfo(kPresetId, 0, "name", text), kNotImplemented);
  EXPECT_EQ(p.units->hasProgramPitchNames(kPresetId, 0), kNotImplemented);
  EXPECT_EQ(p.units->getProgramPitchName(kPresetId, 0, 60, text), kNotImplemented);
  EXPECT_EQ(p.units->getUnitByBus(kAudio, kInput, 0, 0, byBus), kNotImplemented);
  EXPECT_EQ(p.units->setUnitProgramData(0, 0, nullptr), kNotImplemented);

  auto controller2 = queryPtr<IEditController2>(p.component.get());
  ASSERT_TRUE(controller2);
  EXPECT_EQ(controller2->setKnobMode(kLinearMode), kResultOk);
  EXPECT_EQ(controller2->openHelp(0), kResultFalse);
  EXPECT_EQ(controller2->openAboutBox(1), kResultFalse);
}

TEST_F(ModuleTest, TheHostsOwnChangesAreNotEchoedToItsHandler) {
  Plugin p = CreateReady();
  auto handler = IPtr<host::ComponentHandler>::adopt(new host::ComponentHandler(true));
  ASSERT_EQ(p.controller->setComponentHandler(handler.get()), kResultOk);
  EXPECT_EQ(RefCount(static_cast<IComponentHandler*>(handler.get())), 2u);  // kept by the plug-in
  ASSERT_EQ(p.controller->setParamNormalized(kBlend, 0.3), kResultOk);
  auto changes = Changes({{kFeedback, 0.2}, {kBypassId, 1.0}, {kPresetId, 0.25}});
  Render(*p.processor, Impulse(64), kSample64, 64, changes.get());
  SetState(*p.controller, GetState(*p.controller));
  EXPECT_TRUE(handler->calls().empty());
  EXPECT_EQ(p.component->terminate(), kResultOk);
  EXPECT_EQ(RefCount(static_cast<IComponentHandler*>(handler.get())), 1u);  // released at terminate
}

}  // namespace
}  // namespace moduletest

// The controller side through the interfaces: the six parameters, conversions and texts,
// units and the program list, and what reaches the component handler.
#include "tests/module/ModuleHost.h"

#include "testing/CommaLocale.h"
#include "tools/vst3host/ComponentHandler.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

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

// plainParamToNormalized and normalizedParamToPlain are each other's inverse over every
// parameter's plain range ("Preset": preset k at k / 3; "Bypass": 0 and 1), and limit values
// outside it. A host that selects program 1 as plainParamToNormalized("Preset", 1) gets 1 / 3.
TEST_F(ModuleTest, ConversionsAreInverseForEveryParameterAndLimitOutsideTheRange) {
  Plugin p = CreateReady();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const struct {
    ParamID id;
    double plain;       // what the host asks for
    double normalized;  // plainParamToNormalized
    double back;        // normalizedParamToPlain of that
  } rows[] = {
      {kPresetId, 0, 0.0, 0},        {kPresetId, 1, 1 / 3.0, 1},
      {kPresetId, 2, 2 / 3.0, 2},    {kPresetId, 3, 1.0, 3},
      {kPresetId, 1.4, 1 / 3.0, 1},  {kPresetId, 7, 1.0, 3},
      {kPresetId, -2, 0.0, 0},       {kPresetId, kNaN, 0.0, 0},
      {kBypassId, 0, 0.0, 0},        {kBypassId, 1, 1.0, 1},
      {kBypassId, 3, 1.0, 1},        {kBypassId, -1, 0.0, 0},
      {kDelay, 0.1, 0.0, 0.1},       {kDelay, 250.075, 0.5, 250.075},
      {kDelay, 1000, 1.0, 1000},     {kDelay, 5000, 1.0, 1000},
      {kDelay, -5, 0.0, 0.1},        {kBlend, 37.5, 0.375, 37.5},
      {kBlend, 150, 1.0, 100},       {kFeedforward, -100, 0.0, -100},
      {kFeedforward, 25, 0.625, 25}, {kFeedforward, -400, 0.0, -100},
      {kFeedback, -90, 0.0, -90},    {kFeedback, 45, 0.75, 45},
      {kFeedback, 90, 1.0, 90},      {kFeedback, 91, 1.0, 90},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("id " + std::to_string(r.id) + ", plain " + std::to_string(r.plain));
    const double normalized = p.controller->plainParamToNormalized(r.id, r.plain);
    EXPECT_NEAR(normalized, r.normalized, 1e-12);
    EXPECT_NEAR(p.controller->normalizedParamToPlain(r.id, normalized), r.back, 1e-9);
  }
  // Normalised values outside 0..1 are limited too.
  const struct {
    ParamID id;
    double normalized;
    double plain;
  } outside[] = {{kPresetId, 1.5, 3},   {kPresetId, -1, 0},  {kBypassId, 2, 1},
                 {kBypassId, -1, 0},    {kDelay, 1.5, 1000}, {kDelay, -0.5, 0.1},
                 {kFeedback, kNaN, -90}};
  for (const auto& r : outside) {
    SCOPED_TRACE("id " + std::to_string(r.id) + ", normalised " + std::to_string(r.normalized));
    EXPECT_NEAR(p.controller->normalizedParamToPlain(r.id, r.normalized), r.plain, 1e-9);
  }
}

// A parameter's text reads back as a value whose text is the same, for every parameter: the
// table holds the values whose text once changed on the way ("-0.00" read back as 0.5, whose text
// is "0.00"), the loop any values at all.
TEST_F(ModuleTest, TextToValueToTextIsStableForEveryParameter) {
  Plugin p = CreateReady();
  const auto text = [&](ParamID id, double v) {
    String128 wide{};
    EXPECT_EQ(p.controller->getParamStringByValue(id, v, wide), kResultOk) << id << " at " << v;
    return Narrow(wide);
  };
  const auto stable = [&](ParamID id, double v) {
    const std::string first = text(id, v);
    std::u16string wide(first.begin(), first.end());
    ParamValue back = -1.0;
    EXPECT_EQ(p.controller->getParamValueByString(id, wide.data(), back), kResultOk) << first;
    EXPECT_EQ(text(id, back), first) << "id " << id << " at " << v << " read back as " << back;
    return first;
  };
  const struct {
    ParamID id;
    double normalized;
    const char* text;
  } rows[] = {
      {kFeedforward, 0.499999, "0.00"},
      {kFeedback, 0.499999, "0.00"},
      {kFeedforward, 0.5000001, "0.00"},
      {kFeedforward, 0.4999, "-0.02"},
      {kBlend, 0.0, "0.00"},
      {kDelay, 0.0, "0.1"},
      {kDelay, 0.5, "250.1"},
      {kFeedback, 0.75, "45.00"},
      {kPresetId, 0.4, "IIR comb filter"},
      {kBypassId, 0.75, "on"},
      {kBypassId, 0.5, "off"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(stable(r.id, r.normalized), r.text) << "id " << r.id << " at " << r.normalized;
  std::mt19937 random(16);
  std::uniform_real_distribution<double> anywhere(0.0, 1.0);
  for (ParamID id : {kPresetId, kBypassId, kDelay, kBlend, kFeedforward, kFeedback}) {
    for (int i = 0; i < 2000; ++i)
      stable(id, anywhere(random));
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
  // The bypass's texts are its list's, on above one half as the processor takes it.
  for (const auto& [v, name] :
       {std::pair<double, const char*>{1.0, "on"}, {0.51, "on"}, {0.5, "off"}, {0.0, "off"}}) {
    String128 text{};
    ASSERT_EQ(p.controller->getParamStringByValue(kBypassId, v, text), kResultOk);
    EXPECT_EQ(Narrow(text), name) << v;
    ASSERT_EQ(p.controller->getParamValueByString(kBypassId, text, value), kResultOk);
    EXPECT_EQ(value, std::string(name) == "on" ? 1.0 : 0.0);
  }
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
  EXPECT_TRUE(handler->calls().empty());
  // A state load is not the host's own change of a parameter: the host is told to read them all.
  SetState(*p.controller, GetState(*p.controller));
  ASSERT_EQ(handler->calls().size(), 1u);
  EXPECT_EQ(handler->calls()[0].flags, kParamValuesChanged);
  EXPECT_EQ(p.component->terminate(), kResultOk);
  EXPECT_EQ(RefCount(static_cast<IComponentHandler*>(handler.get())), 1u);  // released at terminate
}

}  // namespace
}  // namespace moduletest

// The binding on a test plug-in: identity, initialisation, buses and arrangements, parameter
// export and units, set-up, processing contained, and what reaches the component handler.
#include "tests/vst3/TestPlugin.h"

#include "framework/IEffectLock.h"
#include "platform/vst3sdk/StringConvert.h"
#include "tools/vst3host/ComponentHandler.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/MonoBlock.h"
#include "tools/vst3host/ParameterChanges.h"
#include "vst3/ArrangementForChannelCount.h"
#include "vst3/HostParameterIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <string>

using namespace vst;

namespace {

// Turns the interface's UTF-16 text into a std::string, so that the checks compare and print the
// characters and not the addresses of two arrays.
std::string Narrow(const char16* text) {
  return narrowUtf16(text);
}

// The returned pointer owns the new object's first reference. In calls such as Host()->asUnknown()
// it is a temporary that gives up that reference when the statement ends, so a host that must live
// longer has to be held by someone else.
IPtr<host::HostApplication> Host(const char16* name = u"Test Host") {
  return IPtr<host::HostApplication>::adopt(new host::HostApplication(name));
}

// True when another thread can take the plug-in lock at once.
bool LockIsFree(const IEffectBase& plugin) {
  // The attempt runs on a thread of its own because a recursive lock would let the calling thread
  // in even while it holds it. The same thread unlocks again, and get() waits for the answer, so
  // the lock is left as it was found.
  return std::async(std::launch::async,
                    [&] {
                      if (!plugin.TryLock())
                        return false;
                      plugin.Unlock();
                      return true;
                    })
      .get();
}

// Sends one block straight to the processor. With the default arguments it has no channels and no
// frames, so the call carries nothing but the parameter changes. The block is a local, so its data
// is valid only during the call.
tresult ProcessWith(IAudioProcessor& processor, IParameterChanges* changes, double* in = nullptr,
                    double* out = nullptr, int32 frames = 0) {
  host::MonoBlock block(in, out, frames, changes);
  // A missing array is a bus without channels here.
  block.input().numChannels = in ? 1 : 0;
  block.output().numChannels = out ? 1 : 0;
  return processor.process(block.data());
}

TEST(EffectVST3, IdentityAndInterfaces) {
  auto plugin = MakePlugin();
  EXPECT_STREQ(plugin->className(), "IEffectVST3");
  // The second argument decides whether base classes count: "SingleComponentEffect" is found with
  // true and not found with false, while the object's own class name needs no such search.
  EXPECT_TRUE(plugin->isTypeOf("IEffectVST3"));
  EXPECT_TRUE(plugin->isTypeOf("SingleComponentEffect", true));
  EXPECT_TRUE(plugin->isTypeOf("FObject", true));
  EXPECT_FALSE(plugin->isTypeOf("SingleComponentEffect", false));

  void* units = nullptr;
  // A successful query hands over a counted reference, hence the release below. It is made through
  // IUnitInfo because the void pointer holds the address of that base, which need not be the
  // object's start.
  ASSERT_EQ(plugin->queryInterface(IUnitInfo::iid, &units), kResultOk);
  EXPECT_EQ(units, static_cast<IUnitInfo*>(plugin.get()));
  static_cast<IUnitInfo*>(units)->release();
  // One identity, whichever interface is asked.
  void* fromComponent = nullptr;
  void* fromUnits = nullptr;
  // The object reaches FUnknown through several interface bases, so the casts pick the one whose
  // queryInterface is called. Hosts compare FUnknown pointers to tell whether two interfaces
  // belong to one object, so both answers have to be the same address.
  static_cast<IComponent*>(plugin.get())->queryInterface(FUnknown::iid, &fromComponent);
  static_cast<IUnitInfo*>(plugin.get())->queryInterface(FUnknown::iid, &fromUnits);
  EXPECT_EQ(fromComponent, fromUnits);
  static_cast<FUnknown*>(fromComponent)->release();
  static_cast<FUnknown*>(fromUnits)->release();
  // One reference, the one `plugin` holds, shows that the three queries above were each balanced
  // by a release.
  EXPECT_EQ(RefCount(static_cast<IComponent*>(plugin.get())), 1u);
  EXPECT_EQ(plugin->queryInterface(IUnitInfo::iid, nullptr), kInvalidArgument);
}

TEST(EffectVST3, ConstructionConnectsChannelsAndNamesBuses) {
  auto mono = MakePlugin();
  // The channels are connected by construction alone; initialize() has not been called on these
  // plug-ins.
  EXPECT_TRUE(mono->GetInputChannel(0)->IsConnected());
  EXPECT_TRUE(mono->GetOutputChannel(0)->IsConnected());
  EXPECT_NE(mono->GetBypassDelayLine(), nullptr);
  EXPECT_STREQ(mono->GetInputBusLabel(0), "Main Input");
  EXPECT_STREQ(mono->GetOutputBusLabel(0), "Output");

  // The arguments are the channel layout, MIDI input and separate output buses. Four output
  // channels become two stereo buses, which is why their labels are numbered while a single one is
  // plain "Output".
  auto multi = MakePlugin("2-4", false, true);
  EXPECT_EQ(multi->OutputBusLabelCount(), 2);
  EXPECT_STREQ(multi->GetOutputBusLabel(0), "Output 1");
  EXPECT_STREQ(multi->GetOutputBusLabel(1), "Output 2");

  auto instrument = MakePlugin("0-2");
  EXPECT_EQ(instrument->GetBypassDelayLine(), nullptr);  // nothing to delay
}

TEST(EffectVST3, ArrangementsByChannelCount) {
  // The nonzero masks have one bit set per channel: 5 channels give 0x37, binary 110111, with five
  // bits. Counts outside 1 to 6, negative ones included, give 0, the empty arrangement.
  const std::pair<int, SpeakerArrangement> table[] = {{0, 0},     {1, 0x80000},  {2, 0x3},
                                                      {3, 0x103}, {4, 0xF00000}, {5, 0x37},
                                                      {6, 0x3F},  {7, 0},        {-1, 0}};
  for (const auto& [channels, arrangement] : table)
    EXPECT_EQ(ArrangementForChannelCount(channels), arrangement) << channels << " channels";
}

// A plug-in layout and the buses it should lead to. Only the first audio bus of each direction is
// examined further, and firstIn is not looked at when audioIn is 0.
struct BusCase {
  const char* channels;
  bool midi;
  bool multiOutput;
  int32 audioIn, audioOut, eventIn;
  SpeakerArrangement firstIn, firstOut;
  const char* firstOutName;
};

TEST(EffectVST3, InitializeCreatesTheBusesOfTheLayout) {
  const BusCase cases[] = {
      {"1-1", false, false, 1, 1, 0, 0x80000, 0x80000, "Output"},
      {"2-2", true, false, 1, 1, 1, 0x3, 0x3, "Output"},
      {"1-7", false, false, 1, 1, 0, 0x80000, 0, "Output"},  // no arrangement for 7 channels
      {"0-2", false, false, 0, 1, 0, 0, 0x3, "Output"},
      {"7-2", false, false, 0, 1, 0, 0, 0x3, "Output"},  // no input bus beyond 6 channels
      {"2-4", false, true, 1, 2, 0, 0x3, 0x3, "Output 1"},
  };
  for (const BusCase& c : cases) {
    SCOPED_TRACE(c.channels);
    auto plugin = MakePlugin(c.channels, c.midi, c.multiOutput);
    ASSERT_EQ(plugin->initialize(Host()->asUnknown()), kResultOk);
    EXPECT_EQ(plugin->getBusCount(kAudio, kInput), c.audioIn);
    EXPECT_EQ(plugin->getBusCount(kAudio, kOutput), c.audioOut);
    EXPECT_EQ(plugin->getBusCount(kEvent, kInput), c.eventIn);
    BusInfo info{};
    // 99 is an arrangement no row expects. The "1-7" row expects 0, so starting from 0 would hide
    // a call that wrote nothing.
    SpeakerArrangement arrangement = 99;
    if (c.audioIn > 0) {
      ASSERT_EQ(plugin->getBusInfo(kAudio, kInput, 0, info), kResultOk);
      EXPECT_EQ(Narrow(info.name), "Main Input");
      EXPECT_EQ(info.busType, kMain);
      EXPECT_EQ(info.flags, BusInfo::kDefaultActive);
      plugin->getBusArrangement(kInput, 0, arrangement);
      EXPECT_EQ(arrangement, c.firstIn);
    }
    ASSERT_EQ(plugin->getBusInfo(kAudio, kOutput, 0, info), kResultOk);
    EXPECT_EQ(Narrow(info.name), c.firstOutName);
    EXPECT_EQ(info.flags, BusInfo::kDefaultActive);
    plugin->getBusArrangement(kOutput, 0, arrangement);
    EXPECT_EQ(arrangement, c.firstOut);
    if (c.eventIn > 0) {
      ASSERT_EQ(plugin->getBusInfo(kEvent, kInput, 0, info), kResultOk);
      EXPECT_EQ(Narrow(info.name), "MIDI Input");
      EXPECT_EQ(info.channelCount, 1);
    }
    // A multi-output plug-in offers no bypass parameter.
    ParameterInfo p{};
    // With presets present, "Preset" takes index 0 and "Bypass" index 1. When bypass is not
    // offered, another parameter moves up to index 1, so the identifier found there tells the two
    // cases apart.
    plugin->getParameterInfo(1, p);
    EXPECT_EQ(p.id == kBypassParamId, !c.multiOutput);
  }
}

TEST(EffectVST3, SecondInitializeExportsNothingButStillIdentifiesAndLoadsPreset0) {
  auto plugin = MakePlugin();
  ASSERT_EQ(plugin->initialize(Host(u"REAPER")->asUnknown()), kResultOk);
  // The code is worked out from the name the host context reports, so the second call below, with
  // another host, has to change it.
  EXPECT_EQ(plugin->GetHostCode(), 1);
  // Moves the parameter away from preset 0's value of 0.5, so that the reload by the second call
  // can be seen.
  plugin->GetParameter(0)->SetValue(2.0);
  plugin->log.clear();

  // The refusal covers only the export: the counts below stay at 6 parameters and 1 input bus,
  // where a repeated export would have added to them. The log was cleared above, so the one
  // "HostIdentified" belongs to this call.
  EXPECT_EQ(plugin->initialize(Host(u"Ardour 8")->asUnknown()), kResultFalse);
  EXPECT_EQ(plugin->GetHostCode(), 28);
  EXPECT_EQ(plugin->getParameterCount(), 6);
  EXPECT_EQ(plugin->getBusCount(kAudio, kInput), 1);
  EXPECT_EQ(plugin->GetParameter(0)->GetValue(), 0.5);  // preset 0 again
  EXPECT_EQ(std::count(plugin->log.begin(), plugin->log.end(), "HostIdentified"), 1);

  // A context without IHostApplication leaves the host unidentified.
  auto other = MakePlugin();
  auto bare = IPtr<FObject>::adopt(new FObject);
  EXPECT_EQ(other->initialize(bare.get()), kResultOk);
  EXPECT_EQ(other->GetHostCode(), -1);
  // terminate() empties the parameter and bus lists. That is what lets the next initialize()
  // export them again and return kResultOk, unlike the repeated call above.
  EXPECT_EQ(other->terminate(), kResultOk);
  EXPECT_EQ(other->getParameterCount(), 0);
  EXPECT_EQ(other->getBusCount(kAudio, kOutput), 0);
  EXPECT_EQ(other->initialize(Host()->asUnknown()),
            kResultOk);  // terminate makes it initialisable again
}

// What the host should see of one parameter. `unit` is the id of the group the parameter belongs
// to, 0 being the root, and defaultValue is normalised to the range 0 to 1.
struct ExportRow {
  ParamID id;
  const char* title;
  const char* units;
  int32 stepCount;
  double defaultValue;
  int32 flags;
  UnitID unit;
};

TEST(EffectVST3, ParametersAreExportedByKindWithUnitsForGroups) {
  auto plugin = MakePlugin();
  ASSERT_EQ(plugin->initialize(Host()->asUnknown()), kResultOk);
  // The rows are in export order: the two parameters the binding adds, then the plug-in's own,
  // whose ids are their framework indices. "Steps" runs to 10 and defaults to 3, hence 0.3, and is
  // exported with a step count of 0 although it holds whole numbers.
  const ExportRow rows[] = {
      {kPresetParamId, "Preset", "", 1, 0.0, 0x8008, 0},  // a list of the two presets
      {kBypassParamId, "Bypass", "", 1, 0.0, 0x10009, 0},
      {0, "Gain", "dB", 0, std::sqrt(0.25), 0x1, 0},  // default on the curve: (0.5 / 2)^(1/2)
      {1, "Switch", "", 1, 0.0, 0x8, 1},              // a value text stands for the unit
      {2, "Mode", "", 1, 0.0, 0x9, 1},                // one string per value text: "A", ""
      {3, "Steps", "st", 0, 0.3, 0x1, 2},
  };
  ASSERT_EQ(plugin->getParameterCount(), 6);  // the KindNone parameter is not exported
  for (int32 i = 0; i < 6; ++i) {
    const ExportRow& row = rows[i];
    SCOPED_TRACE(row.title);
    ParameterInfo info{};
    ASSERT_EQ(plugin->getParameterInfo(i, info), kResultOk);
    EXPECT_EQ(info.id, row.id);
    EXPECT_EQ(Narrow(info.title), row.title);
    EXPECT_EQ(Narrow(info.units), row.units);
    EXPECT_EQ(info.stepCount, row.stepCount);
    // A tolerance is used because the default passes through the parameter's curve, where the last
    // bits may round differently.
    EXPECT_NEAR(info.defaultNormalizedValue, row.defaultValue, 1e-12);
    EXPECT_EQ(info.flags, row.flags);
    EXPECT_EQ(info.unitId, row.unit);
  }
  // List string j is the text of value j, empty where no value text has it.
  String128 text{};
  // Naming the base class bypasses the plug-in's override, so this reads the strings stored in the
  // controller's own list parameter. "Mode" has two entries: 0.0 selects the first, "A", and 1.0
  // the second, which has no text.
  EXPECT_EQ(plugin->SingleComponentEffect::getParamStringByValue(2, 0.0, text), kResultOk);
  EXPECT_EQ(Narrow(text), "A");
  EXPECT_EQ(plugin->SingleComponentEffect::getParamStringByValue(2, 1.0, text), kResultOk);
  EXPECT_EQ(Narrow(text), "");
  EXPECT_EQ(plugin->SingleComponentEffect::getParamStringByValue(kBypassParamId, 1.0, text),
            kResultOk);
  EXPECT_EQ(Narrow(text), "on");

  // The root and the two groups "Tone" and "Time". Their ids equal their indices, and they are the
  // numbers the last column of the table above refers to.
  EXPECT_EQ(plugin->getUnitCount(), 3);
  UnitInfo unit{};
  const std::pair<int32, const char*> units[] = {{0, "Root Unit"}, {1, "Tone"}, {2, "Time"}};
  for (const auto& [index, name] : units) {
    ASSERT_EQ(plugin->getUnitInfo(index, unit), kResultOk) << name;
    EXPECT_EQ(unit.id, index);
    // The root has no parent, written as -1; the groups hang directly below it, so their parent is
    // 0.
    EXPECT_EQ(unit.parentUnitId, index == 0 ? -1 : 0);
    // The root unit names the factory presets' list.
    EXPECT_EQ(unit.programListId, index == 0 ? static_cast<int32>(kPresetParamId) : -1);
    EXPECT_EQ(Narrow(unit.name), name);
  }
  for (int32 index : {3, -1, INT32_MIN})
    EXPECT_EQ(plugin->getUnitInfo(index, unit), kResultFalse) << index;

  // Without presets there is no preset parameter.
  auto plain = MakePlugin("1-1", false, false, 0);
  ASSERT_EQ(plain->initialize(Host()->asUnknown()), kResultOk);
  ParameterInfo first{};
  plain->getParameterInfo(0, first);
  EXPECT_EQ(first.id, kBypassParamId);
  EXPECT_EQ(plain->getProgramListCount(), 0);
  ASSERT_EQ(plain->getUnitInfo(0, unit), kResultOk);
  EXPECT_EQ(unit.programListId, -1);
}

TEST(EffectVST3, ConversionsUseTheFrameworkParameters) {
  auto plugin = MakePlugin();
  ASSERT_EQ(plugin->initialize(Host()->asUnknown()), kResultOk);
  // "Steps" (KindInt): the controller's text and value follow the framework, not the list.
  String128 text{};
  // Normalised 0.3 on a scale up to 10 is 3, and in the other direction the text "7" becomes 7 /
  // 10 = 0.7.
  ASSERT_EQ(plugin->getParamStringByValue(3, 0.3, text), kResultOk);
  EXPECT_EQ(Narrow(text), "3");
  ParamValue value = -1.0;
  // The interface takes a non-const pointer for the text, so the literal needs the cast.
  ASSERT_EQ(plugin->getParamValueByString(3, const_cast<TChar*>(u"7"), value), kResultOk);
  EXPECT_DOUBLE_EQ(value, 0.7);
  // "Switch": value texts are consulted.
  ASSERT_EQ(plugin->getParamStringByValue(1, 1.0, text), kResultOk);
  EXPECT_EQ(Narrow(text), "on");
  // Text and value are not symmetric here: 1.0 is shown as "on", but reading "on" back is refused
  // for a framework parameter. The bypass parameter below, a list in the container, does accept
  // its own text.
  EXPECT_EQ(plugin->getParamValueByString(1, const_cast<TChar*>(u"on"), value),
            kResultFalse);  // no number
  // The bypass ID goes to the container's list parameter.
  ASSERT_EQ(plugin->getParamValueByString(kBypassParamId, const_cast<TChar*>(u"on"), value),
            kResultOk);
  EXPECT_EQ(value, 1.0);
  EXPECT_EQ(plugin->normalizedParamToPlain(kPresetParamId, 0.9), 1.0);  // preset 1 of 2
  EXPECT_EQ(plugin->normalizedParamToPlain(4, 0.25), 0.25);  // KindNone: not in the container
}

TEST(EffectVST3, SetBusArrangementsAgainstTheConfigurations) {
  auto plugin = MakePlugin("1-1 2-2");  // buses in the first configuration's layout
  ASSERT_EQ(plugin->initialize(Host()->asUnknown()), kResultOk);
  SpeakerArrangement mono = SpeakerArr::kMono, stereo = SpeakerArr::kStereo,
                     surround = SpeakerArr::k51;
  EXPECT_EQ(plugin->GetLayoutChannels(), 1);

  // Each side is a width the plug-in knows, but the pair has to match one configuration as a
  // whole. The refusal also leaves the channels disconnected, as the next two checks show.
  EXPECT_EQ(plugin->setBusArrangements(&mono, 1, &stereo, 1), kResultFalse);  // no "1-2"
  EXPECT_FALSE(plugin->GetInputChannel(0)->IsConnected());
  EXPECT_FALSE(plugin->GetOutputChannel(0)->IsConnected());
  EXPECT_EQ(plugin->setBusArrangements(&surround, 1, &surround, 1), kResultFalse);

  // Buses of the right width stay; others are replaced by new ones at the end of the list. The
  // layout follows while inactive.
  EXPECT_EQ(plugin->setBusArrangements(&mono, 1, &mono, 1), kResultTrue);
  BusInfo info{};
  plugin->getBusInfo(kAudio, kInput, 0, info);
  // The name tells whether the bus survived. "Main Input" is the one made by initialize(); a bus
  // created as a replacement is called plain "Input", as after the change to stereo below.
  EXPECT_EQ(Narrow(info.name), "Main Input");
  EXPECT_EQ(info.channelCount, 1);

  EXPECT_EQ(plugin->setBusArrangements(&stereo, 1, &stereo, 1), kResultTrue);
  EXPECT_EQ(plugin->GetLayoutChannels(), 2);
  ASSERT_EQ(plugin->getBusCount(kAudio, kInput), 1);
  plugin->getBusInfo(kAudio, kInput, 0, info);
  EXPECT_EQ(Narrow(info.name), "Input");
  EXPECT_EQ(info.channelCount, 2);

  // Returning to mono replaces the stereo buses once more, since the widths differ again. The new
  // output bus has to be active by default like the one it succeeds, because the flags are what
  // the host reads.
  EXPECT_EQ(plugin->setBusArrangements(&mono, 1, &mono, 1), kResultTrue);
  EXPECT_EQ(plugin->GetLayoutChannels(), 1);
  plugin->getBusInfo(kAudio, kInput, 0, info);
  EXPECT_EQ(info.channelCount, 1);
  plugin->getBusInfo(kAudio, kOutput, 0, info);
  EXPECT_EQ(Narrow(info.name), "Output");
  EXPECT_EQ(info.channelCount, 1);
  EXPECT_EQ(info.flags, BusInfo::kDefaultActive);

  // Absent arrangements count no channels.
  EXPECT_EQ(plugin->setBusArrangements(nullptr, 1, nullptr, 1), kResultFalse);
  EXPECT_EQ(plugin->setBusArrangements(&mono, 0, &mono, -3), kResultFalse);
}

TEST(EffectVST3, SetupProcessing) {
  auto plugin = MakePlugin();
  ASSERT_EQ(plugin->initialize(Host()->asUnknown()), kResultOk);
  // Bypass is switched on so that both outcomes are visible: a refused set-up must leave it on, an
  // accepted one must clear it.
  plugin->SetBypassed(true);
  plugin->log.clear();
  // Sample size 2 is neither of the two supported sizes, 0 and 1. The rate of 96000 differs from
  // the current 44100, which shows that the refusal comes before anything is taken over.
  ProcessSetup bad{kRealtime, 2, 256, 96000.0};
  EXPECT_EQ(plugin->setupProcessing(bad), kResultFalse);
  EXPECT_TRUE(plugin->IsBypassed());
  EXPECT_EQ(plugin->GetSampleRate(), 44100.0);
  EXPECT_TRUE(plugin->log.empty());

  ProcessSetup good{kOffline, kSample64, 256, 96000.0};
  EXPECT_EQ(plugin->setupProcessing(good), kResultOk);
  EXPECT_FALSE(plugin->IsBypassed());
  EXPECT_EQ(plugin->GetSampleRate(), 96000.0);
  EXPECT_EQ(plugin->GetMaxBlockSize(), 256);
  // Comparing the whole log requires exactly one notification, not just at least one.
  EXPECT_EQ(plugin->log, EventLog{"PrepareToProcess"});
  for (int32 size : {0, 1})
    EXPECT_EQ(plugin->canProcessSampleSize(size), kResultTrue);
  for (int32 size : {2, -1})
    EXPECT_EQ(plugin->canProcessSampleSize(size), kResultFalse);
  EXPECT_EQ(plugin->setProcessing(1), kNotImplemented);
  EXPECT_EQ(plugin->getTailSamples(), 0u);
}

// What the process call swallows never reaches the host and leaves no lock held; debug builds
// say on stderr which method swallowed what, release builds say nothing.
TEST(EffectVST3, AFailingParameterChangeIsContainedAndReleasesTheLock) {
  auto plugin = MakePlugin();
  ASSERT_EQ(plugin->initialize(Host()->asUnknown()), kResultOk);
  ProcessSetup setup{kRealtime, kSample64, 64, 44100.0};
  ASSERT_EQ(plugin->setupProcessing(setup), kResultOk);
  host::ParameterChanges changes;
  // Parameter 0 starts at 0.5, so the host's change gives it a new value and reaches the hook that
  // is told to throw.
  changes.addChange(0, 0, 1.0);
  plugin->throwOnChange = true;
  testing::internal::CaptureStderr();
  // The exception has to end inside process() and come back as an error code, since it must not
  // cross the binary interface into the host.
  EXPECT_EQ(ProcessWith(*plugin, &changes), kInternalError);
  // Captured text is collected before further checks, so that only what the failing block wrote is
  // in it; the comparison waits until the end because it depends on the build type.
  const std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(LockIsFree(*plugin));
  EXPECT_EQ(plugin->RefusedBlocks(), 0);  // the processing lock was released too
  plugin->throwOnChange = false;
  // The same change, sent again, goes through, so the failure left the plug-in usable.
  EXPECT_EQ(ProcessWith(*plugin, &changes), kResultOk);
#ifdef NDEBUG
  EXPECT_EQ(reported, "");
#else
  EXPECT_NE(reported.find("process swallowed an exception"), std::string::npos) << reported;
#endif
}

// A plug-in set up for 64-bit blocks, with an editor that logs into `editorLog`.
IPtr<TestPlugin> ProcessingWithEditor(EventLog& editorLog) {
  // The log is set before a view is created, so the editor has somewhere to write from the start.
  // It is held by address: both callers declare it before the plug-in, so it is destroyed after
  // it. The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
  auto plugin = MakePlugin();
  plugin->editorLog = &editorLog;
  ProcessSetup setup{kRealtime, kSample64, 64, 44100.0};
  EXPECT_EQ(plugin->initialize(Host()->asUnknown()), kResultOk);
  EXPECT_EQ(plugin->setupProcessing(setup), kResultOk);
  return plugin;
}

TEST(EffectVST3, HostChangesReachTheEditorAndTheEffect) {
  EventLog editorLog;
  auto plugin = ProcessingWithEditor(editorLog);
  auto view = IPtr<IPlugView>::adopt(plugin->createView("editor"));
  int parent = 0;
  ASSERT_EQ(AttachAsHost(*view, &parent), kResultOk);
  // Attaching brings the controls up to date, which is logged too; clearing leaves only what the
  // host's changes cause.
  editorLog.clear();
  host::ParameterChanges changes;
  changes.addChange(3, 0, 0.25);
  changes.addChange(0, 0, std::nan(""));  // kept, and not shown
  ASSERT_EQ(ProcessWith(*plugin, &changes), kResultOk);
  EXPECT_EQ(plugin->GetParameter(3)->GetValue(), 3.0);  // rounded to the integer step
  EXPECT_EQ(plugin->GetParameter(0)->GetValue(), 0.5);
  // The editor gets the host's own 0.25, while the parameter turns 0.25 * 10 = 2.5 into 3. The
  // single entry also shows that the NaN caused no update, although the block itself succeeded.
  EXPECT_EQ(editorLog, EventLog{"update-normalized 3 0.250000"});
}

// While no view shows its editor, host changes reach only the effect; a view that is attached
// brings every control of its own editor up to its parameter before its window opens.
TEST(EffectVST3, AnEditorThatShowsNowhereCatchesUpWhenItShows) {
  EventLog editorLog;
  auto plugin = ProcessingWithEditor(editorLog);
  int parent = 0;
  // This view is shown and removed again but not destroyed, so a view still exists during the next
  // block while none is showing.
  auto first = IPtr<IPlugView>::adopt(plugin->createView("editor"));
  ASSERT_EQ(AttachAsHost(*first, &parent), kResultOk);
  ASSERT_EQ(first->removed(), kResultOk);
  editorLog.clear();

  host::ParameterChanges changes;
  changes.addChange(3, 0, 0.25);
  ASSERT_EQ(ProcessWith(*plugin, &changes), kResultOk);
  EXPECT_TRUE(editorLog.empty());
  EXPECT_EQ(plugin->GetParameter(3)->GetValue(), 3.0);

  auto second = IPtr<IPlugView>::adopt(plugin->createView("editor"));
  ASSERT_EQ(AttachAsHost(*first, &parent), kResultOk);
  ASSERT_EQ(AttachAsHost(*second, &parent), kResultOk);
  // Attaching reads the stored parameters, not the last host message: index 3 shows 0.3, from the
  // rounded value 3, and not the 0.25 that was sent. Index 4 is updated as well, although the host
  // never sees that parameter. The window opens last, so it does not appear with old values.
  const EventLog oneView = {"update-normalized 0 0.500000", "update-normalized 1 0.000000",
                            "update-normalized 2 0.000000", "update-normalized 3 0.300000",
                            "update-normalized 4 0.000000", "open-window"};
  // Each of the two attachments must log the complete sequence, one after the other.
  EventLog twoViews = oneView;
  twoViews.insert(twoViews.end(), oneView.begin(), oneView.end());
  EXPECT_EQ(WithoutRunLoop(editorLog), twoViews);

  // One view closing leaves the other showing; with none left, changes wait again.
  ASSERT_EQ(first->removed(), kResultOk);
  editorLog.clear();
  changes.clear();
  changes.addChange(3, 0, 0.5);
  ASSERT_EQ(ProcessWith(*plugin, &changes), kResultOk);
  EXPECT_EQ(WithoutRunLoop(editorLog), EventLog{"update-normalized 3 0.500000"});
  // The view goes away without removed() being called first. It must stop counting as showing all
  // the same, or the next block would try to update an editor that no longer exists.
  second.reset();  // destroyed while attached
  editorLog.clear();
  ASSERT_EQ(ProcessWith(*plugin, &changes), kResultOk);
  EXPECT_TRUE(editorLog.empty());
}

TEST(EffectVST3, EditsAndLatencyReachTheComponentHandler) {
  auto plugin = MakePlugin();
  ASSERT_EQ(plugin->initialize(Host()->asUnknown()), kResultOk);
  // Without a handler nothing is sent and nothing fails.
  plugin->BeginParameterEdit(0);
  plugin->SetParameterFromEditor(0, 0.5);
  plugin->SetLatencySamples(4);

  auto handler = IPtr<host::ComponentHandler>::adopt(new host::ComponentHandler);
  ASSERT_EQ(plugin->setComponentHandler(handler.get()), kResultOk);
  plugin->BeginParameterEdit(3);
  // 2.0 lies beyond the normalised range. The parameter stops at its maximum, 10, as the last line
  // checks, while the handler is passed 2.0.
  plugin->SetParameterFromEditor(3, 2.0);  // stored value limited, reported as given
  plugin->EndParameterEdit(3);
  // An index without a parameter sends nothing, so the total stays at four calls: begin, perform,
  // end and the restart for the new latency.
  plugin->BeginParameterEdit(9);  // no such parameter
  plugin->SetLatencySamples(16);
  const auto calls = handler->calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, host::HandlerCall::BeginEdit);
  EXPECT_EQ(calls[0].id, 3u);
  EXPECT_EQ(calls[1].kind, host::HandlerCall::PerformEdit);
  EXPECT_EQ(calls[1].id, 3u);
  EXPECT_EQ(calls[1].value, 2.0);
  EXPECT_EQ(calls[2].kind, host::HandlerCall::EndEdit);
  EXPECT_EQ(calls[3].kind, host::HandlerCall::RestartComponent);
  EXPECT_EQ(calls[3].flags, kLatencyChanged);
  EXPECT_EQ(plugin->getLatencySamples(), 16u);
  EXPECT_EQ(plugin->GetParameter(3)->GetValue(), 10.0);
}

TEST(EffectVST3, HostParameterMenuNeedsHandler3AndAView) {
  auto plugin = MakePlugin();
  ASSERT_EQ(plugin->initialize(Host()->asUnknown()), kResultOk);
  // The menu needs a handler, its IComponentHandler3 interface and an open view. The next three
  // requests each lack one of these and must do nothing; the last one has them all.
  plugin->ShowHostParameterMenu(0, 5, 6);  // no handler

  // The constructor argument decides whether this handler offers IComponentHandler3.
  auto plainHandler = IPtr<host::ComponentHandler>::adopt(new host::ComponentHandler(false));
  plugin->setComponentHandler(plainHandler.get());
  auto view = IPtr<IPlugView>::adopt(plugin->createView("editor"));
  plugin->ShowHostParameterMenu(0, 5, 6);  // no IComponentHandler3
  EXPECT_TRUE(plainHandler->calls().empty());

  auto handler = IPtr<host::ComponentHandler>::adopt(new host::ComponentHandler(true));
  plugin->setComponentHandler(handler.get());
  // Releasing the only reference destroys the view, leaving the capable handler without one.
  view.reset();
  plugin->ShowHostParameterMenu(0, 5, 6);  // no view open
  EXPECT_TRUE(handler->calls().empty());

  auto first = IPtr<IPlugView>::adopt(plugin->createView("editor"));
  auto second = IPtr<IPlugView>::adopt(plugin->createView("editor"));
  plugin->ShowHostParameterMenu(2, 17, 42);
  const auto calls = handler->calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, host::HandlerCall::CreateContextMenu);
  EXPECT_TRUE(calls[0].hasParamId);
  EXPECT_EQ(calls[0].id, 2u);
  // With two views open, the menu is created for the one that was opened first.
  EXPECT_EQ(calls[0].view, first.get());
  const IPtr<host::ContextMenu> menu = handler->lastMenu();
  ASSERT_TRUE(menu);
  const auto popups = menu->popups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].x, 17);
  EXPECT_EQ(popups[0].y, 42);
  EXPECT_EQ(RefCount(static_cast<IContextMenu*>(menu.get())),
            2u);  // the handler's and ours: the plug-in released its own
}

}  // namespace

// The single-component object as a host sees it: identity, life cycle, buses, parameters, edits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/vst3sdk/IPlugView.h"
#include "platform/vst3sdk/IProcessContextRequirements.h"
#include "platform/vst3sdk/RangeParameter.h"
#include "platform/vst3sdk/SingleComponentEffect.h"
#include "platform/vst3sdk/StringConvert.h"
#include "platform/vst3sdk/StringListParameter.h"
#include "tools/vst3host/ComponentHandler.h"
#include "tools/vst3host/HostApplication.h"

namespace vst {
namespace {

// A plug-in as a binding writes one: adds an interface, buses and parameters at initialize.
class TestEffect : public SingleComponentEffect, public IProcessContextRequirements {
public:
  // The counter belongs to the test and must outlive the object, because the destructor writes
  // through this pointer.
  explicit TestEffect(int* destroyed) : destroyed_(destroyed) {}
  ~TestEffect() override { ++*destroyed_; }

  const char8* className() const override { return "TestEffect"; }
  // With askBaseClass false only the class's own name matches. Otherwise a name that fails here
  // goes up the chain, which is how "FObject" is reached.
  bool isTypeOf(const char8* name, bool askBaseClass = true) const override {
    return namesEqual(name, "TestEffect") ||
           (askBaseClass && SingleComponentEffect::isTypeOf(name, true));
  }
  // The added interface is tried first and the rest goes to the base class. A null obj skips the
  // first step, so the base class alone decides the answer for it.
  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) noexcept override {
    if (obj != nullptr && answerQuery<IProcessContextRequirements>(queriedIid, this, obj))
      return kResultOk;
    return SingleComponentEffect::queryInterface(queriedIid, obj);
  }
  // Both base classes must share one count: the identity test takes a reference through
  // IProcessContextRequirements and expects to see it in effect->getRefCount().
  VST_REFCOUNT_METHODS(SingleComponentEffect)
  uint32 PLUGIN_API getProcessContextRequirements() override { return kNeedTempo; }

  // The base class runs first, and any result but kResultOk returns before something is added. A
  // repeated call, answered with kResultFalse, therefore cannot add the buses and parameters a
  // second time.
  tresult PLUGIN_API initialize(FUnknown* context) noexcept override {
    const tresult result = SingleComponentEffect::initialize(context);
    if (result != kResultOk)
      return result;
    addAudioInput(u"Main Input", SpeakerArr::kMono);
    addAudioOutput(u"Output", SpeakerArr::kStereo);
    addEventInput(u"MIDI Input", 1);
    // ID 0 with a plain range of 0.1 to 1000: normalized 0.5 becomes 0.1 + 0.5 * 999.9 = 500.05,
    // the value the text test below relies on.
    auto delay = std::make_unique<RangeParameter>(u"Delay", 0, u"ms", 0.1, 1000.0, 1.0);
    delay->setPrecision(1);
    parameters.addParameter(std::move(delay));
    auto bypass = std::make_unique<StringListParameter>(u"Bypass", 0x62706173);
    // The order of the strings fixes their values: "on" comes second and so sits at normalized
    // 1.0, and two entries make a stepCount of 1.
    bypass->appendString("off");
    bypass->appendString("on");
    // The order of adding gives the index, so the bypass is parameter 1 for getParameterInfo,
    // while the value and text calls find it by its ID 0x62706173.
    parameters.addParameter(std::move(bypass));
    return kResultOk;
  }

  // An index without a bus reads as inactive, so a false answer alone does not prove that the bus
  // exists.
  bool busActive(MediaType type, BusDirection dir, int32 index) {
    const Bus* bus = getBusList(type, dir)->at(index);
    return bus != nullptr && bus->isActive();
  }
  // Opens the stored setup to the tests, which check that it outlives terminate().
  const ProcessSetup& setup() const { return processSetup; }

private:
  int* destroyed_;
};

// The component and controller pointers are only borrowed views of effect and take no reference,
// so each test starts at count 1. They are initialized from effect and must stay declared after
// it.
struct EffectFixture : ::testing::Test {
  int destroyed = 0;
  TestEffect* effect = new TestEffect(&destroyed);  // count 1, owned by the test
  IComponent* component = effect;
  IEditController* controller = effect;
  host::HostApplication* hostApp = new host::HostApplication(u"Test");

  // A test may give up the last reference itself, as the identity test does. The destructor has
  // then raised destroyed, and another release would touch a deleted object.
  void TearDown() override {
    if (destroyed == 0)
      effect->release();
    hostApp->release();
  }
};

// A successful answer carries a reference that the caller must release; a refusal gives null. The
// cast from void* is valid only because queryInterface stores a pointer already adjusted to I.
template <class I>
I* query(FUnknown* from) {
  void* obj = reinterpret_cast<void*>(0x1);  // a stale value the answer must overwrite
  return from->queryInterface(I::iid, &obj) == kResultOk ? static_cast<I*>(obj) : nullptr;
}

TEST_F(EffectFixture, AnswersEveryInterfaceWithOneIdentityAndCounts) {
  EXPECT_EQ(effect->getRefCount(), 1u);
  FUnknown* identity = query<FUnknown>(component);
  ASSERT_NE(identity, nullptr);

  // The queries start from two different base pointers, so an answer that depended on the
  // interface asked would show up here.
  FUnknown* answers[] = {query<IPluginBase>(controller),
                         query<IComponent>(controller),
                         query<IAudioProcessor>(component),
                         query<IEditController>(component),
                         query<IEditController2>(component),
                         query<IConnectionPoint>(component),
                         query<IProcessContextRequirements>(component)};
  for (FUnknown* answer : answers) {
    ASSERT_NE(answer, nullptr);
    // This query adds a reference of its own, which the next line gives back. Without that the
    // total checked after the loop would be seven too high.
    EXPECT_EQ(query<FUnknown>(answer), identity);  // same object, whichever interface asks
    identity->release();
  }
  // Two references are the creating one and identity; the other seven are the answers.
  EXPECT_EQ(effect->getRefCount(), 2u + 7u);
  for (FUnknown* answer : answers)
    answer->release();
  identity->release();
  EXPECT_EQ(effect->getRefCount(), 1u);
  EXPECT_EQ(destroyed, 0);
  // The last release goes through a secondary base on purpose: it must still destroy the whole
  // object, and do so once.
  EXPECT_EQ(static_cast<IAudioProcessor*>(effect)->release(), 0u);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(EffectFixture, CountsAtomicallyAcrossThreads) {
  // Hosts count from the UI and the audio thread at once.
  std::vector<std::thread> threads;
  // Each thread adds before it releases, so the count cannot drop below the fixture's own
  // reference while the loops run. The 40000 pairs cancel out, and a lost update would leave a
  // count other than 1 or destroy the object early.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([this] {
      for (int i = 0; i < 10000; ++i) {
        // The two calls use different interfaces, so the test also fails if these kept separate
        // counts.
        static_cast<IAudioProcessor*>(effect)->addRef();
        static_cast<IEditController*>(effect)->release();
      }
    });
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(effect->getRefCount(), 1u);
  EXPECT_EQ(destroyed, 0);
}

// A refusal must overwrite the stale pointer with null and leave the count alone, or a caller
// could use or release something it never received.
TEST_F(EffectFixture, RefusesOtherInterfacesWithNull) {
  void* obj = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(component->queryInterface(IPlugView::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(component->queryInterface(IPlugView::iid, nullptr), kInvalidArgument);
  EXPECT_EQ(effect->getRefCount(), 1u);
}

TEST_F(EffectFixture, AnswersTypeQueriesAlongItsClassChain) {
  EXPECT_STREQ(effect->className(), "TestEffect");
  EXPECT_TRUE(effect->isTypeOf("TestEffect", false));
  EXPECT_TRUE(effect->isTypeOf("SingleComponentEffect"));
  EXPECT_TRUE(effect->isTypeOf("FObject"));
  // The same name is accepted two lines above; only the flag that stops the walk up the chain
  // makes the difference.
  EXPECT_FALSE(effect->isTypeOf("SingleComponentEffect", false));
  EXPECT_FALSE(effect->isTypeOf("CPluginFactory"));
  EXPECT_FALSE(effect->isTypeOf(nullptr));
}

TEST_F(EffectFixture, InitializeOnceTerminateReleasesAndEmpties) {
  // The test keeps one reference to the handler, the other host and the peer. A count of 2
  // therefore means the effect holds one as well, and 1 means it holds none.
  host::ComponentHandler* handler = new host::ComponentHandler;
  host::HostApplication* otherHost = new host::HostApplication;
  int peerDestroyed = 0;
  TestEffect* peer = new TestEffect(&peerDestroyed);

  ASSERT_EQ(component->initialize(hostApp->asUnknown()), kResultOk);
  EXPECT_EQ(hostApp->getRefCount(), 2u);
  // The second initialize is refused and takes no reference to the new host; the first context
  // stays in place.
  EXPECT_EQ(component->initialize(otherHost->asUnknown()), kResultFalse);
  EXPECT_EQ(otherHost->getRefCount(), 1u);
  EXPECT_EQ(effect->getHostContext(), hostApp->asUnknown());

  ASSERT_EQ(controller->setComponentHandler(handler), kResultOk);
  ASSERT_EQ(effect->connect(peer), kResultOk);
  // The setup is stored as given: kSample64 is accepted here, although the default
  // canProcessSampleSize answers kResultFalse for it.
  ProcessSetup setup{kOffline, kSample64, 512, 96000.0};
  ASSERT_EQ(effect->setupProcessing(setup), kResultOk);
  EXPECT_EQ(handler->getRefCount(), 2u);
  EXPECT_EQ(peer->getRefCount(), 2u);
  EXPECT_EQ(controller->getParameterCount(), 2);

  // Terminate must give back the host, the handler and the peer and empty the parameters and bus
  // lists. A reference kept here would hold those objects alive after the host is done with the
  // plug-in.
  EXPECT_EQ(component->terminate(), kResultOk);
  EXPECT_EQ(hostApp->getRefCount(), 1u);
  EXPECT_EQ(handler->getRefCount(), 1u);
  EXPECT_EQ(peer->getRefCount(), 1u);
  EXPECT_EQ(controller->getParameterCount(), 0);
  EXPECT_EQ(component->getBusCount(kAudio, kInput), 0);
  EXPECT_EQ(component->getBusCount(kEvent, kInput), 0);
  // The handler is gone, so an edit is refused instead of reaching a released object.
  EXPECT_EQ(effect->beginEdit(0), kResultFalse);
  // The processing setup is the exception: terminate leaves it as the host last set it.
  EXPECT_EQ(effect->setup().sampleRate, 96000.0);
  EXPECT_EQ(effect->setup().symbolicSampleSize, kSample64);

  handler->release();
  otherHost->release();
  peer->release();
}

TEST_F(EffectFixture, BusesAnsweredFromTheLists) {
  ASSERT_EQ(component->initialize(hostApp->asUnknown()), kResultOk);
  EXPECT_EQ(component->getBusCount(kAudio, kInput), 1);
  EXPECT_EQ(component->getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(component->getBusCount(kEvent, kInput), 1);
  EXPECT_EQ(component->getBusCount(kEvent, kOutput), 0);
  // An unknown media type counts as having no buses, whereas getBusInfo below answers a bad
  // direction or index with kInvalidArgument.
  EXPECT_EQ(component->getBusCount(7, kInput), 0);

  BusInfo info{};
  ASSERT_EQ(component->getBusInfo(kAudio, kOutput, 0, info), kResultOk);
  EXPECT_EQ(info.mediaType, kAudio);
  EXPECT_EQ(info.direction, kOutput);
  EXPECT_EQ(info.channelCount, 2);  // bits of the stereo arrangement
  EXPECT_EQ(narrowUtf16(info.name), "Output");
  EXPECT_EQ(info.busType, kMain);
  EXPECT_EQ(info.flags, static_cast<uint32>(BusInfo::kDefaultActive));
  ASSERT_EQ(component->getBusInfo(kAudio, kInput, 0, info), kResultOk);
  EXPECT_EQ(info.channelCount, 1);
  ASSERT_EQ(component->getBusInfo(kEvent, kInput, 0, info), kResultOk);
  // An event bus has no speaker arrangement; its count is the 1 passed to addEventInput.
  EXPECT_EQ(info.channelCount, 1);
  EXPECT_EQ(component->getBusInfo(kAudio, kInput, 1, info), kInvalidArgument);
  EXPECT_EQ(component->getBusInfo(kAudio, 5, 0, info), kInvalidArgument);

  EXPECT_FALSE(effect->busActive(kAudio, kOutput, 0));  // new buses wait for the host
  EXPECT_EQ(component->activateBus(kAudio, kOutput, 0, 3), kResultOk);  // any non-zero TBool
  EXPECT_TRUE(effect->busActive(kAudio, kOutput, 0));
  EXPECT_EQ(component->activateBus(kAudio, kOutput, 0, 0), kResultOk);
  EXPECT_FALSE(effect->busActive(kAudio, kOutput, 0));
  EXPECT_EQ(component->activateBus(kAudio, kOutput, 1, 1), kInvalidArgument);
  EXPECT_EQ(component->activateBus(kAudio, kOutput, -1, 1), kInvalidArgument);

  IAudioProcessor* processor = effect;
  SpeakerArrangement arr = 0;
  ASSERT_EQ(processor->getBusArrangement(kInput, 0, arr), kResultOk);
  EXPECT_EQ(arr, SpeakerArr::kMono);
  EXPECT_EQ(processor->getBusArrangement(kOutput, 1, arr), kInvalidArgument);
  // The two arrangements are the reverse of those set at initialize, so reading stereo back from
  // the input proves that the change was stored.
  SpeakerArrangement in = SpeakerArr::kStereo, out = SpeakerArr::kMono;
  EXPECT_EQ(processor->setBusArrangements(&in, 1, &out, 1), kResultTrue);
  ASSERT_EQ(processor->getBusArrangement(kInput, 0, arr), kResultOk);
  EXPECT_EQ(arr, SpeakerArr::kStereo);
  // Two inputs are announced but the effect has one, so the answer is kResultFalse; a null array
  // with a non-zero count is kInvalidArgument instead.
  EXPECT_EQ(processor->setBusArrangements(&in, 2, &out, 1), kResultFalse);
  EXPECT_EQ(processor->setBusArrangements(nullptr, 1, &out, 1), kInvalidArgument);
}

TEST_F(EffectFixture, ControllerQueriesAnsweredFromTheContainer) {
  ASSERT_EQ(component->initialize(hostApp->asUnknown()), kResultOk);
  ParameterInfo info{};
  ASSERT_EQ(controller->getParameterInfo(1, info), kResultOk);
  EXPECT_EQ(info.id, 0x62706173u);
  EXPECT_EQ(info.stepCount, 1);
  // Valid indices are 0 and 1, so 2 is the first one past the end.
  EXPECT_EQ(controller->getParameterInfo(2, info), kResultFalse);
  EXPECT_EQ(controller->getParameterInfo(-1, info), kResultFalse);

  String128 text;
  ASSERT_EQ(controller->getParamStringByValue(0, 0.5, text), kResultOk);
  EXPECT_EQ(narrowUtf16(text), "500.1");  // 500.05 with one digit
  ASSERT_EQ(controller->getParamStringByValue(0x62706173, 1.0, text), kResultOk);
  EXPECT_EQ(narrowUtf16(text), "on");
  EXPECT_EQ(controller->getParamStringByValue(99, 0.5, text), kResultFalse);

  // Starts outside the normalized range, so a call that reported success without writing v would
  // be noticed.
  ParamValue v = -1.0;
  copyAsciiToString128(text, "250.075");
  ASSERT_EQ(controller->getParamValueByString(0, text, v), kResultOk);
  // The text maps to (250.075 - 0.1) / 999.9 = 0.25 and back. The comparison allows for rounding
  // in the two conversions.
  EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(0, v), 250.075);
  copyAsciiToString128(text, "on");
  ASSERT_EQ(controller->getParamValueByString(0x62706173, text, v), kResultOk);
  EXPECT_EQ(v, 1.0);
  // A text that is not in the list is refused, not mapped to the nearest entry.
  copyAsciiToString128(text, "maybe");
  EXPECT_EQ(controller->getParamValueByString(0x62706173, text, v), kResultFalse);
  EXPECT_EQ(controller->getParamValueByString(99, text, v), kResultFalse);
  EXPECT_EQ(controller->getParamValueByString(0, nullptr, v), kInvalidArgument);

  EXPECT_EQ(controller->normalizedParamToPlain(99, 0.25), 0.25);  // unknown IDs pass unchanged
  // The value comes back unclamped even though 7.0 lies outside the normalized range.
  EXPECT_EQ(controller->plainParamToNormalized(99, 7.0), 7.0);
  EXPECT_EQ(controller->setParamNormalized(0, 0.75), kResultOk);
  EXPECT_EQ(controller->getParamNormalized(0), 0.75);
  EXPECT_EQ(controller->setParamNormalized(99, 0.75), kResultFalse);
  EXPECT_EQ(controller->getParamNormalized(99), 0.0);
}

TEST_F(EffectFixture, EditsReachTheHandlerOnlyWhenOneIsSet) {
  // Without a handler every edit call reports kResultFalse.
  EXPECT_EQ(effect->beginEdit(3), kResultFalse);
  EXPECT_EQ(effect->performEdit(3, 0.5), kResultFalse);
  EXPECT_EQ(effect->endEdit(3), kResultFalse);
  EXPECT_EQ(effect->restartComponent(kLatencyChanged), kResultFalse);

  // The smart pointer takes over the creating reference without adding one, so the count of 2
  // below is this pointer plus the effect.
  auto handler = IPtr<host::ComponentHandler>::adopt(new host::ComponentHandler);
  ASSERT_EQ(controller->setComponentHandler(handler.get()), kResultOk);
  EXPECT_EQ(controller->setComponentHandler(handler.get()),
            kResultTrue);  // already set: no second reference
  EXPECT_EQ(handler->getRefCount(), 2u);
  EXPECT_EQ(effect->beginEdit(3), kResultOk);
  EXPECT_EQ(effect->performEdit(3, 0.5), kResultOk);
  EXPECT_EQ(effect->endEdit(3), kResultOk);
  EXPECT_EQ(effect->restartComponent(kLatencyChanged), kResultOk);

  // The refused calls made before the handler was set must not appear: exactly the four later ones
  // are recorded, in order.
  const auto calls = handler->calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, host::HandlerCall::BeginEdit);
  EXPECT_EQ(calls[1].kind, host::HandlerCall::PerformEdit);
  EXPECT_EQ(calls[1].value, 0.5);
  EXPECT_EQ(calls[2].kind, host::HandlerCall::EndEdit);
  EXPECT_EQ(calls[2].id, 3u);
  EXPECT_EQ(calls[3].flags, kLatencyChanged);

  // Setting null is how a host takes its handler back, and the effect must drop its reference at
  // once.
  ASSERT_EQ(controller->setComponentHandler(nullptr), kResultOk);
  EXPECT_EQ(handler->getRefCount(), 1u);
}

TEST_F(EffectFixture, ConnectionPointKeepsOnePeer) {
  int peerDestroyed = 0;
  auto peer = IPtr<TestEffect>::adopt(new TestEffect(&peerDestroyed));
  auto other = IPtr<TestEffect>::adopt(new TestEffect(&peerDestroyed));
  EXPECT_EQ(effect->connect(nullptr), kInvalidArgument);
  EXPECT_EQ(effect->connect(peer.get()), kResultOk);
  // A second peer is refused while one is connected, and only the connected peer can be
  // disconnected. Neither failed call may change the first connection, as the count of 2 shows.
  EXPECT_EQ(effect->connect(other.get()), kResultFalse);
  EXPECT_EQ(effect->disconnect(other.get()), kInvalidArgument);
  EXPECT_EQ(peer->getRefCount(), 2u);
  EXPECT_EQ(effect->disconnect(peer.get()), kResultOk);
  EXPECT_EQ(peer->getRefCount(), 1u);
}

TEST_F(EffectFixture, DefaultsOfASingleComponent) {
  TUID cid = {};
  EXPECT_EQ(component->getControllerClassId(cid),
            kNotImplemented);  // no second object for the host to make
  EXPECT_EQ(component->setProcessorState(nullptr), kNotImplemented);
  EXPECT_EQ(controller->setState(nullptr), kNotImplemented);
  // The base class has no editor of its own; a plug-in with one has to override createView.
  EXPECT_EQ(controller->createView(ViewType::kEditor), nullptr);
  IAudioProcessor* processor = effect;
  EXPECT_EQ(processor->canProcessSampleSize(kSample32), kResultTrue);
  // Only 32-bit samples are accepted by default, so a plug-in that handles 64-bit ones must say so
  // itself.
  EXPECT_EQ(processor->canProcessSampleSize(kSample64), kResultFalse);
  EXPECT_EQ(processor->getTailSamples(), kNoTail);
  EXPECT_EQ(processor->setProcessing(1), kNotImplemented);
}

}  // namespace
}  // namespace vst

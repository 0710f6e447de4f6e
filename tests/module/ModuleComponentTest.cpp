// The component and processor side through the interfaces: identity, initialisation, buses,
// arrangements, set-up, and the way out.
#include "tests/module/ModuleHost.h"

namespace moduletest {
namespace {

TEST_F(ModuleTest, EveryInterfaceFromOneObjectAndNothingElse) {
  Plugin p = Create();
  void* identity = nullptr;
  ASSERT_EQ(p.component->queryInterface(FUnknown::iid, &identity), kResultOk);
  const FUID* offered[] = {&FUnknown::iid,         &IPluginBase::iid,     &IComponent::iid,
                           &IAudioProcessor::iid,  &IEditController::iid, &IEditController2::iid,
                           &IConnectionPoint::iid, &IUnitInfo::iid};
  for (const FUID* iid : offered) {
    // Asked through each interface, every one answers and names the same object.
    for (FUnknown* via :
         {static_cast<FUnknown*>(p.component.get()), static_cast<FUnknown*>(p.processor.get()),
          static_cast<FUnknown*>(p.units.get())}) {
      void* obj = nullptr;
      ASSERT_EQ(via->queryInterface(*iid, &obj), kResultOk);
      void* same = nullptr;
      static_cast<FUnknown*>(obj)->queryInterface(FUnknown::iid, &same);
      EXPECT_EQ(same, identity);
      static_cast<FUnknown*>(same)->release();
      static_cast<FUnknown*>(obj)->release();
    }
  }
  const FUID unknown(0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10);
  const FUID* refused[] = {
      &IPluginFactory::iid, &IPlugView::iid,         &IProcessContextRequirements::iid,
      &IBStream::iid,       &IComponentHandler::iid, &unknown};
  for (const FUID* iid : refused) {
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(p.component->queryInterface(*iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
  }
  static_cast<FUnknown*>(identity)->release();
  EXPECT_EQ(RefCount(p.component.get()), 4u);  // the four references of `p`
  TUID controllerClass;
  EXPECT_EQ(p.component->getControllerClassId(controllerClass), kNotImplemented);
}

TEST_F(ModuleTest, InitializeOnceThenBusesAndArrangements) {
  Plugin p = Create();
  ASSERT_EQ(p.component->initialize(host->asUnknown()), kResultOk);
  EXPECT_EQ(p.component->initialize(host->asUnknown()), kResultFalse);
  EXPECT_EQ(p.controller->getParameterCount(), 6);  // nothing exported twice

  EXPECT_EQ(p.component->getBusCount(kAudio, kInput), 1);
  EXPECT_EQ(p.component->getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(p.component->getBusCount(kEvent, kInput), 0);
  EXPECT_EQ(p.component->getBusCount(kEvent, kOutput), 0);
  const std::pair<BusDirection, const char*> buses[] = {{kInput, "Main Input"},
                                                        {kOutput, "Output"}};
  for (const auto& [direction, name] : buses) {
    BusInfo info{};
    ASSERT_EQ(p.component->getBusInfo(kAudio, direction, 0, info), kResultOk);
    EXPECT_EQ(info.mediaType, kAudio);
    EXPECT_EQ(info.direction, direction);
    EXPECT_EQ(info.channelCount, 1);
    EXPECT_EQ(Narrow(info.name), name);
    EXPECT_EQ(info.busType, kMain);
    EXPECT_EQ(info.flags, 1u);
    SpeakerArrangement arrangement = 0;
    ASSERT_EQ(p.processor->getBusArrangement(direction, 0, arrangement), kResultOk);
    EXPECT_EQ(arrangement, 0x80000u);
    EXPECT_EQ(p.component->getBusInfo(kAudio, direction, 1, info), kInvalidArgument);
  }

  SpeakerArrangement mono = 0x80000, stereo = 0x3;
  EXPECT_EQ(p.processor->setBusArrangements(&stereo, 1, &stereo, 1), kResultFalse);
  EXPECT_EQ(p.processor->setBusArrangements(&mono, 1, &stereo, 1), kResultFalse);
  EXPECT_EQ(p.processor->setBusArrangements(&mono, 1, &mono, 1), kResultTrue);
  BusInfo info{};
  p.component->getBusInfo(kAudio, kInput, 0, info);
  EXPECT_EQ(Narrow(info.name), "Main Input");  // kept
  EXPECT_EQ(p.component->getBusCount(kAudio, kInput), 1);
}

TEST_F(ModuleTest, ProcessingSetUpAndReports) {
  Plugin p = Create();
  ASSERT_EQ(p.component->initialize(host->asUnknown()), kResultOk);
  EXPECT_EQ(p.processor->canProcessSampleSize(kSample32), kResultTrue);
  EXPECT_EQ(p.processor->canProcessSampleSize(kSample64), kResultTrue);
  EXPECT_EQ(p.processor->canProcessSampleSize(2), kResultFalse);
  ProcessSetup unsupported{kRealtime, 2, 512, 44100.0};
  EXPECT_EQ(p.processor->setupProcessing(unsupported), kResultFalse);
  ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
  EXPECT_EQ(p.processor->setupProcessing(setup), kResultOk);
  EXPECT_EQ(p.processor->getLatencySamples(), 0u);
  EXPECT_EQ(p.processor->getTailSamples(), 48u);  // the echo of 1 ms at 48 kHz
  EXPECT_EQ(p.processor->setProcessing(1), kNotImplemented);
  EXPECT_EQ(p.component->setActive(1), kResultOk);
  EXPECT_EQ(p.component->setActive(0), kResultOk);

  // setupProcessing clears the bypass.
  auto bypass = Changes({{kBypassId, 1.0}});
  ASSERT_EQ(Flush(*p.processor, bypass.get()), kResultOk);
  EXPECT_EQ(p.controller->getParamNormalized(kBypassId), 1.0);
  EXPECT_EQ(p.processor->setupProcessing(setup), kResultOk);
  EXPECT_EQ(p.controller->getParamNormalized(kBypassId), 0.0);
}

TEST_F(ModuleTest, TerminateEmptiesTheBusesAndParameters) {
  Plugin p = CreateReady();
  EXPECT_EQ(p.component->terminate(), kResultOk);
  EXPECT_EQ(p.component->getBusCount(kAudio, kInput), 0);
  EXPECT_EQ(p.component->getBusCount(kAudio, kOutput), 0);
  EXPECT_EQ(p.controller->getParameterCount(), 0);
  EXPECT_EQ(RefCount(host->asUnknown()), 1u);  // the plug-in let go of the host context
  // Released one interface at a time; the last release destroys the object.
  p.units.reset();
  p.controller.reset();
  p.processor.reset();
  EXPECT_EQ(p.component->release(), 0u);
  p.component.take();
}

}  // namespace
}  // namespace moduletest

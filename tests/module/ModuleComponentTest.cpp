// The component and processor side through the interfaces: identity, initialisation, buses,
// arrangements, set-up, and the way out.
#include "tests/module/ModuleHost.h"

#include <cstdio>
#include <limits>

namespace moduletest {
namespace {

// Checks the plug-in's component and processor sides by calling their interfaces and comparing
// result codes, reference counts and rendered impulses. A test takes a plug-in from Create and
// initializes it itself where needed, or starts from the ready one that CreateReady returns; both
// give a holder with separate references to one object. Effects of processor calls are often read
// back through the controller or in the output samples, since one object stands behind all the
// interfaces. The count tests depend on balanced references: one missed release changes the
// expected numbers.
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
      // A successful query hands back a reference the caller owns, so both obj and same are
      // released at the end of the pass. Without that, the count of four below would not hold.
      ASSERT_EQ(via->queryInterface(*iid, &obj), kResultOk);
      void* same = nullptr;
      // Pointers to different interfaces of one object may differ, so they cannot be compared
      // directly. Only the pointer returned for FUnknown identifies the object, which is why obj
      // is asked for it first.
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
    // Starts as a non-null value so that the null check below proves the refusing call cleared the
    // pointer itself.
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(p.component->queryInterface(*iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
  }
  static_cast<FUnknown*>(identity)->release();
  EXPECT_EQ(RefCount(p.component.get()), 4u);  // the four references of `p`
  TUID controllerClass;
  // There is no separate controller class to name: the component itself answers for
  // IEditController, as the loop above shows.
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
    // The VST 3 bit for the single mono speaker, matching the channel count of 1 above.
    EXPECT_EQ(arrangement, 0x80000u);
    // Index 1 is the first one past the single bus in this direction.
    EXPECT_EQ(p.component->getBusInfo(kAudio, direction, 1, info), kInvalidArgument);
  }

  SpeakerArrangement mono = 0x80000;
  // Asking for the arrangement already in place must succeed and leave the bus as it was, name and
  // count included.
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
  // Sample sizes are 0 for 32-bit and 1 for 64-bit, so 2 is the first value that means neither.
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
  // The bypass must be seen on first, or the zero after the set-up would prove nothing. The same
  // setup is passed again, so the call itself clears it, not a changed rate or size.
  EXPECT_EQ(p.controller->getParamNormalized(kBypassId), 1.0);
  EXPECT_EQ(p.processor->setupProcessing(setup), kResultOk);
  EXPECT_EQ(p.controller->getParamNormalized(kBypassId), 0.0);
}

// A rate to run at must be a positive finite number; otherwise the previous set-up stays (its
// rate turns a "Delay" of 10.099 ms into 484 samples).
TEST_F(ModuleTest, ASetUpWithoutAUsableRateKeepsThePreviousOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (int32 precision : {kSample32, kSample64}) {
    Plugin p = CreateReady(precision, 48000.0, 64);
    // NaN compares false with everything and -0.0 equals 0.0, so these values cover the cases a
    // simple sign check could miss.
    for (double rate : {nan, inf, -inf, 0.0, -0.0, -48000.0}) {
      ProcessSetup bad{kRealtime, precision, 128, rate};
      EXPECT_EQ(p.processor->setupProcessing(bad), kInvalidArgument) << rate;
    }
    // Normalized 0.1 on the squared curve gives 0.1 + 999.9 * 0.01 = 10.099 ms. At 48000 Hz that
    // is 484.75 samples, cut to 484, so an echo at that index shows the old rate is still in use.
    auto delay = Changes({{kDelay, 0.1}});
    const std::vector<double> out = Render(*p.processor, Impulse(600), precision, 64, delay.get());
    EXPECT_EQ(out[484], 0.5) << "10.099 ms at 48000 Hz";
  }
}

#if defined(__linux__)
namespace {
// Returns the resident memory of the whole test process, or -1 if the file or its VmRSS line is
// not found. Lines that do not match leave the value untouched. Memory reserved but never touched
// is not counted.
long ResidentKilobytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  long kilobytes = -1;
  char line[256];
  while (status && std::fgets(line, sizeof line, status))
    std::sscanf(line, "VmRSS: %ld kB", &kilobytes);
  if (status)
    std::fclose(status);
  return kilobytes;
}
}  // namespace

// The maximum block size is the host's word: however large, the plug-in commits a fixed few
// kilobytes of scratch for it, and blocks of any length still go through (in pieces).
TEST_F(ModuleTest, NoMaximumBlockSizeMakesThePluginCommitMuchMemory) {
  for (int32 precision : {kSample32, kSample64}) {
    Plugin p = CreateReady(precision, 44100.0, 64);
    const long before = ResidentKilobytes();
    // The smaller maximum is 67108864 frames; one 32-bit buffer of that length would already fill
    // 256 MB once written, far over the limit below.
    for (int32 maximum : {1 << 26, std::numeric_limits<int32>::max()}) {
      ProcessSetup setup{kRealtime, precision, maximum, 44100.0};
      EXPECT_EQ(p.processor->setupProcessing(setup), kResultOk) << maximum;
    }
    // The starting figure is taken once before the loop, so the 4 MB limit covers both set-ups
    // together.
    EXPECT_LT(ResidentKilobytes() - before, 4096) << "kilobytes more in use";
    const std::vector<double> out = Render(*p.processor, Impulse(10000), precision, 10000);
    EXPECT_EQ(out[0], 1.0);
    // The default delay of 1 ms is 44.1 samples at 44100 Hz, cut to 44, and the default
    // feedforward of 50 % gives the echo its height of 0.5.
    EXPECT_EQ(out[44], 0.5);
  }
}
#endif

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
  // Called directly instead of through reset so that the returned count can be checked: 0 means
  // this was the last reference.
  EXPECT_EQ(p.component->release(), 0u);
  // The object is gone by now, so the smart pointer must give up its address without releasing it;
  // otherwise its destructor would call into a destroyed object.
  p.component.take();
}

}  // namespace
}  // namespace moduletest

#pragma once
#include "platform/vst3sdk/IAudioProcessor.h"
#include "platform/vst3sdk/IComponent.h"
#include "platform/vst3sdk/IEditController.h"
#include "platform/vst3sdk/IPtr.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/MemoryStream.h"

#include <vector>

// A fresh Velmora, linked into the fuzzer and driven only through its VST 3 interfaces as a
// host drives it: initialised with a host context, buses activated; Setup runs
// setupProcessing and makes it active. Torn down as a host does when destroyed.
// RestoreFreshState gives it back the state it had fresh (parameters and bypass), so one
// plug-in can serve input after input.
class FuzzPlugin {
public:
  FuzzPlugin();
  ~FuzzPlugin();
  FuzzPlugin(const FuzzPlugin&) = delete;
  FuzzPlugin& operator=(const FuzzPlugin&) = delete;

  vst::IComponent& Component() const { return *component_; }
  vst::IAudioProcessor& Processor() const { return *processor_; }
  vst::IEditController& Controller() const { return *controller_; }

  // setActive(false), setBusArrangements for `channels` (1 or 2) each way, setupProcessing,
  // setActive(true); aborts if the plug-in refuses a set-up it must take (mono or stereo, 32 or
  // 64 bits, any positive rate and block size). With `tryRefused`, an arrangement the plug-in must
  // refuse comes first, which must leave its buses as they were.
  void Setup(double sampleRate, vst::int32 maxBlockSize, bool doublePrecision, int channels = 1,
             bool tryRefused = false);

  // Aborts unless every parameter the controller exports reports a finite normalised value in
  // [0, 1] whose plain value lies in the parameter's range.
  void CheckParameters() const;

  // setState with the state the plug-in saved when it was fresh; aborts if it is refused.
  void RestoreFreshState();
  const std::vector<vst::uint8>& FreshState() const { return freshState_; }

private:
  vst::IPtr<vst::host::HostApplication> host_;
  vst::IPtr<vst::IComponent> component_;
  vst::IPtr<vst::IAudioProcessor> processor_;
  vst::IPtr<vst::IEditController> controller_;
  std::vector<vst::uint8> freshState_;
  vst::IPtr<vst::host::MemoryStream> stream_;
  bool active_ = false;
};

// Stops the fuzzer with `what` when `condition` does not hold: an invariant was broken.
void FuzzCheck(bool condition, const char* what);

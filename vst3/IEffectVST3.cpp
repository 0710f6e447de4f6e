// IEffectVST3: construction, identity, host initialisation, buses and processing set-up.
#include "vst3/IEffectVST3.h"

#include "framework/IEffectLock.h"
#include "framework/IProcessingLock.h"
#include "platform/vst3sdk/IHostApplication.h"
#include "platform/vst3sdk/StringConvert.h"
#include "vst3/ArrangementForChannelCount.h"
#include "vst3/GuardedCall.h"
#include "vst3/HostValues.h"
#include "vst3/IEffectVST3View.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace vst;

IEffectVST3::IEffectVST3(int parameterCount, const char* channelText, int presetCount,
                         const char* effectName, const char* productName, const char* vendorName,
                         int32_t versionCode, int32_t uniqueId, int32_t vendorId, int latency,
                         bool acceptsMidi, bool multiOutputLayout, int bindingKind)
    : IEffectBase(parameterCount, channelText, presetCount, effectName, productName, vendorName,
                  versionCode, uniqueId, vendorId, latency, acceptsMidi, multiOutputLayout,
                  bindingKind),
      hostChanges(parameterCount) {
  ConnectInputChannels(0, NumInputChannels(), true);
  ConnectOutputChannels(0, NumOutputChannels(), true);
  CreateBypassDelayLine();
  SetInputBusLabel(0, "Main Input");
  if (multiOutputLayout) {
    for (int k = 0; 2 * k < NumOutputChannels(); ++k) {
      char label[32];
      std::snprintf(label, sizeof label, "Output %i", k + 1);
      SetOutputBusLabel(k, label);
    }
  } else {
    SetOutputBusLabel(0, "Output");
  }
}

IEffectVST3::~IEffectVST3() = default;

bool IEffectVST3::isTypeOf(const char8* name, bool askBaseClass) const {
  return namesEqual(name, "IEffectVST3") ||
         (askBaseClass && SingleComponentEffect::isTypeOf(name, true));
}

tresult PLUGIN_API IEffectVST3::queryInterface(const TUID iid, void** obj) noexcept {
  if (obj == nullptr)
    return kInvalidArgument;
  if (answerQuery<IUnitInfo>(iid, static_cast<IUnitInfo*>(this), obj))
    return kResultOk;
  return SingleComponentEffect::queryInterface(iid, obj);
}

tresult PLUGIN_API IEffectVST3::initialize(FUnknown* context) noexcept {
  return GuardedCall("initialize", [&] {
    const tresult result = SingleComponentEffect::initialize(context);
    if (IPtr<IHostApplication> host = queryPtr<IHostApplication>(context)) {
      String128 wide = {};
      host->getName(wide);
      wide[127] = 0;
      char8 name[128];
      copyString128ToNarrow(name, wide);
      SetHostCode(IdentifyHost(name));
      SetHostVersion(0);
    }
    if (result == kResultOk) {
      IProcessingLock guard(*this);  // the bus lists are what blocks read
      CreateBuses();
      ExportParameters();
      UpdateDirectLayout();
    }
    HostIdentified();
    LoadPreset(0);
    return result;
  });
}

tresult PLUGIN_API IEffectVST3::terminate() noexcept {
  return GuardedCall("terminate", [&] {
    openViews.clear();
    // The host's objects are let go of after the locks: their last release is the host's code.
    const IPtr<FUnknown> context = IPtr<FUnknown>::share(getHostContext());
    const IPtr<IComponentHandler> handler = IPtr<IComponentHandler>::share(getComponentHandler());
    const IPtr<IConnectionPoint> peer = IPtr<IConnectionPoint>::share(getPeer());
    IProcessingLock guard(*this);  // the bus lists are what blocks read
    const tresult result = SingleComponentEffect::terminate();
    // The buses are gone; a next initialize makes them in the default layout again.
    const IChannelConfig* defaults = GetChannelConfig(0);
    if (defaults && defaults->numInputs == defaults->numOutputs &&
        SetChannelLayout(defaults->numInputs))
      wantedLayout = defaults->numInputs;
    UpdateDirectLayout();
    return result;
  });
}

tresult PLUGIN_API IEffectVST3::activateBus(MediaType type, BusDirection dir, int32 index,
                                            TBool state) noexcept {
  return GuardedCall("activateBus", [&] {
    IProcessingLock guard(*this);  // the bus lists are what blocks read
    const tresult result = SingleComponentEffect::activateBus(type, dir, index, state);
    UpdateDirectLayout();
    return result;
  });
}

void IEffectVST3::CreateBuses() {
  // The main buses start in the default layout, the first configuration's; a host asks for
  // another one with setBusArrangements.
  const IChannelConfig* defaults = GetChannelConfig(0);
  const int numIn = defaults ? defaults->numInputs : 0;
  const int numOut = HasMultiOutputLayout() ? NumOutputChannels()
                     : defaults             ? defaults->numOutputs
                                            : 0;
  if (numIn >= 1 && numIn <= 6) {
    addAudioInput(widenAscii(GetInputBusLabel(0)).c_str(), ArrangementForChannelCount(numIn));
  }
  if (HasMultiOutputLayout()) {
    for (int k = 0; 2 * k < numOut; ++k) {
      addAudioOutput(widenAscii(GetOutputBusLabel(k)).c_str(), SpeakerArr::kStereo);
    }
  } else {
    addAudioOutput(widenAscii(GetOutputBusLabel(0)).c_str(), ArrangementForChannelCount(numOut));
  }
  if (AcceptsMidi())
    addEventInput(u"MIDI Input", 1);
}

tresult PLUGIN_API IEffectVST3::setActive(TBool state) noexcept {
  return GuardedCall("setActive", [&] {
    // Waits for a block in progress; from activation on, changes wait for the audio thread.
    IProcessingLock guard(*this);
    ApplyPendingParameters();
    // An arrangement accepted while active takes effect now, before any block of the new layout.
    if (state != 0 && wantedLayout != GetLayoutChannels()) {
      if (!SetChannelLayout(wantedLayout))
        return kResultFalse;
      UpdateDirectLayout();
    }
    SetAudioActive(state != 0);
    return kResultOk;
  });
}

tresult PLUGIN_API IEffectVST3::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                   SpeakerArrangement* outputs,
                                                   int32 numOuts) noexcept {
  return GuardedCall("setBusArrangements", [&] {
    // Channels are also what a block in progress reads: wait for it.
    IProcessingLock guard(*this);
    ConnectInputChannels(0, NumInputChannels(), false);
    ConnectOutputChannels(0, NumOutputChannels(), false);
    const int nIn = numIns > 0 && inputs ? SpeakerArr::getChannelCount(inputs[0]) : 0;
    const int nOut = numOuts > 0 && outputs ? SpeakerArr::getChannelCount(outputs[0]) : 0;
    if (!LegalIO(nIn, nOut))
      return kResultFalse;
    // The effect renders as many channels as the buses carry; the set-up path makes what they
    // need (a second line) here, or at the next activation when the host is still active.
    if (nIn == nOut) {
      if (!IsAudioActive() && !SetChannelLayout(nIn))
        return kResultFalse;  // no memory for it: the buses stay as they were
      wantedLayout = nIn;
    }
    const auto replace = [&](BusList& list, int channels, const char16* name) {
      const auto* bus = dynamic_cast<const AudioBus*>(list.at(0));
      if (!bus || bus->getChannelCount() == channels)
        return;
      // A host that activated the bus before it asked for another width (as Ardour does) keeps
      // it active: the new bus stands for the old one.
      const bool active = bus->isActive();
      list.remove(0);
      auto wider = std::make_unique<AudioBus>(name, kMain, BusInfo::kDefaultActive,
                                              ArrangementForChannelCount(channels));
      wider->setActive(active);
      list.append(std::move(wider));
    };
    replace(audioInputs, nIn, u"Input");
    replace(audioOutputs, nOut, u"Output");
    UpdateDirectLayout();
    return kResultTrue;
  });
}

tresult PLUGIN_API IEffectVST3::canProcessSampleSize(int32 symbolicSampleSize) noexcept {
  return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue
                                                                            : kResultFalse;
}

uint32 PLUGIN_API IEffectVST3::getLatencySamples() noexcept {
  return static_cast<uint32>(std::max(0, GetLatencySamples()));
}

uint32 PLUGIN_API IEffectVST3::getTailSamples() noexcept {
  return GuardedValue<uint32>("getTailSamples", kNoTail, [&] {
    const int64_t tail = CurrentTailSamples();
    if (tail < 0 || tail >= static_cast<int64_t>(kInfiniteTail))
      return kInfiniteTail;
    return static_cast<uint32>(tail);
  });
}

tresult PLUGIN_API IEffectVST3::setupProcessing(ProcessSetup& setup) noexcept {
  return GuardedCall("setupProcessing", [&] {
    if (setup.symbolicSampleSize != kSample32 && setup.symbolicSampleSize != kSample64)
      return kResultFalse;
    // No rate to run at: the previous set-up stays.
    if (!std::isfinite(setup.sampleRate) || setup.sampleRate <= 0.0)
      return kInvalidArgument;
    // The scratch buffers are resized here: a block must not run meanwhile. Their length is
    // capped, so no maximum block size can make this ask for more than a few kilobytes.
    IProcessingLock guard(*this);
    if (!SetMaxBlockSize(setup.maxSamplesPerBlock))
      return kResultFalse;  // no scratch: nothing is processed until a set-up succeeds
    SetSampleRate(setup.sampleRate);
    SetProcessorBypass(false);
    ApplyPendingParameters();
    PrepareToProcess();
    processSetup = setup;
    return kResultOk;
  });
}

tresult PLUGIN_API IEffectVST3::setProcessing(TBool) noexcept {
  return kNotImplemented;
}

// Changes the processor's flag and the controller's value together, so the two agree afterwards.
// Relaxed order is enough because the atomic carries only its own value and publishes no other
// data.
void IEffectVST3::SetProcessorBypass(bool on) {
  SetBypassed(on);
  controllerBypass.store(on ? 1.0 : 0.0, std::memory_order_relaxed);
}

void IEffectVST3::PresetsChanged() {
  // Preset 2 of 5 is stored as 2 / 4 = 0.5, the value that PresetForValue turns back into 2.
  controllerPreset.store(ValueForPreset(GetCurrentPreset(), PresetCount()),
                         std::memory_order_relaxed);
}

void IEffectVST3::TellHostValuesChanged() {
  if (getComponentHandler())
    restartComponent(kParamValuesChanged);
}

void IEffectVST3::SetLatencySamples(int samples) {
  IEffectBase::SetLatencySamples(samples);  // under the processing lock; the host is told after
  if (getComponentHandler())
    restartComponent(kLatencyChanged);
}

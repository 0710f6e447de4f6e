// One object that is at once the component, the audio processor and the edit controller.
// Its defaults answer from the bus lists and the parameter container; a plug-in derives and
// overrides what it does itself. A host that finds IEditController on the component uses
// this same object as controller and never asks for a separate controller class.
#pragma once

#include <memory>

#include "platform/vst3sdk/AudioBus.h"
#include "platform/vst3sdk/BusList.h"
#include "platform/vst3sdk/EventBus.h"
#include "platform/vst3sdk/FObject.h"
#include "platform/vst3sdk/IAudioProcessor.h"
#include "platform/vst3sdk/IComponent.h"
#include "platform/vst3sdk/IConnectionPoint.h"
#include "platform/vst3sdk/IEditController.h"
#include "platform/vst3sdk/IEditController2.h"
#include "platform/vst3sdk/IPtr.h"
#include "platform/vst3sdk/ParameterContainer.h"

namespace vst {

class SingleComponentEffect : public FObject,
                              public IComponent,
                              public IAudioProcessor,
                              public IEditController,
                              public IEditController2,
                              public IConnectionPoint {
public:
  SingleComponentEffect();
  ~SingleComponentEffect() override;

  const char8* className() const override { return "SingleComponentEffect"; }
  bool isTypeOf(const char8* name, bool askBaseClass = true) const override;

  // FUnknown: FUnknown, IPluginBase, IComponent, IAudioProcessor, IEditController,
  // IEditController2 and IConnectionPoint, all from one object.
  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) noexcept override;
  VST_REFCOUNT_METHODS(FObject)

  // IPluginBase. initialize keeps the context (with a reference); a second call answers kResultFalse.
  // terminate empties parameters and buses, releases handler, context and peer; processSetup stays.
  tresult PLUGIN_API initialize(FUnknown* context) noexcept override;
  tresult PLUGIN_API terminate() noexcept override;

  // IComponent
  tresult PLUGIN_API
  getControllerClassId(TUID classId) noexcept override;  // kNotImplemented: no separate controller
  tresult PLUGIN_API setIoMode(IoMode mode) noexcept override;
  int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) noexcept override;
  tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index,
                                BusInfo& bus) noexcept override;
  tresult PLUGIN_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) noexcept override;
  tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index,
                                 TBool state) noexcept override;
  tresult PLUGIN_API setActive(TBool state) noexcept override;
  tresult PLUGIN_API setProcessorState(IBStream* state) noexcept override;
  tresult PLUGIN_API getProcessorState(IBStream* state) noexcept override;

  // IAudioProcessor
  tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                        SpeakerArrangement* outputs,
                                        int32 numOuts) noexcept override;
  tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index,
                                       SpeakerArrangement& arr) noexcept override;
  tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) noexcept override;
  uint32 PLUGIN_API getLatencySamples() noexcept override;
  tresult PLUGIN_API setupProcessing(ProcessSetup& setup) noexcept override;
  tresult PLUGIN_API setProcessing(TBool state) noexcept override;
  tresult PLUGIN_API process(ProcessData& data) noexcept override;
  uint32 PLUGIN_API getTailSamples() noexcept override;

  // IEditController
  tresult PLUGIN_API setComponentState(IBStream* state) noexcept override;
  tresult PLUGIN_API setState(IBStream* state) noexcept override;
  tresult PLUGIN_API getState(IBStream* state) noexcept override;
  int32 PLUGIN_API getParameterCount() noexcept override;
  tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo& info) noexcept override;
  tresult PLUGIN_API getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                           String128 string) noexcept override;
  tresult PLUGIN_API getParamValueByString(ParamID id, TChar* string,
                                           ParamValue& valueNormalized) noexcept override;
  ParamValue PLUGIN_API normalizedParamToPlain(ParamID id,
                                               ParamValue valueNormalized) noexcept override;
  ParamValue PLUGIN_API plainParamToNormalized(ParamID id, ParamValue plainValue) noexcept override;
  ParamValue PLUGIN_API getParamNormalized(ParamID id) noexcept override;
  tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) noexcept override;
  tresult PLUGIN_API setComponentHandler(IComponentHandler* handler) noexcept override;
  IPlugView* PLUGIN_API createView(FIDString name) noexcept override;

  // IEditController2
  tresult PLUGIN_API setKnobMode(KnobMode mode) noexcept override;
  tresult PLUGIN_API openHelp(TBool onlyCheck) noexcept override;
  tresult PLUGIN_API openAboutBox(TBool onlyCheck) noexcept override;

  // IConnectionPoint
  tresult PLUGIN_API connect(IConnectionPoint* other) noexcept override;
  tresult PLUGIN_API disconnect(IConnectionPoint* other) noexcept override;
  tresult PLUGIN_API notify(IMessage* message) noexcept override;

  // Plug-in to host: forwarded to the component handler; kResultFalse without one.
  tresult beginEdit(ParamID id);
  tresult performEdit(ParamID id, ParamValue valueNormalized);
  tresult endEdit(ParamID id);
  tresult restartComponent(int32 flags);

  // Buses, appended to their list. A new bus is inactive.
  AudioBus* addAudioInput(const TChar* name, SpeakerArrangement arr, BusType busType = kMain,
                          uint32 flags = BusInfo::kDefaultActive);
  AudioBus* addAudioOutput(const TChar* name, SpeakerArrangement arr, BusType busType = kMain,
                           uint32 flags = BusInfo::kDefaultActive);
  EventBus* addEventInput(const TChar* name, int32 channels = 16, BusType busType = kMain,
                          uint32 flags = BusInfo::kDefaultActive);
  EventBus* addEventOutput(const TChar* name, int32 channels = 16, BusType busType = kMain,
                           uint32 flags = BusInfo::kDefaultActive);
  BusList* getBusList(MediaType type, BusDirection dir);  // null for an unknown type or direction

  FUnknown* getHostContext() const { return hostContext.get(); }
  IComponentHandler* getComponentHandler() const { return componentHandler.get(); }
  IConnectionPoint* getPeer() const { return peerConnection.get(); }

protected:
  IPtr<FUnknown> hostContext;
  IPtr<IComponentHandler> componentHandler;
  IPtr<IConnectionPoint> peerConnection;
  ProcessSetup processSetup;
  ParameterContainer parameters;
  BusList audioInputs{kAudio, kInput};
  BusList audioOutputs{kAudio, kOutput};
  BusList eventInputs{kEvent, kInput};
  BusList eventOutputs{kEvent, kOutput};

private:
  bool initialized_ = false;
};

}  // namespace vst

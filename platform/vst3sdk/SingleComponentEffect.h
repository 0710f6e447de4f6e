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
  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) override;
  VST_REFCOUNT_METHODS(FObject)

  // IPluginBase. initialize keeps the context (with a reference); a second call answers kResultFalse.
  // terminate empties parameters and buses, releases handler, context and peer; processSetup stays.
  tresult PLUGIN_API initialize(FUnknown* context) override;
  tresult PLUGIN_API terminate() override;

  // IComponent
  tresult PLUGIN_API
  getControllerClassId(TUID classId) override;  // kNotImplemented: no separate controller
  tresult PLUGIN_API setIoMode(IoMode mode) override;
  int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) override;
  tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index,
                                BusInfo& bus) override;
  tresult PLUGIN_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
  tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index,
                                 TBool state) override;
  tresult PLUGIN_API setActive(TBool state) override;
  tresult PLUGIN_API setProcessorState(IBStream* state) override;
  tresult PLUGIN_API getProcessorState(IBStream* state) override;

  // IAudioProcessor
  tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                        SpeakerArrangement* outputs, int32 numOuts) override;
  tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index,
                                       SpeakerArrangement& arr) override;
  tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override;
  uint32 PLUGIN_API getLatencySamples() override;
  tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override;
  tresult PLUGIN_API setProcessing(TBool state) override;
  tresult PLUGIN_API process(ProcessData& data) override;
  uint32 PLUGIN_API getTailSamples() override;

  // IEditController
  tresult PLUGIN_API setComponentState(IBStream* state) override;
  tresult PLUGIN_API setState(IBStream* state) override;
  tresult PLUGIN_API getState(IBStream* state) override;
  int32 PLUGIN_API getParameterCount() override;
  tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
  tresult PLUGIN_API getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                           String128 string) override;
  tresult PLUGIN_API getParamValueByString(ParamID id, TChar* string,
                                           ParamValue& valueNormalized) override;
  ParamValue PLUGIN_API normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
  ParamValue PLUGIN_API plainParamToNormalized(ParamID id, ParamValue plainValue) override;
  ParamValue PLUGIN_API getParamNormalized(ParamID id) override;
  tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) override;
  tresult PLUGIN_API setComponentHandler(IComponentHandler* handler) override;
  IPlugView* PLUGIN_API createView(FIDString name) override;

  // IEditController2
  tresult PLUGIN_API setKnobMode(KnobMode mode) override;
  tresult PLUGIN_API openHelp(TBool onlyCheck) override;
  tresult PLUGIN_API openAboutBox(TBool onlyCheck) override;

  // IConnectionPoint
  tresult PLUGIN_API connect(IConnectionPoint* other) override;
  tresult PLUGIN_API disconnect(IConnectionPoint* other) override;
  tresult PLUGIN_API notify(IMessage* message) override;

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

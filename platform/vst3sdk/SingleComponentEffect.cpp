/*
 * Answers host calls from four bus lists, a parameter container and three held references, and
 * with fixed replies where a derived class has to supply the work. Bus queries go through
 * getBusList, which turns a media type and a direction into a list; parameter calls look up a
 * Parameter and leave the conversion to it. Edits travel the other way, through the handler that
 * setComponentHandler stored. terminate empties lists and container, so a derived class has to
 * fill them again before the object is used once more.
 */
#include "platform/vst3sdk/SingleComponentEffect.h"

namespace vst {

// None of the defaults below allocates or calls anything that throws; overrides that do must
// catch inside themselves, as nothing may cross the interface.

SingleComponentEffect::SingleComponentEffect()
    : processSetup{kRealtime, kSample32, 1024, 44100.0} {}

SingleComponentEffect::~SingleComponentEffect() = default;

// Tests its own name first. With askBaseClass false the search stops there; otherwise FObject is
// asked with true, so the walk carries on up the chain.
bool SingleComponentEffect::isTypeOf(const char8* name, bool askBaseClass) const {
  return namesEqual(name, "SingleComponentEffect") ||
         (askBaseClass && FObject::isTypeOf(name, true));
}

tresult PLUGIN_API SingleComponentEffect::queryInterface(const TUID queriedIid,
                                                         void** obj) noexcept {
  if (obj == nullptr)
    return kInvalidArgument;
  // IPluginBase is a base of both IComponent and IEditController, so a plain conversion from this
  // would be ambiguous; the cast picks the IComponent path. Each other interface is handed out as
  // its own base of the one object.
  if (answerQuery<IComponent>(queriedIid, this, obj) ||
      answerQuery<IPluginBase>(queriedIid, static_cast<IComponent*>(this), obj) ||
      answerQuery<IAudioProcessor>(queriedIid, this, obj) ||
      answerQuery<IEditController>(queriedIid, this, obj) ||
      answerQuery<IEditController2>(queriedIid, this, obj) ||
      answerQuery<IConnectionPoint>(queriedIid, this, obj))
    return kResultOk;
  // Ids not matched above, FUnknown among them, are left to FObject, whose answer is returned as
  // it is.
  return FObject::queryInterface(queriedIid, obj);
}

// --- IPluginBase

tresult PLUGIN_API SingleComponentEffect::initialize(FUnknown* context) noexcept {
  // Tested before the context is stored, so a repeated call keeps the first one. An override that
  // adds buses should do so only after kResultOk, or a second call would append them twice.
  if (initialized_)
    return kResultFalse;
  initialized_ = true;
  hostContext = IPtr<FUnknown>::share(context);
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::terminate() noexcept {
  // There is no test of initialized_, so this also runs without a preceding initialize. The lists
  // own their buses, so pointers obtained from the add functions must not be used after this.
  parameters.removeAll();
  audioInputs.clear();
  audioOutputs.clear();
  eventInputs.clear();
  eventOutputs.clear();
  componentHandler.reset();
  hostContext.reset();
  peerConnection.reset();
  // Clearing the flag lets a later initialize succeed again with a new context.
  initialized_ = false;
  return kResultOk;
}

// --- IComponent

tresult PLUGIN_API SingleComponentEffect::getControllerClassId(TUID) noexcept {
  return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::setIoMode(IoMode) noexcept {
  return kNotImplemented;
}

// The result points to a member, so it stays valid as long as this object and changes made through
// it are seen by the host. For example (kEvent, kOutput) gives &eventOutputs. Callers must test
// for null before use.
BusList* SingleComponentEffect::getBusList(MediaType type, BusDirection dir) {
  if (type == kAudio)
    return dir == kInput ? &audioInputs : dir == kOutput ? &audioOutputs : nullptr;
  if (type == kEvent)
    return dir == kInput ? &eventInputs : dir == kOutput ? &eventOutputs : nullptr;
  return nullptr;
}

int32 PLUGIN_API SingleComponentEffect::getBusCount(MediaType type, BusDirection dir) noexcept {
  const BusList* list = getBusList(type, dir);
  // The return type has no room for an error code, so an unknown type or direction counts as zero
  // buses.
  return list != nullptr ? list->size() : 0;
}

tresult PLUGIN_API SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, int32 index,
                                                     BusInfo& bus) noexcept {
  const BusList* list = getBusList(type, dir);
  if (list == nullptr || !list->getInfo(index, bus))
    return kInvalidArgument;
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::getRoutingInfo(RoutingInfo&, RoutingInfo&) noexcept {
  return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::activateBus(MediaType type, BusDirection dir, int32 index,
                                                      TBool state) noexcept {
  // The const covers only the list: at() still hands out a Bus that can be changed. A null from
  // either step ends in kInvalidArgument.
  const BusList* list = getBusList(type, dir);
  Bus* bus = list != nullptr ? list->at(index) : nullptr;
  if (bus == nullptr)
    return kInvalidArgument;
  // Any non-zero TBool is true, so a state of 2 activates the bus just as 1 does.
  bus->setActive(state != 0);
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setActive(TBool) noexcept {
  // Both states are accepted with no effect; an override is needed only where there is something
  // to prepare or release.
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setProcessorState(IBStream*) noexcept {
  return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::getProcessorState(IBStream*) noexcept {
  return kNotImplemented;
}

// --- IAudioProcessor

tresult PLUGIN_API SingleComponentEffect::setBusArrangements(SpeakerArrangement* inputs,
                                                             int32 numIns,
                                                             SpeakerArrangement* outputs,
                                                             int32 numOuts) noexcept {
  // A null array passes only with a count of 0, as for an instrument without audio inputs.
  if (numIns < 0 || numOuts < 0 || (numIns > 0 && inputs == nullptr) ||
      (numOuts > 0 && outputs == nullptr))
    return kInvalidArgument;
  // Accepted only as a whole: one arrangement for each audio bus, in order.
  if (numIns != audioInputs.size() || numOuts != audioOutputs.size())
    return kResultFalse;
  // Both lists are checked before the first setArrangement. Otherwise a bus of another type among
  // the outputs would be found only after the inputs had changed, and kResultFalse would leave
  // half the request applied.
  for (int32 i = 0; i < numIns; ++i)
    if (dynamic_cast<AudioBus*>(audioInputs.at(i)) == nullptr)
      return kResultFalse;
  for (int32 i = 0; i < numOuts; ++i)
    if (dynamic_cast<AudioBus*>(audioOutputs.at(i)) == nullptr)
      return kResultFalse;
  // The casts cannot give null here, as the loops above tested the same indices.
  for (int32 i = 0; i < numIns; ++i)
    dynamic_cast<AudioBus*>(audioInputs.at(i))->setArrangement(inputs[i]);
  for (int32 i = 0; i < numOuts; ++i)
    dynamic_cast<AudioBus*>(audioOutputs.at(i))->setArrangement(outputs[i]);
  return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::getBusArrangement(BusDirection dir, int32 index,
                                                            SpeakerArrangement& arr) noexcept {
  const BusList* list = getBusList(kAudio, dir);
  // dynamic_cast passes null through, so a missing bus and one that is not an AudioBus end in the
  // same answer, with arr left untouched.
  const auto* bus = list != nullptr ? dynamic_cast<const AudioBus*>(list->at(index)) : nullptr;
  if (bus == nullptr)
    return kInvalidArgument;
  arr = bus->getArrangement();
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::canProcessSampleSize(int32 symbolicSampleSize) noexcept {
  // kResultFalse is a plain no, not an error. An effect that also handles 64-bit samples has to
  // override this.
  return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API SingleComponentEffect::getLatencySamples() noexcept {
  return 0;
}

tresult PLUGIN_API SingleComponentEffect::setupProcessing(ProcessSetup& setup) noexcept {
  // Copied whole for derived code to read later. Until the host calls this, the constructor's
  // values stand: blocks of up to 1024 samples at 44100 Hz.
  processSetup = setup;
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setProcessing(TBool) noexcept {
  return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::process(ProcessData&) noexcept {
  // The buffers are not touched, so an effect that produces sound must override this.
  return kNotImplemented;
}

uint32 PLUGIN_API SingleComponentEffect::getTailSamples() noexcept {
  // kNoTail is 0: the output ends with the input. An effect that rings on, such as a reverb, must
  // override this.
  return kNoTail;
}

// --- IEditController

tresult PLUGIN_API SingleComponentEffect::setComponentState(IBStream*) noexcept {
  return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::setState(IBStream*) noexcept {
  return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::getState(IBStream*) noexcept {
  return kNotImplemented;
}

int32 PLUGIN_API SingleComponentEffect::getParameterCount() noexcept {
  return parameters.getParameterCount();
}

tresult PLUGIN_API SingleComponentEffect::getParameterInfo(int32 paramIndex,
                                                           ParameterInfo& info) noexcept {
  // Looked up by position, while the calls below use the ParamID, which need not equal it.
  const Parameter* p = parameters.getParameterByIndex(paramIndex);
  if (p == nullptr)
    return kResultFalse;
  info = p->getInfo();
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::getParamStringByValue(ParamID id,
                                                                ParamValue valueNormalized,
                                                                String128 string) noexcept {
  if (string == nullptr)
    return kInvalidArgument;
  const Parameter* p = parameters.getParameter(id);
  if (p == nullptr)
    return kResultFalse;
  // The call is virtual: a StringListParameter answers with one of its texts, other parameters in
  // their own way.
  p->toString(valueNormalized, string);
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::getParamValueByString(
    ParamID id, TChar* string, ParamValue& valueNormalized) noexcept {
  if (string == nullptr)
    return kInvalidArgument;
  const Parameter* p = parameters.getParameter(id);
  if (p == nullptr)
    return kResultFalse;
  // Text the parameter cannot turn into a value gives kResultFalse, for a StringListParameter any
  // text that is not an exact match.
  return p->fromString(string, valueNormalized) ? kResultOk : kResultFalse;
}

ParamValue PLUGIN_API
SingleComponentEffect::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) noexcept {
  const Parameter* p = parameters.getParameter(id);
  // With no way to report an error, an unknown id returns the value unconverted: 0.5 comes back as
  // 0.5. plainParamToNormalized does the same.
  return p != nullptr ? p->toPlain(valueNormalized) : valueNormalized;
}

ParamValue PLUGIN_API
SingleComponentEffect::plainParamToNormalized(ParamID id, ParamValue plainValue) noexcept {
  const Parameter* p = parameters.getParameter(id);
  return p != nullptr ? p->toNormalized(plainValue) : plainValue;
}

ParamValue PLUGIN_API SingleComponentEffect::getParamNormalized(ParamID id) noexcept {
  const Parameter* p = parameters.getParameter(id);
  // An unknown id reads as 0.0, which a caller cannot tell from a parameter at its minimum.
  return p != nullptr ? p->getNormalized() : 0.0;
}

tresult PLUGIN_API SingleComponentEffect::setParamNormalized(ParamID id,
                                                             ParamValue value) noexcept {
  Parameter* p = parameters.getParameter(id);
  if (p == nullptr)
    return kResultFalse;
  // Updates only the local parameter. The handler is not called, so a value coming from the host
  // is not reported back to it as an edit.
  p->setNormalized(value);
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setComponentHandler(IComponentHandler* handler) noexcept {
  // Setting the handler already held changes no reference. kResultTrue equals kResultOk, so the
  // caller sees plain success.
  if (componentHandler.get() == handler)
    return kResultTrue;
  componentHandler = IPtr<IComponentHandler>::share(handler);
  return kResultOk;
}

IPlugView* PLUGIN_API SingleComponentEffect::createView(FIDString) noexcept {
  // Null tells the host that there is no editor; a plug-in with one overrides this.
  return nullptr;
}

// --- IEditController2

tresult PLUGIN_API SingleComponentEffect::setKnobMode(KnobMode) noexcept {
  return kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::openHelp(TBool) noexcept {
  return kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::openAboutBox(TBool) noexcept {
  return kResultFalse;
}

// --- IConnectionPoint

tresult PLUGIN_API SingleComponentEffect::connect(IConnectionPoint* other) noexcept {
  if (other == nullptr)
    return kInvalidArgument;
  // One peer at a time: even the same peer is refused until disconnect or terminate has released
  // it. The reference is counted, so two objects that hold each other stay alive until one lets
  // go.
  if (peerConnection)
    return kResultFalse;
  peerConnection = IPtr<IConnectionPoint>::share(other);
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::disconnect(IConnectionPoint* other) noexcept {
  // The null test is needed on its own: with no peer held, get() is null too and a null argument
  // would pass as a match.
  if (other == nullptr || other != peerConnection.get())
    return kInvalidArgument;
  peerConnection.reset();
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::notify(IMessage*) noexcept {
  return kResultFalse;
}

// --- plug-in to host

tresult SingleComponentEffect::beginEdit(ParamID id) {
  // A user gesture is beginEdit, any number of performEdit calls, then endEdit, with the same id
  // throughout.
  return componentHandler ? componentHandler->beginEdit(id) : kResultFalse;
}

tresult SingleComponentEffect::performEdit(ParamID id, ParamValue valueNormalized) {
  // Only informs the host. The local Parameter keeps its value unless setParamNormalized is called
  // as well.
  return componentHandler ? componentHandler->performEdit(id, valueNormalized) : kResultFalse;
}

tresult SingleComponentEffect::endEdit(ParamID id) {
  return componentHandler ? componentHandler->endEdit(id) : kResultFalse;
}

tresult SingleComponentEffect::restartComponent(int32 flags) {
  return componentHandler ? componentHandler->restartComponent(flags) : kResultFalse;
}

// --- buses

AudioBus* SingleComponentEffect::addAudioInput(const TChar* name, SpeakerArrangement arr,
                                               BusType busType, uint32 flags) {
  // append returns the bus just passed in as its base type, so the downcast is sound. The list
  // owns the bus and the caller only borrows it. The order of adding sets the index the host uses.
  return static_cast<AudioBus*>(
      audioInputs.append(std::make_unique<AudioBus>(name, busType, flags, arr)));
}

AudioBus* SingleComponentEffect::addAudioOutput(const TChar* name, SpeakerArrangement arr,
                                                BusType busType, uint32 flags) {
  return static_cast<AudioBus*>(
      audioOutputs.append(std::make_unique<AudioBus>(name, busType, flags, arr)));
}

EventBus* SingleComponentEffect::addEventInput(const TChar* name, int32 channels, BusType busType,
                                               uint32 flags) {
  // channels comes second here but last in the constructor. It and busType are both int32, so
  // swapping them would still compile.
  return static_cast<EventBus*>(
      eventInputs.append(std::make_unique<EventBus>(name, busType, flags, channels)));
}

EventBus* SingleComponentEffect::addEventOutput(const TChar* name, int32 channels, BusType busType,
                                                uint32 flags) {
  return static_cast<EventBus*>(
      eventOutputs.append(std::make_unique<EventBus>(name, busType, flags, channels)));
}

}  // namespace vst

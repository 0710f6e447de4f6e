#pragma once

#include "framework/IEffectBase.h"
#include "platform/vst3sdk/IUnitInfo.h"
#include "platform/vst3sdk/SingleComponentEffect.h"
#include "vst3/HostChangeList.h"

#include <atomic>
#include <cstdint>
#include <vector>

class IEffectVST3View;

// The plug-in base bound to VST 3: one object that is at once the framework plug-in, the
// component, the audio processor, the edit controller and the unit information (a host
// finds IEditController on the component and uses this same object as controller).
//
// Every interface method catches what its body throws (kInternalError, kOutOfMemory or
// the method's neutral answer) and holds the plug-in lock only through a scoped guard.
class IEffectVST3 : public IEffectBase, public vst::IUnitInfo, public vst::SingleComponentEffect {
public:
  // The plug-in base's arguments. Connects every channel, creates the bypass delay line and
  // names the buses ("Main Input"; "Output", or "Output 1", "Output 2", ... per stereo pair).
  IEffectVST3(int parameterCount, const char* channelText, int presetCount, const char* effectName,
              const char* productName, const char* vendorName, int32_t versionCode,
              int32_t uniqueId, int32_t vendorId, int latency, bool acceptsMidi,
              bool multiOutputLayout, int bindingKind);
  ~IEffectVST3() override;

  // ---- Identity as an SDK object ----
  const vst::char8* className() const override { return "IEffectVST3"; }
  bool isTypeOf(const vst::char8* name, bool askBaseClass = true) const override;
  // IUnitInfo here, everything else from the single-component base.
  vst::tresult PLUGIN_API queryInterface(const vst::TUID iid, void** obj) noexcept override;
  VST_REFCOUNT_METHODS(vst::SingleComponentEffect)

  // ---- IPluginBase ----
  // Identifies the host; the first call also creates the buses and exports the parameters.
  // Every call ends with HostIdentified() and LoadPreset(0). A second call answers kResultFalse.
  vst::tresult PLUGIN_API initialize(vst::FUnknown* context) noexcept override;
  vst::tresult PLUGIN_API
  terminate() noexcept override;  // forgets the views (they live on), then the SDK's

  // ---- IComponent / IAudioProcessor ----
  vst::tresult PLUGIN_API activateBus(vst::MediaType type, vst::BusDirection dir, vst::int32 index,
                                      vst::TBool state) noexcept override;
  vst::tresult PLUGIN_API
  setActive(vst::TBool state) noexcept override;  // waits for a block in progress
  // The component state is the controller state: the same 36-byte stream, the same code.
  vst::tresult PLUGIN_API setProcessorState(vst::IBStream* state) noexcept override;
  vst::tresult PLUGIN_API getProcessorState(vst::IBStream* state) noexcept override;
  vst::tresult PLUGIN_API setBusArrangements(vst::SpeakerArrangement* inputs, vst::int32 numIns,
                                             vst::SpeakerArrangement* outputs,
                                             vst::int32 numOuts) noexcept override;
  vst::tresult PLUGIN_API canProcessSampleSize(vst::int32 symbolicSampleSize) noexcept override;
  vst::uint32 PLUGIN_API getLatencySamples() noexcept override;
  // CurrentTailSamples() at the moment of asking; kInfiniteTail for an endless one. Hosts ask
  // again when they need it: a change is not announced (restartComponent would make them
  // reactivate the plug-in, which clears the line mid-echo).
  vst::uint32 PLUGIN_API getTailSamples() noexcept override;
  vst::tresult PLUGIN_API setupProcessing(vst::ProcessSetup& setup) noexcept override;
  vst::tresult PLUGIN_API setProcessing(vst::TBool state) noexcept override;
  // Parameter changes (last point of each queue), then the audio in pieces of at most the
  // scratch length; one mono or stereo bus each way, as the layout is, goes straight between the
  // host's arrays. Only the
  // arrays this block carries are read or written; the silence flags of the active output buses
  // are set where the output is known to be zero. A block in another precision than the one set
  // up gets silence.
  vst::tresult PLUGIN_API process(vst::ProcessData& data) noexcept override;

  // ---- IEditController ----
  vst::tresult PLUGIN_API
  setComponentState(vst::IBStream* state) noexcept override;  // kNotImplemented
  vst::tresult PLUGIN_API setState(vst::IBStream* state) noexcept override;
  vst::tresult PLUGIN_API getState(vst::IBStream* state) noexcept override;
  vst::tresult PLUGIN_API getParamStringByValue(vst::ParamID id, vst::ParamValue valueNormalized,
                                                vst::String128 string) noexcept override;
  vst::tresult PLUGIN_API getParamValueByString(vst::ParamID id, vst::TChar* string,
                                                vst::ParamValue& valueNormalized) noexcept override;
  vst::ParamValue PLUGIN_API
  normalizedParamToPlain(vst::ParamID id, vst::ParamValue valueNormalized) noexcept override;
  vst::ParamValue PLUGIN_API plainParamToNormalized(vst::ParamID id,
                                                    vst::ParamValue plainValue) noexcept override;
  vst::ParamValue PLUGIN_API getParamNormalized(vst::ParamID id) noexcept override;
  vst::tresult PLUGIN_API setParamNormalized(vst::ParamID id,
                                             vst::ParamValue value) noexcept override;
  // A view for exactly "editor" (null otherwise); it keeps this plug-in alive.
  vst::IPlugView* PLUGIN_API createView(vst::FIDString name) noexcept override;

  // ---- IEditController2 ----
  vst::tresult PLUGIN_API setKnobMode(vst::KnobMode mode) noexcept override;
  vst::tresult PLUGIN_API openHelp(vst::TBool onlyCheck) noexcept override;
  vst::tresult PLUGIN_API openAboutBox(vst::TBool onlyCheck) noexcept override;

  // ---- IUnitInfo: the root unit, one unit per parameter group, the factory presets ----
  vst::int32 PLUGIN_API getUnitCount() noexcept override;
  vst::tresult PLUGIN_API getUnitInfo(vst::int32 unitIndex, vst::UnitInfo& info) noexcept override;
  vst::int32 PLUGIN_API getProgramListCount() noexcept override;
  vst::tresult PLUGIN_API getProgramListInfo(vst::int32 listIndex,
                                             vst::ProgramListInfo& info) noexcept override;
  vst::tresult PLUGIN_API getProgramName(vst::ProgramListID listId, vst::int32 programIndex,
                                         vst::String128 name) noexcept override;
  vst::tresult PLUGIN_API getProgramInfo(vst::ProgramListID listId, vst::int32 programIndex,
                                         vst::CString attributeId,
                                         vst::String128 attributeValue) noexcept override;
  vst::tresult PLUGIN_API hasProgramPitchNames(vst::ProgramListID listId,
                                               vst::int32 programIndex) noexcept override;
  vst::tresult PLUGIN_API getProgramPitchName(vst::ProgramListID listId, vst::int32 programIndex,
                                              vst::int16 midiPitch,
                                              vst::String128 name) noexcept override;
  vst::UnitID PLUGIN_API getSelectedUnit() noexcept override;
  vst::tresult PLUGIN_API selectUnit(vst::UnitID unitId) noexcept override;
  vst::tresult PLUGIN_API getUnitByBus(vst::MediaType type, vst::BusDirection dir,
                                       vst::int32 busIndex, vst::int32 channel,
                                       vst::UnitID& unitId) noexcept override;
  vst::tresult PLUGIN_API setUnitProgramData(vst::int32 listOrUnitId, vst::int32 programIndex,
                                             vst::IBStream* data) noexcept override;

  // ---- Plug-in base operations answered by the binding ----
  void ShowHostParameterMenu(int index, int x, int y) override;
  void BeginParameterEdit(int index) override;
  void PerformParameterEdit(int index, double normalized) override;
  void EndParameterEdit(int index) override;
  void SetLatencySamples(int samples) override;
  // The controller's "Preset" value follows the processor's preset.
  void PresetsChanged() override;
  // restartComponent(kParamValuesChanged), when the host gave a handler: the host reads every
  // parameter's value again. User-interface thread only, no lock held.
  void TellHostValuesChanged();

  // Blocks whose host changes waited for the plug-in lock (published by a later block).
  int64_t DeferredPublishes() const { return deferredPublishes.load(std::memory_order_relaxed); }

  // The effect's tail in samples for its settings and sample rate of the moment (negative:
  // endless). Default: the base's tail setting.
  virtual int64_t CurrentTailSamples() { return GetTailSamples(); }

  // ---- Views ----
  // Live views in creation order (not counted); the first one serves host requests.
  const std::vector<IEffectVST3View*>& OpenViews() const { return openViews; }
  // Removes the first entry that is `view`, if listed (a view does this as it goes).
  void ForgetView(const IEffectVST3View* view);

private:
  void CreateBuses();
  bool HasPresetParameter() const;  // "Preset" is exported
  bool HasBypassParameter() const;  // "Bypass" is exported
  // The framework parameter that host ID `id` names; null for every other ID.
  const IParameter* FrameworkParameter(vst::ParamID id) const {
    return id < static_cast<vst::ParamID>(ParameterCount()) ? GetParameter(static_cast<int>(id))
                                                            : nullptr;
  }
  void ExportParameters();
  // The last point of every queue into hostChanges (audio thread).
  void CollectHostChanges(vst::IParameterChanges& changes);
  // hostChanges to the model, if the plug-in lock is free (else they wait for the next block),
  // and the new values of a preset loaded from them to the host's output queues.
  void PublishHostChanges(vst::IParameterChanges* output);
  // Every framework parameter's value as a point at offset 0 of the host's output queues: hosts
  // take them as changes the plug-in made, and show them.
  void ReportParameterValues(vst::IParameterChanges& output);
  void AttachPiece(const vst::ProcessData& data, vst::int32 startFrame, vst::int32 frames,
                   bool doublePrecision);
  void RenderPiece(vst::int32 frames, bool doublePrecision);
  // The whole block straight between the host's arrays, in pieces of `piece` frames, and its
  // silence flag, when the block has the common layout and the effect has a direct path for it;
  // false otherwise (nothing was rendered).
  bool RenderDirect(const vst::ProcessData& data, vst::int32 piece, bool doublePrecision);
  // ProcessMono over the block in pieces; what the last piece came to (kNone: nothing rendered).
  template <class Sample>
  DirectBlock RenderMonoPieces(Sample* x, Sample* y, vst::int32 frames, vst::int32 piece);
  // ProcessChannels over the block in pieces, two channels each way.
  template <class Sample>
  DirectBlock RenderStereoPieces(Sample* const* x, Sample* const* y, vst::int32 frames,
                                 vst::int32 piece);
  // Zeros into every array of the host's active output buses, as the block's precision reads
  // them, and their silence flags set.
  void SilenceOutputs(vst::ProcessData& data);
  // The silence flags of the active output buses: set only where the output is known to be zero.
  void ReportSilence(vst::ProcessData& data, bool bypassed);
  // Our output bus `index` exists, is an audio bus and the host activated it.
  bool IsOutputBusActive(vst::int32 index) const;
  // Our side of the direct path's layout: the effect's layout of one or two channels each way,
  // our main buses as wide and our output bus active. Kept wherever the buses or the layout
  // change, so that the audio thread reads one value instead of the bus list.
  void UpdateDirectLayout();
  vst::tresult WriteState(vst::IBStream* stream);
  vst::tresult ReadState(vst::IBStream* stream);
  // The processor's bypass flag, which the controller's "Bypass" value then follows.
  void SetProcessorBypass(bool on);

  std::vector<IEffectVST3View*> openViews;
  HostChangeList hostChanges;  // the audio thread's own
  std::atomic<int64_t> deferredPublishes{0};
  // Channels each way of the direct path (0: none), see UpdateDirectLayout.
  std::atomic<int> directChannels{0};
  // The layout the accepted arrangement asks for; made ready while inactive, else at the next
  // activation. Under the locks.
  int wantedLayout = GetLayoutChannels();
  // The controller's values of "Bypass" and "Preset": what the host last set through
  // setParamNormalized, or the processor's own after it changed. Written by the audio thread too.
  std::atomic<double> controllerBypass{0.0};
  std::atomic<double> controllerPreset{0.0};
};

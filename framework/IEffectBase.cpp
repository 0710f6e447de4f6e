/*
 * Keeps a plug-in's parameters, preset slots, editors and labels, and carries parameter changes
 * over to the processing state. A change is stored in its parameter, flagged by SyncParameter, and
 * then given to ParameterChanged: at once under the processing lock while audio is inactive,
 * otherwise by the audio thread. In the other direction, AttachEditor and ShowEditor bring an
 * editor up to the current values before it is used, and RefreshEditorControls sends later ones.
 * The rendering defaults lead from ProcessChannels through ProcessMono to ProcessBlock for double
 * precision.
 */
#include "framework/IEffectBase.h"

#include "framework/HostCode.h"
#include "framework/IEffectLock.h"
#include "framework/IProcessingLock.h"
#include "framework/TextField.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>

IEffectBase::IEffectBase(int parameterCount, const char* channelText, int presetCount,
                         const char* effectNameText, const char* productNameText,
                         const char* vendorNameText, int32_t version, int32_t uniqueCode,
                         int32_t vendorCode, int latency, bool midi, bool multiOutput, int binding)
    : uniqueId(uniqueCode),
      vendorId(vendorCode),
      versionCode(version),
      bindingKind(binding),
      multiOutputLayout(multiOutput),
      acceptsMidi(midi),
      latencySamples(latency < 0 ? 0 : latency) {
  for (int i = 0; i < parameterCount; ++i)
    parameters.push_back(std::make_unique<IParameter>());
  pendingChanges = std::make_unique<std::atomic<bool>[]>(parameters.size());
  // One 8-byte double per parameter, so 4 parameters reserve 32 bytes. The upper bound keeps the
  // product within int32_t; a count outside the range reserves nothing in advance.
  const int32_t blockSize =
      parameterCount > 0 && parameterCount < INT32_MAX / 8 ? 8 * parameterCount : 0;
  for (int i = 0; i < presetCount; ++i) {
    presets.push_back(std::make_unique<IPresetSlot>());
    // Capturing into a slot may happen on the audio thread: make room now.
    presets.back()->Data().Reserve(blockSize);
  }
  CopyTextField(effectName, sizeof effectName, effectNameText);
  CopyTextField(productName, sizeof productName, productNameText);
  CopyTextField(vendorName, sizeof vendorName, vendorNameText);
  ParseChannelText(channelText);
}

IEffectBase::~IEffectBase() {
  // The editor's controls refer to the parameters: it goes first.
  editor.reset();
}

// Wraps the two arrays in one-entry channel tables for ProcessBlock. IsOutputSilent is asked
// afterwards because its answer concerns the block just rendered.
IEffectBase::DirectBlock IEffectBase::ProcessMono(const double* input, double* output, int frames) {
  double* inputs[] = {const_cast<double*>(input)};  // ProcessBlock only reads its inputs
  double* outputs[] = {output};
  ProcessBlock(inputs, outputs, frames);
  return IsOutputSilent() ? DirectBlock::kSilent : DirectBlock::kRendered;
}

namespace {

// The sample type selects the ProcessMono overload, so both ProcessChannels forms share this
// check. kNone tells the caller that the outputs were not written.
template <class Sample>
IEffectBase::DirectBlock MonoOrNothing(IEffectBase& effect, const Sample* const* inputs,
                                       Sample* const* outputs, int channels, int frames) {
  if (channels != 1 || !inputs || !outputs)
    return IEffectBase::DirectBlock::kNone;
  return effect.ProcessMono(inputs[0], outputs[0], frames);
}

}  // namespace

IEffectBase::DirectBlock IEffectBase::ProcessChannels(const float* const* in, float* const* out,
                                                      int channels, int frames) {
  return MonoOrNothing(*this, in, out, channels, frames);
}

IEffectBase::DirectBlock IEffectBase::ProcessChannels(const double* const* in, double* const* out,
                                                      int channels, int frames) {
  return MonoOrNothing(*this, in, out, channels, frames);
}

void IEffectBase::ProcessBlock(double** in, double** out, int frames) {
  PassThrough(in, out, frames);
}

bool IEffectBase::SaveState(IStateChunk& chunk) {
  return SerializeParams(chunk);
}

int32_t IEffectBase::LoadState(const IStateChunk& chunk, int32_t startPosition) {
  return UnserializeParams(chunk, startPosition);
}

void IEffectBase::SetParameterFromEditor(int index, double normalized) {
  IParameter* parameter = GetParameter(index);
  // NaN and infinity are turned away before they can reach the parameter, the host or the effect.
  if (!parameter || !std::isfinite(normalized))
    return;
  parameter->SetNormalizedValue(normalized);
  // The host may take its time: no lock is held meanwhile.
  PerformParameterEdit(index, normalized);
  SyncParameter(index);
}

void IEffectBase::SetAudioActive(bool active) {
  // The release store pairs with the acquire load in IsAudioActive, so a thread that sees the new
  // state also sees what was written before it.
  audioActive.store(active, std::memory_order_release);
}

void IEffectBase::MarkPending(int index) {
  // The parameter's own flag goes up before the common one. In the other order the audio thread
  // could clear anyPending, find no flag set and leave this change waiting until some later one.
  // The index is not checked here; callers do that.
  pendingChanges[static_cast<size_t>(index)].store(true, std::memory_order_release);
  anyPending.store(true, std::memory_order_release);
}

void IEffectBase::SyncParameter(int index) {
  if (index < 0 || index >= ParameterCount())
    return;
  // Marking comes before the test, so the change is already recorded whether the audio thread or
  // the call below picks it up.
  MarkPending(index);
  if (IsAudioActive())
    return;  // the audio thread's next block applies it
  IProcessingLock guard(*this);
  // This applies everything still pending, including changes left over from when audio was active.
  ApplyPendingParameters();
}

void IEffectBase::SyncAllParameters() {
  // All flags are set first, so a single pass under one lock delivers them together.
  for (int i = 0; i < ParameterCount(); ++i)
    MarkPending(i);
  if (IsAudioActive())
    return;
  IProcessingLock guard(*this);
  ApplyPendingParameters();
}

void IEffectBase::ApplyPendingParametersNow() {
  // An exchange reads the latest store: a change marked after it is seen by the next call.
  if (!anyPending.exchange(false, std::memory_order_acq_rel))
    return;
  for (int i = 0; i < ParameterCount(); ++i) {
    // The flag is cleared before the call, so a change arriving while ParameterChanged runs is
    // flagged anew and not lost. Several changes to one parameter between passes lead to a single
    // call.
    if (pendingChanges[static_cast<size_t>(i)].exchange(false, std::memory_order_acq_rel))
      ParameterChanged(i);
  }
}

void IEffectBase::AttachEditor(IEditorGraphics* graphics) {
  if (!graphics)
    return;
  IEffectLock guard(*this);
  // Everything that may throw comes before the ownership change: on an exception the old editor
  // stays and the new one still belongs to the caller, which BuildVelmoraEditor relies on.
  PushNormalizedValues(*graphics);
  graphics->PrepareDrawing();
  // Attaching the current editor again only refreshes it; resetting the pointer to the object it
  // already holds would destroy that object.
  if (graphics != editor.get())
    editor.reset(graphics);
}

void IEffectBase::PushNormalizedValues(IEditorGraphics& graphics) {
  for (int i = 0; i < ParameterCount(); ++i) {
    graphics.UpdateControlsFromParam(i, parameters[static_cast<size_t>(i)]->GetNormalizedValue(),
                                     true);
  }
}

void IEffectBase::ShowEditor(IEditorGraphics& graphics, bool show) {
  IEffectLock guard(*this);
  const auto found = std::find(shownEditors.begin(), shownEditors.end(), &graphics);
  if (!show) {
    if (found != shownEditors.end())
      shownEditors.erase(found);
    return;
  }
  if (found != shownEditors.end())
    return;
  // The editor joins the list last, so one that throws here is never left among the shown editors.
  PushNormalizedValues(graphics);
  graphics.PrepareDrawing();
  shownEditors.push_back(&graphics);
}

void IEffectBase::RefreshEditorControls() {
  // The list of shown editors is walked without locking, so the caller must hold the plug-in lock
  // to keep ShowEditor from changing it meanwhile. Values go out as plain ones, hence the false
  // flag, unlike in PushNormalizedValues.
  for (int i = 0; i < ParameterCount(); ++i) {
    const double value = parameters[static_cast<size_t>(i)]->GetValue();
    if (editor)
      editor->UpdateControlsFromParam(i, value, false);
    for (IEditorGraphics* shown : shownEditors)
      shown->UpdateControlsFromParam(i, value, false);
  }
}

IParameter* IEffectBase::GetParameter(int index) {
  if (index < 0 || index >= ParameterCount())
    return nullptr;
  return parameters[static_cast<size_t>(index)].get();
}

const IParameter* IEffectBase::GetParameter(int index) const {
  if (index < 0 || index >= ParameterCount())
    return nullptr;
  return parameters[static_cast<size_t>(index)].get();
}

// Groups are compared by exact text and new ones go at the end, so earlier positions stay valid:
// adding "A", "B", "A" answers 0, 1, 0.
int IEffectBase::FindOrAddParameterGroup(const char* group) {
  if (!group || group[0] == '\0')
    return -1;
  for (size_t i = 0; i < parameterGroups.size(); ++i) {
    if (parameterGroups[i] == group)
      return static_cast<int>(i);
  }
  parameterGroups.emplace_back(group);
  return static_cast<int>(parameterGroups.size()) - 1;
}

// The text belongs to the stored string; adding another group can move the strings, so the pointer
// should not be kept across that.
const char* IEffectBase::GetParameterGroup(int index) const {
  if (index < 0 || index >= ParameterGroupCount())
    return nullptr;
  return parameterGroups[static_cast<size_t>(index)].c_str();
}

namespace {

// An index past the end does not leave a gap: index 5 on an empty list creates label 0. Labels
// therefore have to be set in ascending order to land at their own index.
void SetLabel(std::vector<IHeapString>& labels, int index, const char* label) {
  if (index < 0)
    return;
  if (static_cast<size_t>(index) < labels.size()) {
    labels[static_cast<size_t>(index)].Set(label);
  } else {
    labels.emplace_back(label);
  }
}

const char* GetLabel(const std::vector<IHeapString>& labels, int index) {
  if (index < 0 || static_cast<size_t>(index) >= labels.size())
    return nullptr;
  return labels[static_cast<size_t>(index)].Get();
}

// The text must be in lower case, since IdentifyHost lowers only the host's name. Order matters as
// well: a name containing both "reaper" and "live" gives HostReaper, which stands earlier in the
// table.
struct HostName {
  const char* text;
  int code;
};

// Searched in this order; the first one found anywhere in the name decides.
constexpr HostName kHostNames[] = {
    {"cubase", HostCubase},
    {"reaper", HostReaper},
    {"nuendo", HostNuendo},
    {"cakewalk", HostCakewalk},
    {"samplitude", HostSamplitude},
    {"fruity", HostFruity},
    {"live", HostLive},
    {"melodyne", HostMelodyne},
    {"vstmanlib", HostVstManLib},
    {"aulab", HostAULab},
    {"garageband", HostGarageBand},
    {"forte", HostForte},
    {"chainer", HostChainer},
    {"audition", HostAudition},
    {"orion", HostOrion},
    {"sawstudio", HostSawStudio},
    {"logic", HostLogic},
    {"digital", HostDigital},
    {"audiomulch", HostAudioMulch},
    {"presonus", HostPresonus},
    {"vst3plugintesthost", HostVst3PluginTestHost},
    {"protools", HostProTools},
    {"ardour", HostArdour},
    {"standalone", HostStandalone},
};

}  // namespace

void IEffectBase::SetInputBusLabel(int index, const char* label) {
  SetLabel(inputBusLabels, index, label);
}
void IEffectBase::SetOutputBusLabel(int index, const char* label) {
  SetLabel(outputBusLabels, index, label);
}
const char* IEffectBase::GetInputBusLabel(int index) const {
  return GetLabel(inputBusLabels, index);
}
const char* IEffectBase::GetOutputBusLabel(int index) const {
  return GetLabel(outputBusLabels, index);
}

int IEffectBase::IdentifyHost(const char* name) {
  if (!name)
    return HostUnknown;
  char lowered[256];
  size_t n = 0;
  // At most 255 characters are copied, leaving room for the terminator; anything beyond that in a
  // longer name is not searched.
  for (; n + 1 < sizeof lowered && name[n] != '\0'; ++n) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char outside ASCII may have.
    lowered[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[n])));
  }
  lowered[n] = '\0';
  for (const HostName& host : kHostNames) {
    if (std::strstr(lowered, host.text))
      return host.code;
  }
  return HostUnknown;
}

// IEffectVST3, controller side: parameter export and conversions, units and the program
// list, editor views, and the edits the editor reports to the host.
#include "vst3/IEffectVST3.h"

#include "framework/IEffectLock.h"
#include "platform/vst3sdk/IComponentHandler3.h"
#include "platform/vst3sdk/NumberText.h"
#include "platform/vst3sdk/RangeParameter.h"
#include "platform/vst3sdk/StringConvert.h"
#include "platform/vst3sdk/StringListParameter.h"
#include "vst3/GuardedCall.h"
#include "vst3/HostParameterIds.h"
#include "vst3/HostValues.h"
#include "vst3/IEffectVST3View.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using namespace vst;

// Shows the plug-in's parameters, units, preset list and editor views to the host, and passes
// edits made in the editor back to it. The export fills the SDK's container with one object per
// shown parameter, but current values are read and written in the framework's parameters or, for
// "Preset" and "Bypass", in two atomics. A framework parameter's index is its host ID, so the
// conversions, text calls and edit calls all go from one to the other by a cast. The export also
// registers the parameter groups that the unit calls later report, with unit numbers one above
// group numbers. Preset names are read under the plug-in lock once the host can ask for them by
// text or number.
void IEffectVST3::ExportParameters() {
  ParameterContainer& container = SingleComponentEffect::parameters;
  if (PresetCount() > 0) {
    // A list of the presets' names (PresetCount() - 1 steps), the program change of the root
    // unit's program list.
    auto preset = std::make_unique<StringListParameter>(
        u"Preset", kPresetParamId, u"", ParameterInfo::kIsList | ParameterInfo::kIsProgramChange,
        kRootUnitId);
    // List position is preset number, so the names must be added in preset order for the host's
    // steps to select the right preset.
    for (int k = 0; k < PresetCount(); ++k)
      preset->appendString(GetPresetName(k));
    container.addParameter(std::move(preset));
  }
  if (!HasMultiOutputLayout()) {
    auto bypass = std::make_unique<StringListParameter>(
        u"Bypass", kBypassParamId, nullptr,
        ParameterInfo::kCanAutomate | ParameterInfo::kIsList | ParameterInfo::kIsBypass,
        kRootUnitId);
    // The order matters: "off" is step 0 (normalized 0) and "on" is step 1 (normalized 1), as the
    // bypass conversions below assume.
    bypass->appendString("off");
    bypass->appendString("on");
    container.addParameter(std::move(bypass));
  }
  for (int i = 0; i < ParameterCount(); ++i) {
    const IParameter& p = *GetParameter(i);
    const ParameterKind kind = p.GetKind();
    // A skipped parameter still uses up its index. If parameter 1 has no kind, parameters 0 and 2
    // are exported with IDs 0 and 2, so the cast between ID and index keeps working.
    if (kind == KindNone)
      continue;
    const int group = FindOrAddParameterGroup(p.GetGroup());
    // Unit 0 is the root, so group 0 becomes unit 1 and group 2 becomes unit 3; getUnitInfo
    // subtracts the one again. A negative group puts the parameter in the root unit.
    const UnitID unit = group < 0 ? kRootUnitId : group + 1;
    const std::u16string title = widenAscii(p.GetName());
    const std::u16string units = widenAscii(p.GetDisplayLabel());
    const ParamID id = static_cast<ParamID>(i);
    const int32 automate = p.IsAutomatable() ? ParameterInfo::kCanAutomate : 0;
    if (kind == KindBool || kind == KindEnum) {
      auto list = std::make_unique<StringListParameter>(title.c_str(), id, units.c_str(),
                                                        ParameterInfo::kIsList | automate, unit);
      // The texts go in by value order, since the list's step count and the meaning of each step
      // come from them.
      for (int j = 0; j < p.ValueTextCount(); ++j)
        list->appendString(p.GetValueText(j));
      container.addParameter(std::move(list));
    } else {
      auto range =
          std::make_unique<RangeParameter>(title.c_str(), id, units.c_str(), p.GetMinimum(),
                                           p.GetMaximum(), p.GetDefaultValue(), automate, unit);
      range->setPrecision(p.GetDisplayPrecision());
      // The default as the host's position of it on the parameter's curve: the linear
      // position would map back to another value wherever the curve is not linear.
      range->getInfo().defaultNormalizedValue = p.NormalizeValue(p.GetDefaultValue());
      container.addParameter(std::move(range));
    }
  }
}

// Takes no lock: the two atomics can also be written by the audio thread, and each value stands
// alone, so relaxed order is enough. An ID that names nothing reads as 0.
ParamValue PLUGIN_API IEffectVST3::getParamNormalized(ParamID id) noexcept {
  if (id == kBypassParamId)
    return controllerBypass.load(std::memory_order_relaxed);
  if (id == kPresetParamId && PresetCount() > 0)
    return controllerPreset.load(std::memory_order_relaxed);
  const IParameter* p = FrameworkParameter(id);
  return p ? p->GetNormalizedValue() : 0.0;
}

// "Bypass" and "Preset" are the controller's own values: the processor changes only through
// the process call's queues (or a state load).
tresult PLUGIN_API IEffectVST3::setParamNormalized(ParamID id, ParamValue value) noexcept {
  // Only where they are exported: no "Bypass" with the multi-output layout, no "Preset" without
  // presets.
  std::atomic<double>* own = id == kBypassParamId && !HasMultiOutputLayout() ? &controllerBypass
                             : id == kPresetParamId && PresetCount() > 0     ? &controllerPreset
                                                                             : nullptr;
  IParameter* p =
      id < static_cast<ParamID>(ParameterCount()) ? GetParameter(static_cast<int>(id)) : nullptr;
  // The ID is judged before the value, so an unknown ID answers kResultFalse even when its value
  // is bad too.
  if (!own && !p)
    return kResultFalse;
  // A refused value returns before either store, so the previous setting stays.
  if (!TakeHostValue(value))
    return kInvalidArgument;
  if (own)
    own->store(value, std::memory_order_relaxed);
  else
    p->SetNormalizedValue(value);
  return kResultOk;
}

// Must stay the same condition as the one under which ExportParameters adds "Preset"; otherwise
// the conversions would answer for a parameter the host never saw, or ignore one it has.
bool IEffectVST3::HasPresetParameter() const {
  return PresetCount() > 0;
}
bool IEffectVST3::HasBypassParameter() const {
  return !HasMultiOutputLayout();
}

// The two conversions are each other's inverse over every parameter's plain range: "Preset" is
// the preset number k at k / (count - 1), "Bypass" 0 or 1 at 0 or 1, and a framework parameter its
// own curve. Values outside a range are limited to it (NaN gives the low end).
ParamValue PLUGIN_API IEffectVST3::plainParamToNormalized(ParamID id,
                                                          ParamValue plainValue) noexcept {
  if (const IParameter* p = FrameworkParameter(id))
    return p->NormalizeValue(plainValue);
  // The plain value is first brought to a preset number, then to its position: with five presets,
  // plain 2 becomes 2 / 4 = 0.5.
  if (id == kPresetParamId && HasPresetParameter())
    return ValueForPreset(PresetForPlain(plainValue, PresetCount()), PresetCount());
  if (id == kBypassParamId && HasBypassParameter())
    return BypassOn(plainValue) ? 1.0 : 0.0;
  return plainValue;
}

ParamValue PLUGIN_API IEffectVST3::normalizedParamToPlain(ParamID id,
                                                          ParamValue valueNormalized) noexcept {
  // NaN has to be caught before the clamp, because its comparisons with both limits are false and
  // std::clamp would hand it on.
  const double v = std::isnan(valueNormalized) ? 0.0 : std::clamp(valueNormalized, 0.0, 1.0);
  if (const IParameter* p = FrameworkParameter(id))
    return p->DenormalizeValue(v);
  // The preset number itself is the plain value: with five presets, 0.5 gives 2.
  if (id == kPresetParamId && HasPresetParameter())
    return PresetForValue(v, PresetCount());
  if (id == kBypassParamId && HasBypassParameter())
    return BypassOn(v) ? 1.0 : 0.0;
  // The SDK base gets the host's value as it came, not the limited one.
  return SingleComponentEffect::normalizedParamToPlain(id, valueNormalized);
}

tresult PLUGIN_API IEffectVST3::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                      String128 string) noexcept {
  if (!string)
    return kInvalidArgument;
  return GuardedCall("getParamStringByValue", [&] {
    if (id == kPresetParamId && HasPresetParameter()) {
      IEffectLock guard(*this);  // a name may be written by a capture into an undefined slot
      copyAsciiToString128(string, GetPresetName(PresetForValue(valueNormalized, PresetCount())));
      // String128 holds 128 units; ending the last one keeps the text terminated even when a long
      // name fills the array.
      string[127] = 0;
      return kResultOk;
    }
    if (id == kBypassParamId && HasBypassParameter()) {
      copyAsciiToString128(string, BypassOn(valueNormalized) ? "on" : "off");
      return kResultOk;
    }
    // Without a framework parameter the caller's string is left unwritten.
    const IParameter* p = FrameworkParameter(id);
    if (!p)
      return kResultFalse;
    char text[32];
    p->FormatValue(valueNormalized, true, text, sizeof text, true);
    copyAsciiToString128(string, text);
    string[127] = 0;
    return kResultOk;
  });
}

tresult PLUGIN_API IEffectVST3::getParamValueByString(ParamID id, TChar* string,
                                                      ParamValue& valueNormalized) noexcept {
  if (!string)
    return kInvalidArgument;
  return GuardedCall("getParamValueByString", [&]() -> tresult {
    // The text must equal a whole preset name, case included, and of two equal names the lower
    // number wins. The third of five presets gives 2 / 4 = 0.5. With no match, or no presets,
    // valueNormalized stays as it was.
    if (id == kPresetParamId) {
      IEffectLock guard(*this);  // a name may be written by a capture into an undefined slot
      for (int k = 0; k < PresetCount(); ++k) {
        if (widenAscii(GetPresetName(k)) == string) {
          valueNormalized = ValueForPreset(k, PresetCount());
          return kResultOk;
        }
      }
      return kResultFalse;
    }
    const IParameter* p = FrameworkParameter(id);
    // "Bypass" ends up here as well: its "off" and "on" texts are in the list object that the
    // export put into the SDK's container.
    if (!p)
      return SingleComponentEffect::getParamValueByString(id, string, valueNormalized);
    // The typed number is a plain value in the parameter's own range, so it still has to go
    // through the parameter's curve to become a host position.
    double number = 0.0;
    if (!parseNumber(string, number))
      return kResultFalse;
    valueNormalized = p->NormalizeValue(number);
    return kResultOk;
  });
}

IPlugView* PLUGIN_API IEffectVST3::createView(FIDString name) noexcept {
  if (!name || std::strcmp(name, ViewType::kEditor) != 0)
    return nullptr;
  // Declared outside the try block so that the handler can tell a view that was never built (null)
  // from one that was built but could not be listed, which it must release.
  IEffectVST3View* view = nullptr;
  try {
    view = new IEffectVST3View(*this);
    // The list holds a bare pointer and takes no reference; the view's one reference goes to the
    // host. The view therefore has to leave through ForgetView before it is gone, or the parameter
    // menu would use a dead pointer.
    openViews.push_back(view);
  } catch (...) {
    VELMORA_REPORT_SWALLOWED("createView");
    if (view)
      view->release();  // not listed: it only drops its reference to this plug-in
    return nullptr;
  }
  return view;
}

void IEffectVST3::ForgetView(const IEffectVST3View* view) {
  const auto it = std::find(openViews.begin(), openViews.end(), view);
  // Finding nothing is a normal case, for example for a view released by createView because
  // listing it failed.
  if (it != openViews.end())
    openViews.erase(it);
}

// The mode is accepted but not stored, so it has no effect here.
tresult PLUGIN_API IEffectVST3::setKnobMode(KnobMode) noexcept {
  return kResultOk;
}
tresult PLUGIN_API IEffectVST3::openHelp(TBool) noexcept {
  return kResultFalse;
}
tresult PLUGIN_API IEffectVST3::openAboutBox(TBool) noexcept {
  return kResultFalse;
}

// ---- IUnitInfo

int32 PLUGIN_API IEffectVST3::getUnitCount() noexcept {
  // One more than the groups, for the root: three groups give units 0 to 3. The count is complete
  // only after ExportParameters has registered the groups.
  return ParameterGroupCount() + 1;
}

tresult PLUGIN_API IEffectVST3::getUnitInfo(int32 unitIndex, UnitInfo& info) noexcept {
  // Unit index and unit ID are the same number here, which is why an index can be compared with
  // the root's ID.
  if (unitIndex == kRootUnitId) {
    info.id = kRootUnitId;
    info.parentUnitId = kNoParentUnitId;
    copyAsciiToString128(info.name, "Root Unit");
    // The root unit, its program list and the "Preset" parameter share one number;
    // getProgramListInfo and getProgramName use the same ID, so a change must reach all of them.
    info.programListId =
        PresetCount() > 0 ? static_cast<ProgramListID>(kPresetParamId) : kNoProgramListId;
    return kResultOk;
  }
  // The test for at least 1 keeps negative indexes away from the group lookup; a null group means
  // the index lies past the last unit.
  const char* group = unitIndex >= 1 ? GetParameterGroup(unitIndex - 1) : nullptr;
  if (!group)
    return kResultFalse;
  info.id = unitIndex;
  info.parentUnitId = kRootUnitId;
  copyAsciiToString128(info.name, group);
  info.programListId = kNoProgramListId;
  return kResultOk;
}

// The factory presets: list 0, named by the root unit, selected by "Preset".
int32 PLUGIN_API IEffectVST3::getProgramListCount() noexcept {
  return PresetCount() > 0 ? 1 : 0;
}

tresult PLUGIN_API IEffectVST3::getProgramListInfo(int32 listIndex,
                                                   ProgramListInfo& info) noexcept {
  if (listIndex != 0)
    return kResultFalse;
  info.id = static_cast<ProgramListID>(kPresetParamId);
  copyAsciiToString128(info.name, "Factory Presets");
  info.programCount = PresetCount();
  return kResultOk;
}

tresult PLUGIN_API IEffectVST3::getProgramName(ProgramListID listId, int32 programIndex,
                                               String128 name) noexcept {
  if (listId != static_cast<ProgramListID>(kPresetParamId))
    return kResultFalse;
  if (!name)
    return kInvalidArgument;
  return GuardedCall("getProgramName", [&] {
    IEffectLock guard(*this);  // a name may be written by a capture into an undefined slot
    copyAsciiToString128(name, GetPresetName(programIndex));
    name[127] = 0;
    return kResultOk;
  });
}

tresult PLUGIN_API IEffectVST3::getProgramInfo(ProgramListID, int32, CString, String128) noexcept {
  return kNotImplemented;
}
tresult PLUGIN_API IEffectVST3::hasProgramPitchNames(ProgramListID, int32) noexcept {
  return kNotImplemented;
}
tresult PLUGIN_API IEffectVST3::getProgramPitchName(ProgramListID, int32, int16,
                                                    String128) noexcept {
  return kNotImplemented;
}
// The selection never moves from the root, in line with selectUnit, which takes no other choice.
UnitID PLUGIN_API IEffectVST3::getSelectedUnit() noexcept {
  return kRootUnitId;
}
tresult PLUGIN_API IEffectVST3::selectUnit(UnitID) noexcept {
  return kNotImplemented;
}
tresult PLUGIN_API IEffectVST3::getUnitByBus(MediaType, BusDirection, int32, int32,
                                             UnitID&) noexcept {
  return kNotImplemented;
}
tresult PLUGIN_API IEffectVST3::setUnitProgramData(int32, int32, IBStream*) noexcept {
  return kNotImplemented;
}

// ---- Editor to host

void IEffectVST3::BeginParameterEdit(int index) {
  // The index check keeps numbers without a parameter from reaching the host as IDs. In VST 3 an
  // edit is a begin, any number of performs and an end, so each begin needs its matching
  // EndParameterEdit.
  if (GetParameter(index))
    beginEdit(static_cast<ParamID>(index));
}

void IEffectVST3::PerformParameterEdit(int index, double normalized) {
  // Only reports the value to the host; this method does not write it to the parameter. The value
  // must already be normalized, as no conversion happens here.
  if (GetParameter(index))
    performEdit(static_cast<ParamID>(index), normalized);
}

void IEffectVST3::EndParameterEdit(int index) {
  if (GetParameter(index))
    endEdit(static_cast<ParamID>(index));
}

void IEffectVST3::ShowHostParameterMenu(int index, int x, int y) {
  // The menu needs both the host's handler and a view to belong to; the front entry is the oldest
  // live view.
  if (!getComponentHandler() || openViews.empty())
    return;
  // IComponentHandler3 is optional for hosts, so a failed query simply means no menu. The smart
  // pointer gives back the queried reference on every return.
  IPtr<IComponentHandler3> handler = queryPtr<IComponentHandler3>(getComponentHandler());
  if (!handler)
    return;
  const ParamID id = static_cast<ParamID>(index);
  if (IContextMenu* menu =
          handler->createContextMenu(static_cast<IPlugView*>(openViews.front()), &id)) {
    // The menu arrives with a reference that belongs to this method, so it is released once, after
    // the popup call has finished with it.
    menu->popup(x, y);
    menu->release();
  }
}

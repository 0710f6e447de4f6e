// State chunk and presets of IEffectBase.
#include "framework/IEffectBase.h"

#include "framework/IEffectLock.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Values are written as bare doubles in parameter order, with no count or identifiers. That order
// is the format: inserting or moving a parameter changes what existing chunks mean to
// UnserializeParams.
bool IEffectBase::SerializeParams(IStateChunk& chunk) {
  IEffectLock guard(*this);
  for (const auto& parameter : parameters) {
    if (chunk.PutDouble(parameter->GetValue()) == 0)
      return false;
  }
  return true;
}

int32_t IEffectBase::UnserializeParams(const IStateChunk& chunk, int32_t startPosition) {
  IEffectLock guard(*this);
  // A negative start is passed on as -1: no parameter is changed, but the sync below still runs
  // and -1 is returned.
  int32_t position = startPosition < 0 ? -1 : startPosition;
  for (const auto& parameter : parameters) {
    // Once GetDouble has returned a negative position, the parameters after that one keep their
    // present values.
    if (position < 0)
      break;
    double v = 0.0;
    position = chunk.GetDouble(position, v);
    parameter->SetValue(v);  // a short chunk leaves v at 0.0, clamped into the range
  }
  SyncAllParameters();
  return position;
}

// Fills the first undefined slot. The caller passes one argument per parameter, in parameter order
// and of the matching type.
void IEffectBase::DefinePreset(const char* name, ...) {
  IPresetSlot* slot = nullptr;
  for (auto& candidate : presets) {
    if (!candidate->IsDefined()) {
      slot = candidate.get();
      break;
    }
  }
  if (!slot)
    return;  // the arguments are not read
  slot->SetDefined(true);
  slot->SetName(name);
  slot->Data().Clear();
  va_list args;
  va_start(args, name);
  for (const auto& parameter : parameters) {
    const ParameterKind kind = parameter->GetKind();
    const bool integral = kind == KindBool || kind == KindInt || kind == KindEnum;
    // Variadic arguments carry no type, so the kind decides what is read. Bool and small integers
    // arrive as int, float as double; a whole number for a double parameter must be written 1.0,
    // not 1.
    const double v = integral ? static_cast<double>(va_arg(args, int)) : va_arg(args, double);
    slot->Data().PutDouble(v);
  }
  va_end(args);
}

void IEffectBase::DefinePresetValues(const char* name, const double* values, int count) {
  for (auto& slot : presets) {
    if (slot->IsDefined())
      continue;
    slot->SetDefined(true);
    slot->SetName(name);
    slot->Data().Clear();
    // With 4 parameters and 2 values, the last two are stored as 0.0; surplus values are ignored.
    for (int i = 0; i < ParameterCount(); ++i)
      slot->Data().PutDouble(values && i < count ? values[i] : 0.0);
    return;
  }
}

// Choosing an undefined slot does not change the sound: the current state is saved into it and it
// becomes a user preset. A defined slot is loaded.
bool IEffectBase::LoadPreset(int index) {
  IPresetSlot* slot = GetPreset(index);
  if (!slot)
    return false;
  IEffectLock guard(*this);  // a reader sees the preset whole or not at all
  bool ok;
  if (!slot->IsDefined()) {
    // Numbering starts at 1 and counts names already containing the text, so with two such presets
    // the new one is "user preset 3".
    int n = 1;
    for (const auto& other : presets) {
      if (std::strstr(other->GetName(), "user preset"))
        ++n;
    }
    char name[IPresetSlot::kNameSize];
    std::snprintf(name, sizeof name, "%s %d", "user preset", n);
    slot->SetDefined(true);
    slot->SetName(name);
    slot->Data().Clear();  // keeps the room reserved at construction
    ok = SaveState(slot->Data());
  } else {
    ok = LoadState(slot->Data(), 0) > 0;
  }
  // currentPreset moves only on success. The guard is still held while both notifications run.
  if (ok) {
    currentPreset.store(index, std::memory_order_relaxed);
    PresetsChanged();
    RefreshEditorControls();
  }
  return ok;
}

const char* IEffectBase::GetPresetName(int index) const {
  if (index < 0 || index >= PresetCount())
    return "";
  return presets[static_cast<size_t>(index)]->GetName();
}

bool IEffectBase::IsPresetDefined(int index) const {
  if (index < 0 || index >= PresetCount())
    return false;
  return presets[static_cast<size_t>(index)]->IsDefined();
}

IPresetSlot* IEffectBase::GetPreset(int index) {
  if (index < 0 || index >= PresetCount())
    return nullptr;
  return presets[static_cast<size_t>(index)].get();
}

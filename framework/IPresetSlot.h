#pragma once

#include "framework/IStateChunk.h"

// One preset: once defined (by the effect or by capturing the current state) its
// data is a parameter block that a recall loads.
class IPresetSlot {
public:
  static constexpr int kNameSize = 256;  // at most 255 characters

  IPresetSlot();

  bool IsDefined() const { return defined; }
  void SetDefined(bool isDefined) { defined = isDefined; }
  const char* GetName() const { return name; }
  void SetName(const char* newName);  // cut to 255 characters
  IStateChunk& Data() { return data; }
  const IStateChunk& Data() const { return data; }

private:
  bool defined = false;
  char name[kNameSize];
  IStateChunk data;
};

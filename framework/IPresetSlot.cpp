/*
 * Names a fresh slot "empty"; a null name becomes empty text.
 */
#include "framework/IPresetSlot.h"

#include "framework/TextField.h"

IPresetSlot::IPresetSlot() {
  SetName("empty");
}

void IPresetSlot::SetName(const char* newName) {
  CopyTextField(name, sizeof name, newName);
}

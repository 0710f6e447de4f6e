/*
 * Collects changes as marked values, a preset and a bypass state until Clear. Parameter 3, preset
 * 2, then parameter 5 leaves preset 2 with only parameter 5 marked.
 */
#include "vst3/HostChangeList.h"

#include <algorithm>

HostChangeList::HostChangeList(int parameterCount)
    : values(static_cast<size_t>(std::max(0, parameterCount)), 0.0),
      has(static_cast<size_t>(std::max(0, parameterCount)), 0) {}

void HostChangeList::SetParameter(int index, double normalized) {
  if (index < 0 || index >= ParameterCount())
    return;
  values[static_cast<size_t>(index)] = normalized;
  has[static_cast<size_t>(index)] = 1;
  empty = false;
}

void HostChangeList::SetPreset(int index) {
  // Old numbers stay in `values`; only the marks make them count.
  std::fill(has.begin(), has.end(), 0);  // the preset sets every parameter
  preset = index;
  empty = false;
}

void HostChangeList::SetBypass(bool on) {
  bypass = on ? 1 : 0;
  empty = false;
}

void HostChangeList::Clear() {
  // Skips the table fill when nothing was set.
  if (empty)
    return;
  std::fill(has.begin(), has.end(), 0);
  preset = -1;
  bypass = -1;
  empty = true;
}

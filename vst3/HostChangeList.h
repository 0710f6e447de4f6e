#pragma once

#include <cstddef>
#include <vector>

// The host's parameter changes that the audio thread has read from its queues and not yet
// published to the plug-in's model: the last value of each parameter, the last preset chosen and
// the bypass flag, with the effect of the order they came in (a preset replaces the parameter
// values that came before it; later ones replace the preset's). Sized at construction, so the
// audio thread allocates nothing here. The audio thread's own: no lock.
class HostChangeList {
public:
  explicit HostChangeList(int parameterCount);

  void SetParameter(int index, double normalized);  // an index outside the table is ignored
  void SetPreset(int preset);
  void SetBypass(bool on);
  void Clear();

  bool Empty() const { return empty; }
  int Preset() const { return preset; }  // -1: none
  int Bypass() const { return bypass; }  // -1: none, else 0 or 1
  int ParameterCount() const { return static_cast<int>(values.size()); }
  bool HasParameter(int index) const { return has[static_cast<std::size_t>(index)] != 0; }
  double Parameter(int index) const { return values[static_cast<std::size_t>(index)]; }

private:
  std::vector<double> values;
  std::vector<unsigned char> has;
  int preset = -1;
  int bypass = -1;
  bool empty = true;
};

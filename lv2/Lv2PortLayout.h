#pragma once

#include <cstdint>

// Where each port of an LV2 plug-in of the framework sits: the audio inputs, the audio outputs,
// one control input per parameter in the parameter table's order, then the "enabled" control
// (1 processes, 0 bypasses). The binding and the description generator both read it from here,
// so the indexes in the description are the ones the binding connects.
struct Lv2PortLayout {
  int channels;    // audio ports each way
  int parameters;  // control inputs before the enabled port

  constexpr uint32_t AudioInput(int channel) const { return static_cast<uint32_t>(channel); }
  constexpr uint32_t AudioOutput(int channel) const {
    return static_cast<uint32_t>(channels + channel);
  }
  constexpr uint32_t Control(int parameter) const {
    return static_cast<uint32_t>(2 * channels + parameter);
  }
  constexpr uint32_t Enabled() const { return static_cast<uint32_t>(2 * channels + parameters); }
  constexpr uint32_t PortCount() const { return Enabled() + 1; }
  // The parameter a port index stands for; -1 for an audio port, the enabled port or beyond.
  constexpr int ParameterOfPort(uint32_t port) const {
    return port >= Control(0) && port < Enabled() ? static_cast<int>(port - Control(0)) : -1;
  }
};

#pragma once

#include "framework/BindingKind.h"
#include "framework/FourCharCode.h"

#include <cstdint>

// Everything fixed about the effect when it is built: its identity, its delay line, its
// parameter table and its factory presets. The constructor defines exactly these.
namespace VelmoraConstants {

// Identity handed to the plug-in base (and, later, to the VST 3 binding with the same arguments).
constexpr int kParameterCount = 4;
// Mono (the default layout) or stereo, each channel through its own line.
constexpr const char* kChannelText = "1-1 2-2";
constexpr int kPresetCount = 4;
constexpr const char* kEffectName = "Velmora";
constexpr const char* kProductName = "";
constexpr const char* kVendorName = "Nordwend";
// The project version of CMakeLists.txt as 0xMMMMmmbb (effect/CMakeLists.txt defines it), which
// the factory shows as the class version "M.m.b".
constexpr int32_t kVersionCode = VELMORA_VERSION_CODE;
constexpr int32_t kUniqueId = FourCharCode("Kq7z");
constexpr int32_t kVendorId = FourCharCode("Vexo");
constexpr int kLatency = 0;
constexpr bool kAcceptsMidi = false;
constexpr bool kMultiOutputLayout = false;
#ifdef VELMORA_LV2
constexpr int kBindingKind = kLv2BindingKind;
#else
constexpr int kBindingKind = kVst3BindingKind;
#endif

// The LV2 plug-ins of the bundle Velmora.lv2, one per channel layout, with their user
// interfaces (names of the project's own namespace); the bundle holds those whose layout
// kChannelText accepts. The binary holds them all.
struct Lv2PluginDefinition {
  int channels;
  const char* uri;
  const char* uiUri;
  const char* name;
};
constexpr Lv2PluginDefinition kLv2Plugins[] = {
    {1, "urn:velmora:mono", "urn:velmora:mono:ui", "Velmora"},
    {2, "urn:velmora:stereo", "urn:velmora:stereo:ui", "Velmora Stereo"},
};
constexpr const char* kLv2Binary = "Velmora.so";

// The line holds delays of 0 .. kDelayLineLength - 1 samples.
constexpr int32_t kDelayLineLength = 192000;

enum ParameterIndex { kDelay = 0, kBlend = 1, kFeedforward = 2, kFeedback = 3 };

struct ParameterDefinition {
  const char* name;
  double defaultValue;
  double minimum;
  double maximum;
  double step;
  const char* unitLabel;
  double curveExponent;  // set after the definition, which uses 1.0
};

// In index order. "Delay" has exponent 2: half of the travel reaches about 250 ms.
constexpr ParameterDefinition kParameters[kParameterCount] = {
    {"Delay", 1.0, 0.1, 1000.0, 0.1, "ms", 2.0},
    {"Blend", 100.0, 0.0, 100.0, 0.01, "%", 1.0},
    {"Feedforward", 50.0, -100.0, 100.0, 0.01, "%", 1.0},
    {"Feedback", 0.0, -90.0, 90.0, 0.01, "%", 1.0},
};

struct PresetDefinition {
  const char* name;
  double delay;  // ms
  double blend;  // %
  double feedforward;
  double feedback;
};

// In slot order. Preset 0 equals the parameter defaults; "Delay" passes the input unchanged
// (blend 100 %, feedforward 0 %).
constexpr PresetDefinition kPresets[kPresetCount] = {
    {"FIR comb filter", 1.0, 100.0, 50.0, 0.0},
    {"IIR comb filter", 1.0, 100.0, 50.0, 10.0},
    {"All pass", 1.0, 10.0, 100.0, -10.0},
    {"Delay", 1.0, 100.0, 0.0, 0.0},
};

}  // namespace VelmoraConstants

#pragma once

#include "framework/FourCharCode.h"
#include "platform/vst3sdk/VstTypes.h"

// Host-facing IDs of the two parameters that are not in the framework's table. Framework
// parameters are exported with their table index as ID, so these never collide with one.
constexpr vst::ParamID kBypassParamId =
    static_cast<vst::ParamID>(FourCharCode("bpas"));  // mirrors `bypassed`
constexpr vst::ParamID kPresetParamId =
    static_cast<vst::ParamID>(FourCharCode("prst"));  // also the program list

static_assert(kBypassParamId == 0x62706173u && kPresetParamId == 0x70727374u,
              "four-character parameter IDs");

#pragma once

#include "platform/vst3sdk/FUnknown.h"

namespace vst {

// Queried on the host context: tells whether the host uses a given plug-in interface.
class IPlugInterfaceSupport : public FUnknown {
public:
  virtual tresult PLUGIN_API isPlugInterfaceSupported(const TUID iid) = 0;

  static constexpr FUID iid{0x4FB58B9E, 0x9EAA4E0F, 0xAB361C1C, 0xCCB56FEA};
};

}  // namespace vst

// The root of every interface: COM-style identity and reference counting.
// Interfaces here carry no data and no destructor; a destructor would shift every slot.
#pragma once

#include "platform/vst3sdk/FUID.h"
#include "platform/vst3sdk/ResultCodes.h"

namespace vst {

class FUnknown {
public:
  // Success stores the interface, adds a reference and answers kResultOk;
  // failure stores null and answers kNoInterface.
  virtual tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) = 0;
  virtual uint32 PLUGIN_API addRef() = 0;
  virtual uint32 PLUGIN_API release() = 0;

  static constexpr FUID iid{0x00000000, 0x00000000, 0xC0000000, 0x00000046};
};

}  // namespace vst

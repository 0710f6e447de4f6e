#pragma once

#include "platform/vst3sdk/FUnknown.h"

namespace vst {

// Offered by the context the host passes to initialize.
class IHostApplication : public FUnknown {
public:
  virtual tresult PLUGIN_API getName(String128 name) = 0;
  // Creates host objects such as IMessage (`cid` and `iid` point to 16 bytes each).
  virtual tresult PLUGIN_API createInstance(TUID cid, TUID iid, void** obj) = 0;

  static constexpr FUID iid{0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5};
};

}  // namespace vst

#pragma once

#include "platform/vst3sdk/FUnknown.h"

namespace vst {

class IPluginBase : public FUnknown {
public:
  // `context` is borrowed; it should offer IHostApplication.
  virtual tresult PLUGIN_API initialize(FUnknown* context) = 0;
  virtual tresult PLUGIN_API terminate() = 0;

  static constexpr FUID iid{0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625};
};

}  // namespace vst

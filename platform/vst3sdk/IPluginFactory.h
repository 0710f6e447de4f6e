#pragma once

#include "platform/vst3sdk/FUnknown.h"
#include "platform/vst3sdk/PluginFactoryInfo.h"

namespace vst {

class IPluginFactory : public FUnknown {
public:
  virtual tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32 PLUGIN_API countClasses() = 0;
  virtual tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) = 0;
  // `cid` and `iid` point to 16 raw bytes each (they may contain zeros). The caller owns the result.
  virtual tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) = 0;

  static constexpr FUID iid{0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F};
};

}  // namespace vst

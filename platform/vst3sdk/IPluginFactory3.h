/*
 * Adds UTF-16 class records and a host context to the factory, again appended behind the inherited
 * vtable slots.
 */
#pragma once

#include "platform/vst3sdk/IPluginFactory2.h"

namespace vst {

class IPluginFactory3 : public IPluginFactory2 {
public:
  virtual tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
  virtual tresult PLUGIN_API setHostContext(FUnknown* context) = 0;

  static constexpr FUID iid{0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931};
};

}  // namespace vst

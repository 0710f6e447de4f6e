/*
 * Extends the factory with fuller class records; the new method follows the inherited vtable
 * slots.
 */
#pragma once

#include "platform/vst3sdk/IPluginFactory.h"

namespace vst {

class IPluginFactory2 : public IPluginFactory {
public:
  virtual tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) = 0;

  static constexpr FUID iid{0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB};
};

}  // namespace vst

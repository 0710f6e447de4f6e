#pragma once

#include "platform/vst3sdk/IAttributeList.h"

namespace vst {

// A message between connected objects; created through IHostApplication::createInstance.
class IMessage : public FUnknown {
public:
  virtual FIDString PLUGIN_API getMessageID() = 0;
  virtual void PLUGIN_API setMessageID(FIDString id) = 0;
  virtual IAttributeList* PLUGIN_API getAttributes() = 0;  // borrowed

  static constexpr FUID iid{0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613};
};

}  // namespace vst

/*
 * Declares a link between two objects that exchange messages: connect and disconnect take the
 * peer, and notify delivers a message.
 */
#pragma once

#include "platform/vst3sdk/IMessage.h"

namespace vst {

class IConnectionPoint : public FUnknown {
public:
  virtual tresult PLUGIN_API connect(IConnectionPoint* other) = 0;
  virtual tresult PLUGIN_API disconnect(IConnectionPoint* other) = 0;
  virtual tresult PLUGIN_API notify(IMessage* message) = 0;

  static constexpr FUID iid{0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1};
};

}  // namespace vst

/*
 * Binary interface for a block's events: readers loop from 0 to getEventCount() - 1 with getEvent,
 * writers append with addEvent.
 */
#pragma once

#include "platform/vst3sdk/Event.h"
#include "platform/vst3sdk/FUnknown.h"

namespace vst {

class IEventList : public FUnknown {
public:
  virtual int32 PLUGIN_API getEventCount() = 0;
  virtual tresult PLUGIN_API getEvent(int32 index, Event& e) = 0;
  virtual tresult PLUGIN_API addEvent(Event& e) = 0;

  static constexpr FUID iid{0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44};
};

}  // namespace vst

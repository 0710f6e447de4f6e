// An event list that holds nothing: for a plug-in without event buses.
#pragma once

#include "platform/vst3sdk/FObject.h"
#include "platform/vst3sdk/IEventList.h"

namespace vst::host {

class EventList : public FObject, public IEventList {
public:
  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) override;
  VST_REFCOUNT_METHODS(FObject)

  int32 PLUGIN_API getEventCount() override { return 0; }
  tresult PLUGIN_API getEvent(int32, Event&) override { return kInvalidArgument; }
  tresult PLUGIN_API addEvent(Event&) override { return kResultFalse; }
};

}  // namespace vst::host

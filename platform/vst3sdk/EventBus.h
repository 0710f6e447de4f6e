#pragma once

#include "platform/vst3sdk/Bus.h"

namespace vst {

// An event (note/MIDI) bus with a fixed number of channels.
class EventBus : public Bus {
public:
  EventBus(const TChar* name, BusType busType, uint32 flags, int32 channelCount)
      : Bus(name, busType, flags), channelCount_(channelCount < 0 ? 0 : channelCount) {}

  MediaType getMediaType() const override { return kEvent; }
  int32 getChannelCount() const override { return channelCount_; }

private:
  int32 channelCount_;
};

}  // namespace vst

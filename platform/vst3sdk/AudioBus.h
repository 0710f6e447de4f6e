#pragma once

#include "platform/vst3sdk/Bus.h"
#include "platform/vst3sdk/SpeakerArrangement.h"

namespace vst {

// An audio bus; it has as many channels as bits set in its arrangement.
class AudioBus : public Bus {
public:
  AudioBus(const TChar* name, BusType busType, uint32 flags, SpeakerArrangement arrangement)
      : Bus(name, busType, flags), arrangement_(arrangement) {}

  MediaType getMediaType() const override { return kAudio; }
  int32 getChannelCount() const override { return SpeakerArr::getChannelCount(arrangement_); }
  SpeakerArrangement getArrangement() const { return arrangement_; }
  void setArrangement(SpeakerArrangement arrangement) { arrangement_ = arrangement; }

private:
  SpeakerArrangement arrangement_;
};

}  // namespace vst

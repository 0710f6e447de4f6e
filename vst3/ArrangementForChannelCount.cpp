/*
 * Chooses the speaker set for a bus by channel count, with as many speakers in the set as there
 * are channels, for one to six channels.
 */
#include "vst3/ArrangementForChannelCount.h"

vst::SpeakerArrangement ArrangementForChannelCount(int channels) {
  using namespace vst::Speakers;
  switch (channels) {
    case 1:
      return kSpeakerM;
    case 2:
      return kSpeakerL | kSpeakerR;
    case 3:
      return kSpeakerL | kSpeakerR | kSpeakerCs;
    case 4:
      return kSpeakerACN0 | kSpeakerACN1 | kSpeakerACN2 | kSpeakerACN3;
    case 5:
      return kSpeakerL | kSpeakerR | kSpeakerC | kSpeakerLs | kSpeakerRs;
    case 6:
      return kSpeakerL | kSpeakerR | kSpeakerC | kSpeakerLfe | kSpeakerLs | kSpeakerRs;
    default:
      return vst::SpeakerArr::kEmpty;
  }
}

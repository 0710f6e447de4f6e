/*
 * Holds a bus's description and copies it into a BusInfo, asking the derived class for media type
 * and channel count.
 */
#include "platform/vst3sdk/Bus.h"

#include "platform/vst3sdk/StringConvert.h"

namespace vst {

Bus::Bus(const TChar* name, BusType busType, uint32 flags) : busType_(busType), flags_(flags) {
  setName(name);
}

void Bus::setName(const TChar* name) {
  // A u16string cannot be built from null.
  name_ = name != nullptr ? name : u"";
}

void Bus::getInfo(BusInfo& info) const {
  info.mediaType = getMediaType();
  info.channelCount = getChannelCount();
  copyToString128(info.name, name_.c_str());
  info.busType = busType_;
  info.flags = flags_;
}

}  // namespace vst

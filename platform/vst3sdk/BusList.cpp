/*
 * Owns buses of one media type and hands out plain pointers, valid until the bus is removed.
 */
#include "platform/vst3sdk/BusList.h"

namespace vst {

Bus* BusList::append(std::unique_ptr<Bus> bus) {
  if (!bus || bus->getMediaType() != type_)
    return nullptr;
  buses_.push_back(std::move(bus));
  return buses_.back().get();
}

bool BusList::remove(int32 index) {
  if (index < 0 || index >= size())
    return false;
  buses_.erase(buses_.begin() + index);
  return true;
}

bool BusList::getInfo(int32 index, BusInfo& info) const {
  const Bus* bus = at(index);
  if (bus == nullptr)
    return false;
  bus->getInfo(info);
  // Bus::getInfo leaves the direction unset, so it is filled in here.
  info.direction = direction_;
  return true;
}

}  // namespace vst

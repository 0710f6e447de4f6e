// The buses of one media type and direction, in host order (main buses first).
#pragma once

#include <memory>
#include <vector>

#include "platform/vst3sdk/Bus.h"

namespace vst {

class BusList {
public:
  BusList(MediaType type, BusDirection direction) : type_(type), direction_(direction) {}

  MediaType getMediaType() const { return type_; }
  BusDirection getDirection() const { return direction_; }
  int32 size() const { return static_cast<int32>(buses_.size()); }
  bool empty() const { return buses_.empty(); }

  // Takes ownership; null (bus destroyed) if it is null or of another media type.
  Bus* append(std::unique_ptr<Bus> bus);
  // Null outside the list. Inline: the audio thread asks for its output bus on every block.
  Bus* at(int32 index) const {
    return index >= 0 && index < size() ? buses_[static_cast<size_t>(index)].get() : nullptr;
  }
  bool remove(int32 index);  // later buses move down by one
  void clear() { buses_.clear(); }

  // The record of bus `index`, direction included; false outside the list.
  bool getInfo(int32 index, BusInfo& info) const;

private:
  MediaType type_;
  BusDirection direction_;
  std::vector<std::unique_ptr<Bus>> buses_;
};

}  // namespace vst

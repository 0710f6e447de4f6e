// One bus of a component. A new bus is inactive until the host activates it.
#pragma once

#include <string>

#include "platform/vst3sdk/BusTypes.h"

namespace vst {

class Bus {
public:
  Bus(const TChar* name, BusType busType, uint32 flags);
  virtual ~Bus() = default;

  virtual MediaType getMediaType() const = 0;
  virtual int32 getChannelCount() const = 0;

  const std::u16string& getName() const { return name_; }
  void setName(const TChar* name);
  BusType getBusType() const { return busType_; }
  uint32 getFlags() const { return flags_; }
  bool isActive() const { return active_; }
  void setActive(bool state) { active_ = state; }

  // Everything but the direction, which the bus list knows.
  void getInfo(BusInfo& info) const;

private:
  std::u16string name_;
  BusType busType_;
  uint32 flags_;
  bool active_ = false;
};

}  // namespace vst

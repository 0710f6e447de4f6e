// Media types, directions and the bus description records of IComponent.
#pragma once

#include <cstddef>

#include "platform/vst3sdk/VstTypes.h"

namespace vst {

// The first two values are media types; kNumMediaTypes is their count.
enum MediaTypes : MediaType { kAudio = 0, kEvent = 1, kNumMediaTypes = 2 };
enum BusDirections : BusDirection { kInput = 0, kOutput = 1 };
enum BusTypes : BusType { kMain = 0, kAux = 1 };  // main buses come before aux buses
enum IoModes : IoMode { kSimple = 0, kAdvanced = 1, kOfflineProcessing = 2 };

struct BusInfo {
  // Each flag is a separate bit, so they can be combined: both together make 3.
  enum BusFlags : uint32 {
    kDefaultActive = 1 << 0,
    kIsControlVoltage = 1 << 1,
  };
  MediaType mediaType;
  BusDirection direction;
  int32 channelCount;
  String128 name;
  BusType busType;
  uint32 flags;
};

struct RoutingInfo {
  MediaType mediaType;
  int32 busIndex;
  int32 channel;  // -1: all channels
};

// These records cross a binary interface, so a changed layout must stop the build. The size adds
// up as 12 bytes of integers, 256 for 128 two-byte characters, and 8 for type and flags: 276.
static_assert(sizeof(BusInfo) == 276 && alignof(BusInfo) == 4, "BusInfo layout");
static_assert(offsetof(BusInfo, direction) == 4 && offsetof(BusInfo, channelCount) == 8 &&
                  offsetof(BusInfo, name) == 12 && offsetof(BusInfo, busType) == 268 &&
                  offsetof(BusInfo, flags) == 272,
              "BusInfo offsets");
static_assert(sizeof(RoutingInfo) == 12 && offsetof(RoutingInfo, busIndex) == 4 &&
                  offsetof(RoutingInfo, channel) == 8,
              "RoutingInfo layout");

}  // namespace vst

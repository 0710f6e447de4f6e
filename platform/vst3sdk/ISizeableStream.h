#pragma once

#include "platform/vst3sdk/FUnknown.h"

namespace vst {

// Optional; queried from an IBStream.
class ISizeableStream : public FUnknown {
public:
  virtual tresult PLUGIN_API getStreamSize(int64& size) = 0;
  virtual tresult PLUGIN_API setStreamSize(int64 size) = 0;

  static constexpr FUID iid{0x04F9549E, 0xE02F4E6E, 0x87E86A87, 0x47F4E17F};
};

}  // namespace vst

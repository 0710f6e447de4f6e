#pragma once

#include "platform/vst3sdk/FUnknown.h"
#include "platform/vst3sdk/ViewRect.h"

namespace vst {

class IPlugView;

// The host's side of an editor view; the host calls onSize back if the size changed.
class IPlugFrame : public FUnknown {
public:
  virtual tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) = 0;

  static constexpr FUID iid{0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3};
};

}  // namespace vst

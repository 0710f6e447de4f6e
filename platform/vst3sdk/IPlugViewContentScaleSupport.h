#pragma once

#include "platform/vst3sdk/FUnknown.h"

namespace vst {

// On a view: the host tells it the scale of the screen it shows on (1 = 100 %), so the view
// can draw at that many device pixels per logical one and ask for its size to change.
class IPlugViewContentScaleSupport : public FUnknown {
public:
  using ScaleFactor = float;
  virtual tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) = 0;
  static constexpr FUID iid{0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F};
};

}  // namespace vst

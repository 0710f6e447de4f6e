#pragma once

#include <cstdint>

enum IBlendMethod : int32_t {
  BlendNone = 0,        // copy, by the source's alpha
  BlendClobber = 1,     // plain copy, alpha ignored
  BlendAdd = 2,         // additive, by the source's alpha
  BlendColorDodge = 3,  // colour dodge, by the source's alpha
};

// How a control's bitmap is combined with what lies under it. The weight is 1 unless the
// control is greyed.
struct IBlend {
  int32_t method = BlendNone;
  float weight = 1.0f;

  IBlend() = default;
  IBlend(int32_t m, float w) : method(m), weight(w) {}
};

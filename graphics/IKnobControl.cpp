#include "graphics/IKnobControl.h"

IKnobControl::IKnobControl(IEffectBase* plugin, const IRectangle& area, int paramIndex,
                           int direction, double gearing, int blendMethod)
    : IControl(plugin, area, paramIndex, blendMethod), direction(direction), gearing(gearing) {}

void IKnobControl::MouseDrag(int /*x*/, int /*y*/, int dX, int dY, const IMouseState& state) {
  double g = gearing;
  if (state.control || state.shift)
    g *= 10.0;
  // Up is towards higher values: dY is negative while the height (top - bottom) is too.
  double step;
  if (direction == DirectionVertical)
    step = static_cast<double>(dY) / (static_cast<double>(drawArea.top) - drawArea.bottom) / g;
  else
    step = static_cast<double>(dX) / (static_cast<double>(drawArea.right) - drawArea.left) / g;
  SetValue(GetValue() + step);
  MarkDirty(true);
}

void IKnobControl::MouseWheel(int /*x*/, int /*y*/, const IMouseState& state, int notches) {
  SetValue(GetValue() + notches * (state.control || state.shift ? 0.001 : 0.01));
  MarkDirty(true);
}

#pragma once

#include "graphics/IControl.h"

enum IKnobDirection : int32_t { DirectionVertical = 0, DirectionHorizontal = 1 };

// A control turned by dragging and by the wheel. A drag over `gearing` times the control's
// height (vertical) or width (horizontal) covers the whole range, ten times that with Ctrl or
// Shift; a wheel notch moves it by 0.01 (0.001 with Ctrl or Shift). Each step is clamped and
// pushed at once, so movement beyond either end is lost.
class IKnobControl : public IControl {
public:
  IKnobControl(IEffectBase* plugin, const IRectangle& area, int paramIndex,
               int direction = DirectionVertical, double gearing = 4.0,
               int blendMethod = BlendNone);

  void MouseDrag(int x, int y, int dX, int dY, const IMouseState& state) override;
  void MouseWheel(int x, int y, const IMouseState& state, int notches) override;

  int GetDirection() const { return direction; }
  double GetGearing() const { return gearing; }

protected:
  int32_t direction;
  double gearing;
};

#pragma once

#include "graphics/IBitmapStrip.h"
#include "graphics/IKnobControl.h"

// A knob drawn as the frame of a strip that shows its value.
class IKnobMultiControl : public IKnobControl {
public:
  // The area is (x, y) and one frame's size; blend BlendNone at weight 1.
  IKnobMultiControl(IEffectBase* plugin, int x, int y, int paramIndex, const IBitmapStrip& strip,
                    int direction = DirectionVertical, double gearing = 4.0);

  bool Draw(IGraphics& graphics) override;

  const IBitmapStrip& GetStrip() const { return strip; }

protected:
  IBitmapStrip strip;
};

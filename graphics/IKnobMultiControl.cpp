/*
 * Sizes the knob to one frame of its strip and, at each draw, picks the frame for the current
 * value, so a changed value shows only once the control is redrawn.
 */
#include "graphics/IKnobMultiControl.h"

#include "graphics/IGraphics.h"

IKnobMultiControl::IKnobMultiControl(IEffectBase* plugin, int x, int y, int paramIndex,
                                     const IBitmapStrip& strip, int direction, double gearing)
    : IKnobControl(plugin, IRectangle(x, y, x + strip.width, y + strip.FrameHeight()), paramIndex,
                   direction, gearing),
      strip(strip) {}

bool IKnobMultiControl::Draw(IGraphics& graphics) {
  return graphics.DrawBitmapFrame(strip, drawArea, strip.FrameFor(GetValue()), &blend);
}

/*
 * Sizes the control to one frame of its strip and paints the frame its value picks: with 5 frames,
 * 0.5 gives 4 * 0.5 + 0.5 = 2.5, so frame 3.
 */
#include "graphics/IBitmapControl.h"

#include "graphics/IGraphics.h"

IBitmapControl::IBitmapControl(IEffectBase* plugin, int x, int y, int paramIndex,
                               const IBitmapStrip& strip, int blendMethod)
    : IControl(plugin, IRectangle(x, y, x + strip.width, y + strip.FrameHeight()), paramIndex,
               blendMethod),
      strip(strip) {}

bool IBitmapControl::Draw(IGraphics& graphics) {
  const int frame = strip.frameCount <= 1 ? 1 : strip.FrameFor(GetValue());
  return graphics.DrawBitmapFrame(strip, drawArea, frame, &blend);
}

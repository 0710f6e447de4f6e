#pragma once

#include "graphics/IBitmapStrip.h"
#include "graphics/IControl.h"

// A picture: one frame of a strip, chosen by the value when the strip has several.
// The editor's background is one (AddBackground).
class IBitmapControl : public IControl {
public:
  // The area is (x, y) and one frame's size.
  IBitmapControl(IEffectBase* plugin, int x, int y, int paramIndex, const IBitmapStrip& strip,
                 int blendMethod = BlendNone);

  bool Draw(IGraphics& graphics) override;

  const IBitmapStrip& GetStrip() const { return strip; }

protected:
  IBitmapStrip strip;
};

#pragma once

#include "graphics/IBitmapStrip.h"
#include "graphics/IKnobControl.h"

#include <string>

// A knob with its value written under it: the top left of the control's area shows the frame
// of the strip for the value, the bottom 20 pixels the bound parameter's value text and the
// unit. One control for the mouse and the dirty marks: a press on the read-out asks for a typed
// value, a press on the knob starts a drag.
class IKnobMultiControlText : public IKnobControl {
public:
  // Vertical, gearing 4; typed entry allowed.
  IKnobMultiControlText(IEffectBase* plugin, const IRectangle& area, int paramIndex,
                        const IBitmapStrip& strip, const ITextStyle& textStyle, const char* unit);

  void MouseDown(int x, int y, const IMouseState& state) override;
  // The frame, then the parameter's current value with one space and the unit (no text when the
  // value formats empty). The result is the text drawing's.
  bool Draw(IGraphics& graphics) override;

  const IRectangle& GetTextArea() const { return textArea; }
  const IRectangle& GetImageArea() const { return imageArea; }
  const IBitmapStrip& GetStrip() const { return strip; }
  const char* GetUnit() const { return unit.c_str(); }

private:
  IRectangle textArea;
  IRectangle imageArea;
  IBitmapStrip strip;
  std::string unit;
};

#include "effect/IKnobMultiControlText.h"

#include "framework/IEffectBase.h"
#include "graphics/IGraphics.h"

#include <cstring>

namespace {

constexpr int kTextHeight = 20;
constexpr int kValueSize = 24;  // the formatted value
constexpr int kTextSize = 64;   // value, space and unit; a longer unit is cut
// The read-out is centred on the text area and drawn in full where it is wider ("1000.0 ms" is),
// so the control repaints and presents this far beyond its own sides: otherwise a changed value
// would show cut to the control's width, with the ends of a longer earlier one left beside it.
constexpr int kTextOverhang = 24;

}  // namespace

IKnobMultiControlText::IKnobMultiControlText(IEffectBase* plugin, const IRectangle& area,
                                             int paramIndex, const IBitmapStrip& strip,
                                             const ITextStyle& style, const char* unit)
    : IKnobControl(plugin, area, paramIndex, DirectionVertical, 4.0, BlendNone),
      textArea(area.left, area.bottom - kTextHeight, area.right, area.bottom),
      imageArea(area.left, area.top, area.left + strip.width, area.top + strip.FrameHeight()),
      strip(strip),
      unit(unit ? unit : "") {
  textStyle = style;
  promptDisabled = false;
  drawArea =
      IRectangle(area.left - kTextOverhang, area.top, area.right + kTextOverhang, area.bottom);
}

void IKnobMultiControlText::MouseDown(int x, int y, const IMouseState& state) {
  if (!textArea.IsEmpty() && textArea.Contains(x, y)) {
    IParameter* parameter = plugin && paramIndex >= 0 ? plugin->GetParameter(paramIndex) : nullptr;
    if (parameter && !promptDisabled && graphics) {
      // The box covers the read-out as drawn, which may be wider than the control.
      const IRectangle entryArea(drawArea.left, textArea.top, drawArea.right, textArea.bottom);
      graphics->PromptForValue(this, parameter, entryArea);
      RequestRedraw();
    }
    return;
  }
  MouseDrag(x, y, 0, 0, state);  // pushes the unchanged value
}

bool IKnobMultiControlText::Draw(IGraphics& graphics) {
  graphics.DrawBitmapFrame(strip, imageArea, strip.FrameFor(GetValue()), &blend);

  const IParameter* parameter = plugin ? plugin->GetParameter(paramIndex) : nullptr;
  char text[kTextSize] = {};
  if (parameter)
    parameter->FormatValue(parameter->GetValue(), false, text, kValueSize, true);
  if (text[0] == '\0')
    return true;
  if (!unit.empty()) {
    size_t length = std::strlen(text);
    text[length++] = ' ';
    for (const char* u = unit.c_str(); *u != '\0' && length + 1 < kTextSize; ++u)
      text[length++] = *u;
    text[length] = '\0';
  }
  return graphics.DrawStyledText(textStyle, text, textArea);
}

#include "effect/IKnobMultiControlText.h"

#include "framework/IEffectBase.h"
#include "graphics/IGraphics.h"

#include <cstring>

namespace {

constexpr int kTextHeight = 20;
constexpr int kValueSize = 24;  // the formatted value
constexpr int kTextSize = 64;   // value, space and unit; a longer unit is cut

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
}

void IKnobMultiControlText::MouseDown(int x, int y, const IMouseState& state) {
  if (!textArea.IsEmpty() && textArea.Contains(x, y)) {
    IParameter* parameter = plugin && paramIndex >= 0 ? plugin->GetParameter(paramIndex) : nullptr;
    if (parameter && !promptDisabled && graphics) {
      graphics->PromptForValue(this, parameter, textArea);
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

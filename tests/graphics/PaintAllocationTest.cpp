// Painting allocates nothing once every glyph it shows has been drawn once: host changes,
// dirty collection, drawing of pictures and text, presenting.
#include "tests/graphics/GraphicsTestSupport.h"

#include "graphics/IBitmapControl.h"
#include "graphics/IKnobMultiControl.h"
#include "platform/kit/KIT_MemBitmap.h"

#include <gtest/gtest.h>

#include "testing/AllocationCounter.h"

namespace {

// Writes its parameter's value and unit, as a read-out does.
class Readout : public IControl {
public:
  Readout(IEffectBase* plugin, const IRectangle& area) : IControl(plugin, area, 0) {}
  bool Draw(IGraphics& graphics) override {
    char text[32];
    plugin->GetParameter(0)->FormatValue(plugin->GetParameter(0)->GetValue(), false, text, 24,
                                         true);
    return graphics.DrawStyledText(textStyle, text, drawArea);
  }
};

TEST(PaintAllocation, PaintsAfterTheFirstAllocateNothing) {
  RecordingPlugin plugin;
  TestGraphics graphics(&plugin);
  KIT_MemBitmap backgroundPixels(300, 100);
  backgroundPixels.Fill(0xFF202830);
  KIT_MemBitmap knobPixels(43, 1849);
  knobPixels.Fill(0x80FFC040);
  IBitmapStrip background{&backgroundPixels, 300, 100, 1, false};
  IBitmapStrip knob{&knobPixels, 43, 1849, 43, false};
  graphics.AddControl(new IBitmapControl(&plugin, 0, 0, -1, background, BlendClobber));
  graphics.AddControl(new Readout(&plugin, IRectangle(25, 70, 68, 90)));
  graphics.AddControl(new IKnobMultiControl(&plugin, 94, 26, 1, knob, DirectionVertical, 4.0));
  // The digits, point and minus sign go through DrawStyledText once before counting starts,
  // because a value first shown inside the loop may bring glyphs the first PaintAll has not drawn.
  // The letters of the unit are drawn by that PaintAll.
  ITextStyle warm = graphics.GetControl(1)->GetTextStyle();
  ASSERT_TRUE(graphics.DrawStyledText(warm, "0123456789.-", IRectangle(0, 0, 300, 20)))
      << "a font is needed";
  graphics.PaintAll();

  const long long before = AllocationCount();
  for (int i = 0; i < 200; ++i) {
    // Runs from 0.0 at i = 0 to 1.0 at i = 49 and then starts over, so 200 rounds go through the
    // whole range four times.
    const double value = (i % 50) / 49.0;
    graphics.UpdateControlsFromParam(0, value, true);
    // Readout formats the parameter's own value, not the control's, so the parameter has to move
    // as well for the text to change.
    plugin.GetParameter(0)->SetNormalizedValue(value);
    graphics.UpdateControlsFromParam(1, 1.0 - value, true);
    // Tick paints what the updates made dirty and PaintAll the whole editor, so both ways of
    // painting are counted.
    graphics.Tick();
    graphics.PaintAll();
  }
  EXPECT_EQ(AllocationCount() - before, 0);
}

}  // namespace

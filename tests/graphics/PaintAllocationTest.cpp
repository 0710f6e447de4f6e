// Painting allocates nothing once every glyph it shows has been drawn once: host changes,
// dirty collection, drawing of pictures and text, presenting.
#include "GraphicsTestSupport.h"

#include "graphics/IBitmapControl.h"
#include "graphics/IKnobMultiControl.h"
#include "platform/kit/KIT_MemBitmap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

// Out of line, so the compiler does not see malloc paired with a delete expression.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}

namespace {

// Writes its parameter's value and unit, as a read-out does.
class Readout : public IControl {
public:
  Readout(IEffectBase* plugin, const IRectangle& area) : IControl(plugin, area, 0) {}
  bool Draw(IGraphics& graphics) override {
    char text[32];
    plugin->GetParameter(0)->FormatValue(plugin->GetParameter(0)->GetValue(), false, text, 24, true);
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
  ITextStyle warm = graphics.GetControl(1)->GetTextStyle();
  ASSERT_TRUE(graphics.DrawStyledText(warm, "0123456789.-", IRectangle(0, 0, 300, 20))) << "a font is needed";
  graphics.PaintAll();

  const long before = allocations.load();
  for (int i = 0; i < 200; ++i) {
    const double value = (i % 50) / 49.0;
    graphics.UpdateControlsFromParam(0, value, true);
    plugin.GetParameter(0)->SetNormalizedValue(value);
    graphics.UpdateControlsFromParam(1, 1.0 - value, true);
    graphics.Tick();
    graphics.PaintAll();
  }
  EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace

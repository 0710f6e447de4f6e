// Host changes arrive on the audio thread while the editor's thread paints: no data race (run
// under the thread sanitizer), no torn value drawn, and no change lost.
#include "tests/graphics/GraphicsTestSupport.h"

#include "framework/IEffectLock.h"
#include "graphics/IKnobMultiControl.h"
#include "platform/kit/KIT_MemBitmap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Bit patterns that differ in both 32-bit halves, so a torn read is neither of them.
constexpr double kA = 0.25;  // 0x3FD0000000000000
constexpr double kB = 0.1;   // 0x3FB999999999999A
constexpr double kLast = 0.6;

// Records every value it draws that is not one the audio thread wrote.
class Watcher : public IControl {
public:
  Watcher(IEffectBase* plugin, const IRectangle& area) : IControl(plugin, area, 0) {}
  bool Draw(IGraphics&) override {
    last = GetValue();
    if (last != kA && last != kB && last != kLast && last != 0.0)
      ++foreign;
    ++draws;
    return true;
  }
  double last = -1.0;
  long foreign = 0;
  long draws = 0;
};

TEST(Concurrency, HostChangesDuringPaintsAreNeverTornOrLost) {
  RecordingPlugin plugin;
  TestGraphics graphics(&plugin);
  KIT_MemBitmap pixels(43, 1849);
  pixels.Fill(0x80FF8040);
  IBitmapStrip strip;
  strip.bitmap = &pixels;
  strip.width = 43;
  strip.height = 1849;
  strip.frameCount = 43;
  graphics.AddProbe(IRectangle(0, 0, 300, 100));
  auto* watcher = new Watcher(&plugin, IRectangle(25, 26, 68, 90));
  graphics.AddControl(watcher);
  auto* knob = new IKnobMultiControl(&plugin, 94, 26, 1, strip, DirectionVertical, 4.0);
  graphics.AddControl(knob);
  graphics.CleanAll();

  std::atomic<bool> stop{false};
  std::atomic<long> changes{0};
  std::thread audio([&] {
    for (long i = 0; !stop.load() || i < 1000; ++i) {
      IEffectLock guard(plugin);  // the binding holds the plug-in's lock, as for a block
      graphics.UpdateControlsFromParam(0, i % 2 ? kA : kB, true);
      graphics.UpdateControlsFromParam(1, static_cast<double>(i % 100) / 100.0, true);
      changes.store(i + 1);
    }
    IEffectLock guard(plugin);
    graphics.UpdateControlsFromParam(0, kLast, true);
  });

  for (int paint = 0; paint < 2000; ++paint) {
    graphics.PaintDirty();
    graphics.HandleMouseDown(110, 40, Left());  // a gesture on the other knob: takes the lock
    graphics.HandleMouseDrag(110, 37, Left());
    graphics.HandleMouseUp(110, 37, Left());
    graphics.Paint(IRectangle(0, 0, 300, 100));
  }
  stop.store(true);
  audio.join();
  EXPECT_GE(changes.load(), 1000);

  graphics.PaintDirty();
  EXPECT_EQ(watcher->foreign, 0) << "torn values drawn";
  EXPECT_GT(watcher->draws, 1);
  EXPECT_EQ(watcher->last, kLast) << "the last change shows at the next paint";
}

}  // namespace

// The editor at scales other than 1: logical pixels for controls, device pixels for the back
// buffer and what is presented; the surface beyond the editor filled; the resize grip.
#include "tests/graphics/GraphicsTestSupport.h"

#include "graphics/IKnobControl.h"
#include "graphics/IScale.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

namespace {

std::vector<int> Edges(const IRectangle& r) {
  return {r.left, r.top, r.right, r.bottom};
}

TEST(Scale, MapsLogicalAndDevicePixels) {
  struct Case {
    int percent, logical, device, logicalOfDevice;
  } cases[] = {
      {100, 7, 7, 7},     {150, 7, 11, 4},    // 10.5 rounds up; device 7 lies in logical 4
      {150, -7, -10, -5}, {200, 25, 50, 12},  // negatives round toward minus infinity
      {250, 43, 108, 17}, {400, 300, 1200, 75},
  };
  for (const Case& c : cases) {
    const IScale scale(c.percent);
    EXPECT_EQ(scale.Device(c.logical), c.device) << c.percent << " " << c.logical;
    EXPECT_EQ(scale.Logical(c.logical), c.logicalOfDevice) << c.percent << " " << c.logical;
  }
  const IScale s(150);
  EXPECT_EQ(Edges(s.DeviceCover(IRectangle(25, 26, 68, 69))), (std::vector<int>{37, 39, 102, 104}));
  EXPECT_EQ(Edges(s.LogicalCover(IRectangle(37, 39, 102, 104))),
            (std::vector<int>{24, 26, 68, 70}));
  // Two rectangles of one size land in device rectangles of one size.
  EXPECT_EQ(Edges(s.DevicePlace(IRectangle(25, 26, 68, 69))), (std::vector<int>{38, 39, 103, 104}));
  EXPECT_EQ(Edges(s.DevicePlace(IRectangle(94, 26, 137, 69))),
            (std::vector<int>{141, 39, 206, 104}));
  EXPECT_TRUE(s.DeviceCover(IRectangle()).IsEmpty());
  // Limited to 1..4; a factor that is no number is 1.
  EXPECT_EQ(IScale(50).Percent(), 100);
  EXPECT_EQ(IScale(1000).Percent(), 400);
  EXPECT_EQ(IScale::FromFactor(1.25).Percent(), 125);
  EXPECT_EQ(IScale::FromFactor(std::nan("")).Percent(), 100);
  EXPECT_EQ(IScale::FromFactor(-3.0).Percent(), 100);
}

// Pictures painted in one colour at any scale but those refused; no resources painted ahead.
class FakePictures : public IScaledPictures {
public:
  int PaintedResource(int, int) const override { return -1; }
  std::vector<int> PaintedScales() const override { return {150, 200}; }
  bool Paint(int, int percent, Pixels& out) const override {
    ++paints;
    if (percent > paintsUpTo)
      return false;
    out.width = 10 * percent / 100;
    out.height = 10 * percent / 100;
    out.argb.assign(static_cast<size_t>(out.width) * out.height, 0xFF00FF00u);
    return true;
  }
  int paintsUpTo = 400;
  mutable std::atomic<int> paints{0};  // pictures of one scale are painted at once
};

// A headless host that records the device areas it presents.
class RecordingGraphics : public TestGraphics {
public:
  using TestGraphics::TestGraphics;
  bool PresentArea(const IRectangle& area) override {
    presented.push_back(area);
    return TestGraphics::PresentArea(area);
  }
  void ResizeEditor(int width, int height) override { resizes.push_back({width, height}); }
  std::vector<IRectangle> presented;
  std::vector<std::vector<int>> resizes;
};

// A control filling its area with one colour, as a background covers the editor.
class FillControl : public IControl {
public:
  FillControl(IEffectBase* plugin, const IRectangle& area) : IControl(plugin, area) {}
  bool Draw(IGraphics& graphics) override {
    const IRectangle r = graphics.DeviceArea(GetDrawArea()).Intersection(graphics.GetClipArea());
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        graphics.GetBackBuffer()->Row(y)[x] = 0xFF102030u;
    return true;
  }
};

class ScaledEditor : public ::testing::Test {
protected:
  RecordingPlugin plugin;
  RecordingGraphics graphics{&plugin};
  FakePictures pictures;
};

TEST_F(ScaledEditor, TakesTheLargestScaleWhosePicturesCanBeHad) {
  // Without a picture source only scale 1 is drawn.
  graphics.SetScalePercent(200);
  EXPECT_EQ(graphics.GetScalePercent(), 100);
  graphics.SetScaledPictures(&pictures);
  graphics.SetScalePercent(250);  // nothing is loaded yet: any scale can be had
  EXPECT_EQ(graphics.GetScalePercent(), 250);
  EXPECT_EQ(graphics.GetSurfaceWidth(), 750);
  EXPECT_EQ(graphics.GetSurfaceHeight(), 250);
  EXPECT_EQ(graphics.GetBackBuffer()->Width(), 750);
  EXPECT_EQ(graphics.GetScreen()->Height(), 250);
  EXPECT_EQ(graphics.resizes.back(), (std::vector<int>{750, 250}));
}

TEST_F(ScaledEditor, PresentsTheDevicePixelsOfWhatChanged) {
  graphics.SetScaledPictures(&pictures);
  ProbeControl* probe = graphics.AddProbe(IRectangle(10, 10, 20, 20));
  graphics.SetScalePercent(150);
  graphics.CleanAll();
  graphics.presented.clear();
  probe->SetValueFromUser(0.5);
  IRectangle dirty;
  ASSERT_TRUE(graphics.CollectDirtyArea(dirty));
  EXPECT_EQ(Edges(dirty), (std::vector<int>{10, 10, 20, 20})) << "dirty areas stay logical";
  EXPECT_EQ(Edges(graphics.DeviceArea(dirty)), (std::vector<int>{15, 15, 30, 30}));
  ASSERT_TRUE(graphics.Paint(dirty));
  ASSERT_EQ(graphics.presented.size(), 1u);
  EXPECT_EQ(Edges(graphics.presented[0]), (std::vector<int>{15, 15, 30, 30}));
  // A window's exposed device area is painted and presented whole.
  graphics.presented.clear();
  const int draws = probe->draws;
  ASSERT_TRUE(graphics.PaintDeviceArea(IRectangle(16, 16, 17, 17)));
  EXPECT_EQ(probe->draws, draws + 1);
  EXPECT_EQ(Edges(graphics.presented[0]), (std::vector<int>{15, 15, 18, 18}));
}

TEST_F(ScaledEditor, FillsAWindowLargerThanItself) {
  graphics.AddControl(new FillControl(&plugin, IRectangle(0, 0, 300, 100)));
  graphics.SetFillColor(IArgbColor(255, 0x1b, 0x1e, 0x22));
  graphics.SetScaledPictures(&pictures);
  graphics.FitToSize(700, 210);  // 2.1 fits the height
  EXPECT_EQ(graphics.GetScalePercent(), 210);
  EXPECT_EQ(graphics.GetSurfaceWidth(), 700);
  ASSERT_TRUE(graphics.PaintAll());
  const KIT_IBitmap& screen = *graphics.GetScreen();
  EXPECT_EQ(screen.PixelAt(629, 209), 0xFF102030u) << "the editor";
  EXPECT_EQ(screen.PixelAt(630, 0), 0xFF1B1E22u) << "beside it";
  EXPECT_EQ(screen.PixelAt(699, 209), 0xFF1B1E22u);
  // Smaller than the editor at 1: scale 1, the surface the editor's own size.
  graphics.FitToSize(100, 50);
  EXPECT_EQ(graphics.GetScalePercent(), 100);
  EXPECT_EQ(graphics.GetSurfaceWidth(), 300);
  EXPECT_EQ(graphics.GetSurfaceHeight(), 100);
}

// A knob without pictures.
class PlainKnob : public IKnobControl {
public:
  PlainKnob(IEffectBase* plugin, const IRectangle& area) : IKnobControl(plugin, area, 1) {}
  bool Draw(IGraphics&) override { return true; }
};

TEST_F(ScaledEditor, ADragOfLogicalPixelsTurnsAsAtScaleOne) {
  // The window hands over logical positions: a drag of 2N device pixels at scale 2 is one of N.
  auto turn = [&](int percent, bool fine) {
    RecordingPlugin host;
    RecordingGraphics editor(&host);
    editor.SetScaledPictures(&pictures);
    editor.SetScalePercent(percent);
    auto* knob = new PlainKnob(&host, IRectangle(94, 26, 137, 69));
    editor.AddControl(knob);
    knob->SetValueFromPlugin(0.5);
    const IScale& scale = editor.GetScale();
    const int x = scale.Device(110), y = scale.Device(60);
    editor.HandleMouseDown(editor.LogicalPosition(x), editor.LogicalPosition(y), Left(fine));
    for (int step = 1; step <= 20; ++step)
      editor.HandleMouseDrag(editor.LogicalPosition(x),
                             editor.LogicalPosition(y - scale.Device(step)), Left(fine));
    editor.HandleMouseUp(editor.LogicalPosition(x), editor.LogicalPosition(y - scale.Device(20)),
                         Left(fine));
    return knob->GetValue();
  };
  for (bool fine : {false, true}) {
    // The same 20 logical pixels, in steps that differ where device pixels do not divide evenly.
    const double atOne = turn(100, fine);
    EXPECT_NEAR(atOne, 0.5 + 20.0 / 43.0 / (fine ? 40.0 : 4.0), 1e-12);
    for (int percent : {150, 200, 300})
      EXPECT_NEAR(turn(percent, fine), atOne, 1e-12) << percent << (fine ? " fine" : "");
  }
}

// A resize host that records what is asked and grants by fitting the editor.
class GrantingHost : public IEditorResizeHost {
public:
  explicit GrantingHost(IGraphics& graphics) : graphics(graphics) {}
  bool RequestEditorSize(int width, int height) override {
    requests.push_back({width, height});
    graphics.FitToSize(width, height);
    return true;
  }
  IGraphics& graphics;
  std::vector<std::vector<int>> requests;
};

TEST_F(ScaledEditor, TheGripShowsOnlyUnderThePointerAndAsksForTheDraggedSize) {
  graphics.AddControl(new FillControl(&plugin, IRectangle(0, 0, 300, 100)));
  ProbeControl* probe = graphics.AddProbe(IRectangle(280, 80, 300, 100));
  graphics.CleanAll();
  const KIT_IBitmap& screen = *graphics.GetScreen();
  // Without a resize host there is no grip.
  graphics.HandleMouseOver(295, 95);
  EXPECT_FALSE(graphics.IsGripShown());
  EXPECT_FALSE(graphics.PaintDirty());

  GrantingHost host(graphics);
  graphics.SetResizeHost(&host);
  graphics.HandleMouseOver(200, 50);
  EXPECT_FALSE(graphics.IsGripShown());
  graphics.HandleMouseOver(295, 95);
  ASSERT_TRUE(graphics.IsGripShown());
  ASSERT_TRUE(graphics.PaintDirty());
  int stroke = 0;
  for (int y = 88; y < 100; ++y)
    for (int x = 288; x < 300; ++x)
      stroke += screen.PixelAt(x, y) != 0xFF102030u;
  EXPECT_GT(stroke, 10) << "three strokes in the corner";
  graphics.HandleMouseOut();
  ASSERT_TRUE(graphics.PaintDirty());
  for (int y = 88; y < 100; ++y)
    for (int x = 288; x < 300; ++x)
      ASSERT_EQ(screen.PixelAt(x, y), 0xFF102030u) << "gone again at " << x << "," << y;

  // A drag from the grip reaches no control and asks for the size plus the drag, on release.
  graphics.HandleMouseOver(295, 95);
  graphics.HandleMouseDown(295, 95, Left());
  graphics.HandleMouseDrag(320, 100, Left());
  EXPECT_TRUE(host.requests.empty());
  graphics.HandleMouseUp(345, 112, Left());
  EXPECT_TRUE(probe->events.empty());
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0], (std::vector<int>{350, 117}));
  EXPECT_FALSE(graphics.IsGripShown());
  // A right press on the grip is an ordinary click.
  graphics.HandleMouseDown(295, 95, Right());
  EXPECT_FALSE(probe->events.empty());
}

}  // namespace

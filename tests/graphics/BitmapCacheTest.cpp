// Pictures through the process-wide cache: decoded once per process, shared by every host, and
// a missing or broken picture giving a strip that draws nothing.
#include "tests/graphics/GraphicsTestSupport.h"

#include "graphics/IBitmapCache.h"

#include <gtest/gtest.h>

KIT_Module KitTestResources();

namespace {

// Counts the pictures it is asked to decode.
class CountingGraphics : public TestGraphics {
public:
  explicit CountingGraphics(IEffectBase* plugin)
      : TestGraphics(plugin, 300, 100, KitTestResources()) {}
  std::unique_ptr<KIT_IBitmap> LoadPlatformBitmap(int number, const char* name) override {
    ++decodes;
    return TestGraphics::LoadPlatformBitmap(number, name);
  }
  int decodes = 0;
};

TEST(BitmapCache, EachPictureIsDecodedOncePerProcess) {
  RecordingPlugin first, second;
  CountingGraphics a(&first), b(&second);
  const IBitmapStrip strip = a.LoadBitmapStrip(201, "good.png", 1);
  ASSERT_NE(strip.bitmap, nullptr);
  EXPECT_EQ(strip.width, 2);
  EXPECT_EQ(strip.height, 2);
  EXPECT_FALSE(strip.framesSideBySide);
  EXPECT_LE(a.decodes, 1) << "decoded here unless an earlier test of the process did";
  a.decodes = 0;  // from now on the picture is cached, whatever ran before

  const IBitmapStrip again = a.LoadBitmapStrip(201, "another name.png", 2);
  const IBitmapStrip elsewhere = b.LoadBitmapStrip(201, "good.png", 1);
  EXPECT_EQ(again.bitmap, strip.bitmap) << "the number alone is the key";
  EXPECT_EQ(again.frameCount, 2) << "the frame count belongs to each strip";
  EXPECT_EQ(elsewhere.bitmap, strip.bitmap);
  EXPECT_EQ(a.decodes + b.decodes, 0);
}

TEST(BitmapCache, NameChoosesTheDecoderByItsExtension) {
  RecordingPlugin plugin;
  CountingGraphics graphics(&plugin);
  struct Case {
    int number;  // each its own, so no earlier load answers from the cache
    const char* name;
    bool loads;
  } cases[] = {{201, "picture.PNG", true}, {201, "a.b.Png", true},      {201, "picture.bmp", false},
               {201, "png", false},        {201, "old.png.bak", false}, {201, nullptr, false}};
  for (const Case& c : cases) {
    auto bitmap = graphics.LoadPlatformBitmap(c.number, c.name);
    EXPECT_EQ(bitmap != nullptr, c.loads) << (c.name ? c.name : "null name");
  }
}

// Decided: a missing or broken picture is not an error anyone sees. The strip has no bitmap and
// no size, drawing it does nothing, nothing is cached, and a later load tries again.
TEST(BitmapCache, MissingOrBrokenPictureDrawsNothing) {
  RecordingPlugin plugin;
  CountingGraphics graphics(&plugin);
  const int cached = IBitmapCache::Instance().Count();
  struct Case {
    int number;
    const char* what;
  } cases[] = {{999, "missing"}, {205, "truncated"}, {208, "corrupt data"}, {204, "not a PNG"}};
  for (const Case& c : cases) {
    const IBitmapStrip strip = graphics.LoadBitmapStrip(c.number, "picture.png", 43);
    EXPECT_EQ(strip.bitmap, nullptr) << c.what;
    EXPECT_EQ(strip.width, 0) << c.what;
    EXPECT_EQ(strip.height, 0) << c.what;
    EXPECT_EQ(strip.frameCount, 43) << c.what;
    graphics.GetBackBuffer()->Fill(0xFF336699);
    graphics.AddProbe(IRectangle(0, 0, 300, 100));
    graphics.Paint(IRectangle(0, 0, 300, 100));
    EXPECT_TRUE(graphics.DrawBitmapFrame(strip, IRectangle(0, 0, 43, 43), 22, nullptr)) << c.what;
    EXPECT_EQ(graphics.GetBackBuffer()->PixelAt(0, 0), 0xFF336699u) << c.what;
  }
  EXPECT_EQ(IBitmapCache::Instance().Count(), cached);
  const int decodes = graphics.decodes;
  graphics.LoadBitmapStrip(999, "picture.png", 1);
  EXPECT_EQ(graphics.decodes, decodes + 1) << "tried again";
}

TEST(BitmapCache, MissingBackgroundIsAnEmptyControl) {
  RecordingPlugin plugin;
  CountingGraphics graphics(&plugin);
  EXPECT_TRUE(graphics.AddBackground(998, "background.png"));
  ASSERT_EQ(graphics.ControlCount(), 1);
  EXPECT_TRUE(graphics.GetControl(0)->GetDrawArea().IsEmpty());
  graphics.GetBackBuffer()->Fill(0xFF336699);
  EXPECT_TRUE(graphics.Paint(IRectangle(0, 0, 300, 100)));
  EXPECT_EQ(graphics.GetBackBuffer()->PixelAt(150, 50), 0xFF336699u);
  EXPECT_EQ(graphics.ControlIndexAt(150, 50, false), -1) << "it takes no clicks";
}

TEST(BitmapCache, BackgroundGoesUnderEverythingAddedBefore) {
  RecordingPlugin plugin;
  CountingGraphics graphics(&plugin);
  ProbeControl* knob = graphics.AddProbe(IRectangle(10, 10, 20, 20), 1);
  graphics.AddBackground(201, "good.png");
  ASSERT_EQ(graphics.ControlCount(), 2);
  EXPECT_EQ(graphics.GetControl(1), knob);
  EXPECT_EQ(graphics.GetControl(0)->GetDrawArea(), IRectangle(0, 0, 2, 2));
  EXPECT_EQ(graphics.GetControl(0)->GetBlend().method, BlendClobber);
  EXPECT_EQ(graphics.GetControl(0)->GetParamIndex(), -1);
}

}  // namespace

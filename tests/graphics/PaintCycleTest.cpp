// The repaint cycle and drawing through the kit: what a paint draws, what it cleans, where
// frames come from, clipping, blending and greying.
#include "tests/graphics/GraphicsTestSupport.h"

#include "graphics/IBitmapControl.h"
#include "platform/kit/KIT_Blit.h"
#include "platform/kit/KIT_MemBitmap.h"

#include <gtest/gtest.h>

namespace {

// Five probes in the layout of an editor: a background over the full 300 x 100 and four knobs
// bound to parameters 0 to 3. Each probe counts its draws, so a test marks some of them dirty,
// paints, and reads from the counts which ones the paint reached.
class PaintCycleTest : public ::testing::Test {
protected:
  PaintCycleTest() {
    background = graphics.AddProbe(IRectangle(0, 0, 300, 100));
    delay = graphics.AddProbe(IRectangle(25, 26, 68, 90), 0);
    blend = graphics.AddProbe(IRectangle(94, 26, 137, 69), 1);
    feedforward = graphics.AddProbe(IRectangle(163, 26, 206, 69), 2);
    feedback = graphics.AddProbe(IRectangle(232, 26, 275, 69), 3);
    // One paint of the full area leaves every probe clean. The counters are reset after it, so the
    // tests count only the draws they cause themselves.
    graphics.CleanAll();
    for (ProbeControl* c : {background, delay, blend, feedforward, feedback})
      c->draws = 0;
  }

  // Members are constructed in the order declared and destroyed in reverse: graphics takes the
  // plug-in's address, so plugin must stand before it.
  RecordingPlugin plugin;
  TestGraphics graphics{&plugin};
  ProbeControl *background, *delay, *blend, *feedforward, *feedback;
};

TEST_F(PaintCycleTest, NothingDirtyNothingToPaint) {
  IRectangle area;
  EXPECT_FALSE(graphics.CollectDirtyArea(area));
  EXPECT_TRUE(area.IsEmpty());
}

TEST_F(PaintCycleTest, DirtyControlOutsideThePaintIsCleanedWithoutDrawing) {
  // MarkDirty(false) asks for no further redraw, so a single paint is enough to clean the control.
  // Here that paint ends at x = 100 and the control begins at x = 232.
  feedback->MarkDirty(false);
  graphics.Paint(IRectangle(0, 0, 100, 100));  // a system paint of another part
  EXPECT_EQ(feedback->draws, 0);
  EXPECT_FALSE(feedback->IsMarkedDirty()) << "its new state shows only after the next change";
  EXPECT_FALSE(graphics.PaintDirty());
}

TEST_F(PaintCycleTest, RedrawRequestKeepsAControlDirtyForOneMorePaint) {
  blend->SetValueFromUser(0.4);  // marks dirty with a redraw request
  EXPECT_TRUE(graphics.PaintDirty());
  EXPECT_TRUE(blend->IsMarkedDirty());
  EXPECT_TRUE(graphics.PaintDirty());
  EXPECT_FALSE(blend->IsMarkedDirty());
  EXPECT_FALSE(graphics.PaintDirty());
  EXPECT_EQ(blend->draws, 2);
}

TEST_F(PaintCycleTest, UnionOfTwoDirtyKnobsRepaintsACleanOneInside) {
  delay->MarkDirty(false);
  feedforward->MarkDirty(false);
  IRectangle area;
  ASSERT_TRUE(graphics.CollectDirtyArea(area));
  // The smallest rectangle around both: left 25 and bottom 90 from delay, right 206 from
  // feedforward. Blend at 94 to 137 lies inside it, feedback from 232 on does not.
  EXPECT_EQ(area, IRectangle(25, 26, 206, 90));
  graphics.Paint(area);
  EXPECT_EQ(background->draws, 1);
  EXPECT_EQ(delay->draws, 1);
  EXPECT_EQ(blend->draws, 1) << "clean, but inside the area";
  EXPECT_EQ(feedforward->draws, 1);
  EXPECT_EQ(feedback->draws, 0);
}

TEST_F(PaintCycleTest, HiddenControlIsNotDrawnButItsAreaIsRepaintedTwice) {
  blend->SetHidden(true);
  // Hiding behaves like a redraw request: the area is still dirty after the first paint and clean
  // after the second, which the PaintDirty after the loop confirms.
  for (int paint = 0; paint < 2; ++paint) {
    IRectangle area;
    ASSERT_TRUE(graphics.CollectDirtyArea(area)) << "paint " << paint;
    EXPECT_EQ(area, blend->GetDrawArea());
    graphics.Paint(area);
  }
  EXPECT_FALSE(graphics.PaintDirty());
  EXPECT_EQ(blend->draws, 0);
  EXPECT_EQ(background->draws, 2) << "what lies below shows";
}

TEST_F(PaintCycleTest, OpeningAWindowMarksEverythingDirty) {
  // The fixture left every probe clean with its counter at zero, so the draws counted below can
  // come only from opening the window.
  graphics.SimulateWindow(true);
  EXPECT_NE(graphics.OpenEditorWindow(nullptr), nullptr);
  EXPECT_TRUE(graphics.Tick());
  EXPECT_EQ(background->draws, 1);
  EXPECT_EQ(feedback->draws, 1);
  EXPECT_FALSE(graphics.Tick()) << "nothing left to paint";
}

TEST(Paint, WithoutControlsPresentsNothing) {
  RecordingPlugin plugin;
  TestGraphics graphics(&plugin);
  // A colour that would be seen on the screen if the back buffer were presented. Paint still
  // returns true, so its result does not tell whether anything was shown.
  graphics.GetBackBuffer()->Fill(0xFF123456);
  EXPECT_TRUE(graphics.Paint(IRectangle(0, 0, 300, 100)));
  EXPECT_EQ(graphics.GetScreen()->PixelAt(10, 10), 0u);
}

// A strip whose pixels tell where they came from: pixel (x, y) holds 0xFF000000 | y << 8 | x.
class DrawingTest : public ::testing::Test {
protected:
  DrawingTest() : pixels(2, 1849) {
    // The strip is 43 frames of 43 rows, 1849 in all. The highest row, 1848, is 0x738 and takes
    // bits 8 to 18, so it touches neither x below it nor the alpha above it. Row 903, for example,
    // reads 0xFF038700 at x = 0.
    for (int y = 0; y < pixels.Height(); ++y)
      for (int x = 0; x < pixels.Width(); ++x)
        pixels.Row(y)[x] = 0xFF000000u | static_cast<uint32_t>(y << 8 | x);
    strip.bitmap = &pixels;
    strip.width = 2;
    strip.height = 1849;
    strip.frameCount = 43;
    graphics.AddProbe(IRectangle(0, 0, 300, 100));  // a paint needs a control
  }

  // DrawBitmapFrame inside a paint, through a control that draws just that.
  void Draw(const IBitmapStrip& s, const IRectangle& area, int frame,
            IBlend blend = IBlend(BlendClobber, 1.0f)) {
    struct Once : IControl {
      Once(const IBitmapStrip& s, const IRectangle& a, int f, IBlend b)
          : IControl(nullptr, a), s(s), f(f), b(b) {}
      bool Draw(IGraphics& g) override { return g.DrawBitmapFrame(s, drawArea, f, &b); }
      IBitmapStrip s;
      int f;
      IBlend b;
    };
    auto* once = new Once(s, area, frame, blend);
    graphics.AddControl(once);
    graphics.Paint(area);
    // The control stays in graphics after this call. Hidden, it no longer draws; otherwise the
    // frames of earlier calls would be painted again whenever a later call paints the same area.
    once->SetHidden(true);
  }

  // The value of the strip's pixel (0, y). Or-ing 1 into it gives the pixel beside it, at x = 1.
  static uint32_t Row(int y) { return 0xFF000000u | static_cast<uint32_t>(y << 8); }

  RecordingPlugin plugin;
  TestGraphics graphics{&plugin};
  KIT_MemBitmap pixels;
  IBitmapStrip strip;
};

TEST_F(DrawingTest, FramesStartAtTheirRow) {
  struct Case {
    int frame;
    int row;
  } cases[] = {{1, 0}, {2, 43}, {22, 903}, {43, 1806}, {0, 0}, {-7, 0}, {500, 1806}};
  // Frames count from 1 and start at row (frame - 1) x 43, so frame 22 starts at 21 x 43 = 903.
  // Numbers outside the strip are held to its ends: 0 and -7 draw frame 1, and 500 draws frame 43
  // from row 1806.
  for (const Case& c : cases) {
    graphics.GetBackBuffer()->Fill(0);
    Draw(strip, IRectangle(10, 20, 12, 63), c.frame);
    EXPECT_EQ(graphics.GetBackBuffer()->PixelAt(10, 20), Row(c.row)) << "frame " << c.frame;
    // The area is 2 wide and 43 high with its right and bottom edges exclusive, so (11, 62) is its
    // last pixel. It must show the frame's last row, 42 below the first, at x = 1.
    EXPECT_EQ(graphics.GetBackBuffer()->PixelAt(11, 62), Row(c.row + 42) | 1u)
        << "frame " << c.frame;
  }
  IBitmapStrip single = strip;
  single.frameCount = 1;
  graphics.GetBackBuffer()->Fill(0);
  Draw(single, IRectangle(10, 20, 12, 63), 22);
  EXPECT_EQ(graphics.GetBackBuffer()->PixelAt(10, 20), Row(0))
      << "a one-frame strip draws from the top";
}

TEST_F(DrawingTest, DrawingIsClippedToThePaint) {
  graphics.GetBackBuffer()->Fill(0);
  struct Half : IControl {
    Half(const IBitmapStrip& s) : IControl(nullptr, IRectangle(10, 20, 12, 63)), s(s) {}
    bool Draw(IGraphics& g) override { return g.DrawBitmapFrame(s, drawArea, 22, nullptr); }
    IBitmapStrip s;
  };
  graphics.AddControl(new Half(strip));
  // The control begins at y = 20 and the paint at y = 40, so the first 20 rows of frame 22 are cut
  // off. The row seen at y = 40 is 903 + 20 = 923: clipping must not shift the picture.
  graphics.Paint(IRectangle(0, 40, 300, 100));
  EXPECT_EQ(graphics.GetBackBuffer()->PixelAt(10, 39), 0u) << "above the paint";
  EXPECT_EQ(graphics.GetBackBuffer()->PixelAt(10, 40), Row(903 + 20))
      << "the part inside, from its own row";
  EXPECT_EQ(graphics.GetScreen()->PixelAt(10, 40), Row(903 + 20)) << "presented";
  EXPECT_EQ(graphics.GetScreen()->PixelAt(10, 39), 0u) << "only the paint area is presented";

  graphics.GetBackBuffer()->Fill(0);
  // True here means that nothing failed, not that pixels were written.
  EXPECT_TRUE(graphics.DrawBitmapFrame(strip, IRectangle(10, 20, 12, 63), 1, nullptr));
  EXPECT_EQ(graphics.GetBackBuffer()->PixelAt(10, 20), 0u) << "outside a paint nothing is drawn";
}

TEST_F(DrawingTest, TouchingControlsMeetButDrawNothingOfEachOther) {
  graphics.GetBackBuffer()->Fill(0);
  struct Counting : IControl {
    Counting(const IBitmapStrip& s, const IRectangle& a) : IControl(nullptr, a), s(s) {}
    bool Draw(IGraphics& g) override {
      ++draws;
      return g.DrawBitmapFrame(s, drawArea, 1, nullptr);
    }
    IBitmapStrip s;
    int draws = 0;
  };
  // Right edges are exclusive, so a paint up to 68 and a control from 68 share no column. The test
  // for which controls to draw still counts touching edges as meeting, so Draw is called, and only
  // the clip keeps its pixels out.
  auto* right = new Counting(strip, IRectangle(68, 26, 70, 69));
  graphics.AddControl(right);
  graphics.Paint(IRectangle(25, 26, 68, 90));
  EXPECT_EQ(right->draws, 1) << "the paint's right edge touches it: they meet";
  EXPECT_EQ(graphics.GetBackBuffer()->PixelAt(68, 26), 0u)
      << "but the intersection is zero pixels wide";
}

TEST_F(DrawingTest, BlendMethodsChooseTheKitMode) {
  // Half-transparent over an opaque grey, so that a plain copy and a copy by alpha give different
  // pixels.
  KIT_MemBitmap source(1, 1);
  source.Fill(0x80406080);
  IBitmapStrip one;
  one.bitmap = &source;
  one.width = one.height = 1;
  struct Case {
    const char* name;
    IBlend blend;
    int mode;
    float weight;
  } cases[] = {
      {"none: copy by alpha", IBlend(BlendNone, 1.0f), KIT_BlitCopy | KIT_BlitSourceAlpha, 1.0f},
      {"clobber: plain copy", IBlend(BlendClobber, 1.0f), KIT_BlitCopy, 1.0f},
      {"add", IBlend(BlendAdd, 1.0f), KIT_BlitAdd | KIT_BlitSourceAlpha, 1.0f},
      {"dodge", IBlend(BlendColorDodge, 1.0f), KIT_BlitColorDodge | KIT_BlitSourceAlpha, 1.0f},
      {"greyed", IBlend(BlendNone, 0.25f), KIT_BlitCopy | KIT_BlitSourceAlpha, 0.25f},
      {"unknown method counts as none", IBlend(77, 1.0f), KIT_BlitCopy | KIT_BlitSourceAlpha, 1.0f},
  };
  // The expected pixel comes from calling KIT_Blit directly with the listed mode and weight on the
  // same two colours. The test therefore checks how an IBlend is turned into a kit mode and
  // weight, not the kit's arithmetic.
  for (const Case& c : cases) {
    KIT_MemBitmap expected(1, 1);
    expected.Fill(0xFF808080);
    KIT_Blit(&expected, &source, 0, 0, KIT_Rect{0, 0, 1, 1}, c.weight, c.mode);
    graphics.GetBackBuffer()->Fill(0xFF808080);
    Draw(one, IRectangle(5, 5, 6, 6), 1, c.blend);
    EXPECT_EQ(graphics.GetBackBuffer()->PixelAt(5, 5), expected.PixelAt(0, 0)) << c.name;
  }
}

TEST_F(DrawingTest, GreyedControlDrawsAtAQuarter) {
  KIT_MemBitmap white(4, 4);
  white.Fill(0xFFFFFFFF);
  IBitmapStrip picture;
  picture.bitmap = &white;
  picture.width = picture.height = 4;
  auto* control = new IBitmapControl(&plugin, 50, 50, -1, picture, BlendClobber);
  graphics.AddControl(control);
  control->SetGrayed(true);
  graphics.GetBackBuffer()->Fill(0xFF000000);
  // The 4 x 4 picture placed at (50, 50) gives the control exactly this area.
  graphics.Paint(IRectangle(50, 50, 54, 54));
  // White over black at a weight of 0.25 gives 63.75, which rounds to 64 or 0x40 in each colour.
  // The mask leaves alpha out of the comparison.
  EXPECT_EQ(graphics.GetBackBuffer()->PixelAt(51, 51) & 0xFFFFFF,
            0x404040u);  // 0.25 x 255, rounded
}

}  // namespace

/*
 * Checks small graphics value types with tables of cases, without a window or a plugin: hit tests
 * and set operations on rectangles, the packing of a colour into a pixel, and the choice of a
 * strip's frame for a value. Many rows sit right on a boundary, because that is where these rules
 * are easiest to change by accident. The tests share only two constant rectangles.
 */
#include "graphics/IArgbColor.h"
#include "graphics/IBitmapStrip.h"
#include "graphics/IRectangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const IRectangle kEmpty;
const IRectangle kKnob(94, 26, 137, 69);

// Left and top edges belong to the rectangle, right and bottom do not: x runs from 94 to 136 and y
// from 26 to 68.
TEST(Rectangle, Contains) {
  struct Case {
    IRectangle r;
    int x, y;
    bool expected;
  } cases[] = {
      {kKnob, 94, 26, true},
      {kKnob, 136, 68, true},
      {kKnob, 137, 30, false},
      {kKnob, 100, 69, false},
      {kKnob, 93, 30, false},
      {kEmpty, 0, 0, false},
      {IRectangle(0, 0, 1, 1), 0, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.r.Contains(c.x, c.y), c.expected)
        << c.x << "," << c.y << " in " << c.r.left << "," << c.r.top;
}

// Meets depends on the order of its operands. If a's right or bottom edge lies on b's near edge
// they meet, with an intersection of zero width or height; with the two swapped they do not.
TEST(Rectangle, MeetsIntersectionAndUnion) {
  struct Case {
    const char* name;
    IRectangle a, b;
    bool meets;
    IRectangle intersection;
  } cases[] = {
      {"overlap", IRectangle(0, 0, 10, 10), IRectangle(5, 5, 20, 20), true,
       IRectangle(5, 5, 10, 10)},
      {"a's right edge touches b", IRectangle(25, 26, 68, 90), IRectangle(68, 26, 94, 90), true,
       IRectangle(68, 26, 68, 90)},
      {"a's bottom edge touches b", IRectangle(0, 0, 10, 10), IRectangle(0, 10, 10, 20), true,
       IRectangle(0, 10, 10, 10)},
      {"b's right edge touches a", IRectangle(68, 26, 94, 90), IRectangle(25, 26, 68, 90), false,
       kEmpty},
      {"apart", IRectangle(0, 0, 10, 10), IRectangle(11, 0, 20, 10), false, kEmpty},
      {"empty meets nothing", kEmpty, IRectangle(0, 0, 10, 10), false, kEmpty},
      {"nothing meets empty", IRectangle(-5, -5, 10, 10), kEmpty, false, kEmpty},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.Meets(c.b), c.meets) << c.name;
    EXPECT_EQ(c.a.Intersection(c.b), c.intersection) << c.name;
  }
  EXPECT_EQ(kEmpty.Union(kKnob), kKnob);
  EXPECT_EQ(kKnob.Union(kEmpty), kKnob);
  EXPECT_EQ(IRectangle(25, 26, 68, 90).Union(kKnob), IRectangle(25, 26, 137, 90));
  EXPECT_EQ(kKnob.Width(), 43);
  EXPECT_EQ(IRectangle(25, 26, 68, 90).Height(), 64);
  const int32_t far = std::numeric_limits<int32_t>::max();
  // The true width is twice the largest 32-bit integer, so it is held at that maximum.
  EXPECT_EQ(IRectangle(-far, 0, far, 1).Width(), far) << "sizes do not overflow";
}

TEST(ArgbColor, PixelValueCutsEachComponentToEightBits) {
  EXPECT_EQ(IArgbColor(255, 0, 0, 0).ToPixel(), 0xFF000000u);
  EXPECT_EQ(IArgbColor(255, 255, 255, 255).ToPixel(), 0xFFFFFFFFu);
  // Excess bits are cut off, not clamped: 0x180 becomes 0x80 and 0x112 becomes 0x12.
  EXPECT_EQ(IArgbColor(0x180, 0x112, 0x34, 0x56).ToPixel(), 0x80123456u);
}

// Frames count from 1, and 43 frames make 42 steps. 0.0119 * 42 = 0.4998 rounds to step 0, frame
// 1; 0.012 * 42 = 0.504 rounds to step 1, frame 2; 0.75 * 42 = 31.5 rounds up to step 32, frame
// 33. Values outside 0 to 1 go to the nearer end, and NaN gives frame 1.
TEST(BitmapStrip, FrameForValue) {
  IBitmapStrip strip;
  strip.width = 43;
  strip.height = 1849;
  strip.frameCount = 43;
  struct Case {
    double value;
    int frame;
  } cases[] = {{0.0, 1},  {0.0119, 1}, {0.012, 2},  {0.5, 22},   {0.75, 33},       {1.0, 43},
               {1.5, 43}, {-0.5, 1},   {1e300, 43}, {-1e300, 1}, {std::nan(""), 1}};
  for (const Case& c : cases)
    EXPECT_EQ(strip.FrameFor(c.value), c.frame) << c.value;
  EXPECT_EQ(strip.FrameHeight(), 43);

  IBitmapStrip single;
  single.width = 300;
  single.height = 100;
  EXPECT_EQ(single.FrameFor(0.7), 1);
  single.frameCount = 0;  // counts as one frame
  EXPECT_EQ(single.FrameFor(0.7), 1);
  EXPECT_EQ(single.FrameHeight(), 100);
}

}  // namespace

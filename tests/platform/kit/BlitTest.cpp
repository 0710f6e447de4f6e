/*
 * Tests the blitter that copies, adds or dodges one bitmap onto another, and the two bitmap
 * classes it draws on. Arithmetic is checked on single pixels from a table of cases. Clipping and
 * overlapping moves are checked by working out, for each destination pixel, which source pixel
 * should appear there. That works because the test picture gives each position its own colour.
 */
#include "platform/kit/KIT_Blit.h"
#include "platform/kit/KIT_MemBitmap.h"
#include "platform/kit/KIT_SysBitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Comparing as text makes a failure print eight hex digits, so the wrong channel can be read off
// directly.
std::string Hex(uint32_t v) {
  char s[16];
  std::snprintf(s, sizeof s, "%08X", static_cast<unsigned>(v));
  return s;
}

struct PixelCase {
  const char* name;
  // Colours are 0xAARRGGBB.
  uint32_t dest, source;
  float weight;
  int mode;
  uint32_t expected;
};

TEST(Blit, PixelArithmeticOfEachMode) {
  // NaN fails every ordered comparison, so it needs its own case beside the zero and negative
  // weights.
  const float nan = std::nanf("");
  const int alpha = KIT_BlitSourceAlpha;
  // Results round to the nearest value: 255 at half weight is 127.5 and gives 0x80. With the alpha
  // flag the weight is multiplied by alpha / 255, so 0x80808080 added to 0x10 gives 16 + 128 * 128
  // / 255, about 80 or 0x50. Dodge of 0x40 by 0x7F is 64 * 255 / 128 = 127.5, again 0x80, and at
  // half weight it lies midway between 0x40 and that, at 0x60.
  const PixelCase cases[] = {
      {"copy replaces every channel, alpha too", 0xFF102030, 0x80405060, 1.0f, KIT_BlitCopy,
       0x80405060},
      {"copy at half weight mixes every channel", 0xFF000000, 0x00FF8040, 0.5f, KIT_BlitCopy,
       0x80804020},
      {"weight above 1 counts as 1", 0xFF102030, 0x80405060, 7.0f, KIT_BlitCopy, 0x80405060},
      {"weight 0 draws nothing", 0xFF102030, 0x80405060, 0.0f, KIT_BlitCopy, 0xFF102030},
      {"negative weight draws nothing", 0xFF102030, 0x80405060, -1.0f, KIT_BlitCopy, 0xFF102030},
      {"NaN weight draws nothing", 0xFF102030, 0x80405060, nan, KIT_BlitCopy, 0xFF102030},
      {"unknown operator draws nothing", 0xFF102030, 0xFF405060, 1.0f, 3, 0xFF102030},
      {"alpha: transparent source leaves dest", 0xFF102030, 0x00FFFFFF, 1.0f, KIT_BlitCopy | alpha,
       0xFF102030},
      {"alpha: opaque source replaces", 0x00102030, 0xFF405060, 1.0f, KIT_BlitCopy | alpha,
       0xFF405060},
      {"alpha: half-transparent source mixes", 0xFF000000, 0x80FF0000, 1.0f, KIT_BlitCopy | alpha,
       0xFF800000},
      {"alpha: weight and alpha multiply", 0xFF000000, 0x80FF00FF, 0.5f, KIT_BlitCopy | alpha,
       0xFF400040},
      {"alpha: composites over a clear dest", 0x00000000, 0x80FFFFFF, 1.0f, KIT_BlitCopy | alpha,
       0x80808080},
      {"add sums", 0xFF102030, 0xFF010203, 1.0f, KIT_BlitAdd, 0xFF112233},
      {"add saturates at 255", 0xFF808080, 0xFF808080, 1.0f, KIT_BlitAdd, 0xFFFFFFFF},
      {"add scales the source by weight", 0xFF000000, 0xFF646464, 0.5f, KIT_BlitAdd, 0xFF323232},
      {"add with alpha scales by alpha", 0xFF101010, 0x80808080, 1.0f, KIT_BlitAdd | alpha,
       0xFF505050},
      {"dodge brightens by 255 / (255 - S)", 0xFF404040, 0xFF7F7F7F, 1.0f, KIT_BlitColorDodge,
       0xFF808080},
      {"dodge saturates", 0xFF808080, 0xFF808080, 1.0f, KIT_BlitColorDodge, 0xFFFFFFFF},
      {"dodge by white is white, black stays black", 0xFF000000, 0xFFFF0000, 1.0f,
       KIT_BlitColorDodge, 0xFFFF0000},
      {"dodge at half weight mixes", 0xFF404040, 0xFF7F7F7F, 0.5f, KIT_BlitColorDodge, 0xFF606060},
      {"dodge with transparent source leaves dest", 0xFF404040, 0x00FFFFFF, 1.0f,
       KIT_BlitColorDodge | alpha, 0xFF404040},
  };
  for (const PixelCase& c : cases) {
    // Fresh bitmaps for each case keep one result from becoming the next case's destination.
    KIT_MemBitmap dest(1, 1), source(1, 1);
    dest.Fill(c.dest);
    source.Fill(c.source);
    KIT_Blit(&dest, &source, 0, 0, KIT_Rect{0, 0, 1, 1}, c.weight, c.mode);
    EXPECT_EQ(Hex(dest.PixelAt(0, 0)), Hex(c.expected)) << c.name;
  }
}

// Source pixel (x, y) of the 4 x 4 test picture; never 0.
uint32_t SourcePixel(int x, int y) {
  // Pixel (3, 2) becomes 0xFF000024. Full alpha makes a blend with the alpha flag equal a plain
  // copy, so both paths can share one expected picture.
  return 0xFF000000u | static_cast<uint32_t>(y * 16 + x + 1);
}

struct ClipCase {
  const char* name;
  int destX, destY;
  // Right and bottom are exclusive, as the reference test below treats them.
  KIT_Rect src;
};

TEST(Blit, ClipsToBothBitmapsAtEveryEdge) {
  // Clipping the left or top must also shift the first source pixel. With the destination at (-2,
  // -3), pixel (0, 0) shows source (2, 3). With the source rect starting at (-1, -2), source (0,
  // 0) first appears at destination (1, 2).
  const ClipCase cases[] = {
      {"whole picture", 0, 0, {0, 0, 4, 4}},
      {"part inside", 1, 2, {1, 1, 3, 2}},
      {"past dest right and bottom", 2, 3, {0, 0, 4, 4}},
      {"before dest left and top", -2, -3, {0, 0, 4, 4}},
      {"source rect left and top negative", 0, 0, {-1, -2, 3, 3}},
      {"source rect beyond source right and bottom", 1, 1, {2, 2, 10, 9}},
      {"source rect around the whole source", -5, -5, {-5, -5, 50, 50}},
      {"dest far right", 100, 0, {0, 0, 4, 4}},
      {"dest far above", 0, -100, {0, 0, 4, 4}},
      {"inverted rect", 0, 0, {3, 3, 1, 1}},
      {"empty rect", 0, 0, {2, 2, 2, 4}},
      {"extreme coordinates", INT_MIN, INT_MAX, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
      {"extreme rect at origin", 0, 0, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
      {"extreme dest", INT_MAX, INT_MIN, {0, 0, 4, 4}},
  };
  KIT_MemBitmap source(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      source.Row(y)[x] = SourcePixel(x, y);

  for (const ClipCase& c : cases) {
    // The destination is wider than it is high, so mixing up the two limits shows. Pixels the blit
    // leaves alone are expected to read 0, which relies on a new bitmap starting out clear.
    KIT_MemBitmap dest(5, 4);
    KIT_Blit(&dest, &source, c.destX, c.destY, c.src, 1.0f, KIT_BlitCopy);
    KIT_MemBitmap blended(5, 4);
    KIT_Blit(&blended, &source, c.destX, c.destY, c.src, 1.0f, KIT_BlitCopy | KIT_BlitSourceAlpha);
    // Reference: dest pixel (x, y) shows source (x - destX + left, y - destY + top)
    // when that lies inside both the rect and the source.
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        // The sums need 64 bits: for x = 0 and destX = INT_MIN the difference is 2147483648, one
        // more than an int holds. Adding a left of INT_MIN then brings it back to 0.
        const long long sx = static_cast<long long>(x) - c.destX + c.src.left;
        const long long sy = static_cast<long long>(y) - c.destY + c.src.top;
        const bool inside = sx >= c.src.left && sx < c.src.right && sy >= c.src.top &&
                            sy < c.src.bottom && sx >= 0 && sx < 4 && sy >= 0 && sy < 4;
        const uint32_t expected =
            inside ? SourcePixel(static_cast<int>(sx), static_cast<int>(sy)) : 0;
        EXPECT_EQ(Hex(dest.PixelAt(x, y)), Hex(expected)) << c.name << " at " << x << "," << y;
        EXPECT_EQ(Hex(blended.PixelAt(x, y)), Hex(expected))
            << c.name << " (per-pixel path) at " << x << "," << y;
      }
    }
  }
}

TEST(Blit, OverlappingAreasOfOneBitmapMoveAsCopies) {
  // Moves in opposite directions are needed because a fixed copying order goes wrong in one of
  // them. Shifting by {1, 0} writes column 2 while it is still a source for column 3. The move {2,
  // -1} also pushes one column past the right edge.
  const int moves[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {2, -1}};
  for (const int mode : {int{KIT_BlitCopy}, KIT_BlitCopy | KIT_BlitSourceAlpha}) {
    for (const auto& m : moves) {
      KIT_MemBitmap picture(4, 4), original(4, 4);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
          picture.Row(y)[x] = original.Row(y)[x] = SourcePixel(x, y);
      // Source and destination are the same bitmap: the 2 x 2 block at (1, 1) is drawn over or
      // beside itself.
      KIT_Blit(&picture, &picture, 1 + m[0], 1 + m[1], KIT_Rect{1, 1, 3, 3}, 1.0f, mode);
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
          // Works backwards from the destination: after the move {1, 0}, pixel (3, 1) must hold
          // what was at (2, 1). Pixels outside the moved block keep their old value, taken from
          // the untouched second copy.
          const int sx = x - m[0], sy = y - m[1];
          const bool moved = sx >= 1 && sx < 3 && sy >= 1 && sy < 3;
          const uint32_t expected = moved ? SourcePixel(sx, sy) : original.PixelAt(x, y);
          EXPECT_EQ(Hex(picture.PixelAt(x, y)), Hex(expected))
              << "move " << m[0] << "," << m[1] << " mode " << mode << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(Blit, NullAndEmptyBitmapsAreIgnored) {
  // A negative size yields a bitmap without pixels, just as a zero size counts as empty.
  KIT_MemBitmap one(1, 1), empty(0, 5), negative(-3, -3);
  EXPECT_EQ(empty.Width(), 0);
  EXPECT_EQ(empty.Height(), 0);
  EXPECT_EQ(negative.Pixels(), nullptr);
  one.Fill(0xFF123456);
  // Each of the four calls has one unusable side, and none may change the pixel checked
  // afterwards.
  KIT_Blit(nullptr, &one, 0, 0, KIT_Rect{0, 0, 1, 1}, 1.0f, KIT_BlitCopy);
  KIT_Blit(&one, nullptr, 0, 0, KIT_Rect{0, 0, 1, 1}, 1.0f, KIT_BlitCopy);
  KIT_Blit(&empty, &one, 0, 0, KIT_Rect{0, 0, 1, 1}, 1.0f, KIT_BlitCopy);
  KIT_Blit(&one, &negative, 0, 0, KIT_Rect{0, 0, 1, 1}, 1.0f, KIT_BlitCopy);
  EXPECT_EQ(one.PixelAt(0, 0), 0xFF123456u);
  EXPECT_EQ(one.PixelAt(1, 0), 0u) << "outside reads as 0";
}

TEST(SysBitmap, IsAClearDrawableSurface) {
  KIT_SysBitmap back(300, 100);
  ASSERT_EQ(back.Width(), 300);
  ASSERT_EQ(back.Height(), 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x)
      ASSERT_EQ(back.PixelAt(x, y), 0u);
#ifdef _WIN32
  EXPECT_NE(back.NativeDeviceContext(), nullptr) << "the window blits from a DIB section";
#else
  EXPECT_EQ(back.NativeDeviceContext(), nullptr);
#endif
  KIT_MemBitmap red(10, 10);
  red.Fill(0xFFFF0000);
  // The 10 x 10 square overhangs the right and bottom edges by 5 pixels. Its first column is 295,
  // so 294 must stay clear.
  KIT_Blit(&back, &red, 295, 95, KIT_Rect{0, 0, 10, 10}, 1.0f, KIT_BlitCopy);
  EXPECT_EQ(back.PixelAt(299, 99), 0xFFFF0000u);
  EXPECT_EQ(back.PixelAt(294, 99), 0u);
  // With no area there is neither pixel memory nor a device context, on either platform.
  KIT_SysBitmap none(0, 0);
  EXPECT_EQ(none.Pixels(), nullptr);
  EXPECT_EQ(none.NativeDeviceContext(), nullptr);
}

}  // namespace

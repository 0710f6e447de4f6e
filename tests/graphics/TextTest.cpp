// Text through the process-wide font cache: one font per style key, drawn with the style's
// colour and alignment; a font that cannot be made draws nothing and says so.
#include "tests/graphics/GraphicsTestSupport.h"

#include "graphics/IFontCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A bold Verdana in which only size, colour and alignment vary, so that a test can change the font
// key through the size alone, or leave it as it is with a new colour or alignment.
ITextStyle Style(int size = 10, IArgbColor color = IArgbColor(255, 0, 0, 0),
                 int alignment = AlignCenter) {
  return ITextStyle("Verdana", size, color, IArgbColor(255, 255, 255, 255), IArgbColor(), StyleBold,
                    alignment, 0, QualityDefault);
}

// With no ink found the defaults stay: no pixels, darkest 255 and a mean of 0.
struct Ink {
  int pixels = 0;
  int darkest = 255;
  double meanX = 0.0;
};

// Measures dark text on white by the blue channel alone. Pixels with blue of 200 or more count as
// background, which leaves out the faintest edges of smoothed glyphs. Text with a strong blue part
// would not be counted at all.
Ink InkOf(const KIT_IBitmap& bitmap) {
  Ink ink;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const int blue = static_cast<int>(bitmap.PixelAt(x, y) & 0xFF);
      if (blue >= 200)
        continue;
      ++ink.pixels;
      ink.meanX += x;
      if (blue < ink.darkest)
        ink.darkest = blue;
    }
  }
  if (ink.pixels)
    ink.meanX /= ink.pixels;
  return ink;
}

class TextTest : public ::testing::Test {
protected:
  // InkOf takes everything dark for ink, so the buffer has to be white before any text is drawn.
  TextTest() { graphics.GetBackBuffer()->Fill(0xFFFFFFFF); }

  RecordingPlugin plugin;
  TestGraphics graphics{&plugin};
};

TEST_F(TextTest, OneFontPerStyleKey) {
  ITextStyle black = Style();
  ITextStyle red = Style(10, IArgbColor(255, 200, 0, 0), AlignFar);
  ITextStyle larger = Style(14);
  // The cache belongs to the whole process and may already hold these fonts from other tests. That
  // is why the count is compared with an upper limit of two more, not with an exact number.
  const int before = IFontCache::Instance().Count();
  ASSERT_TRUE(graphics.DrawStyledText(black, "1.0 ms", IRectangle(25, 70, 68, 90)));
  ASSERT_NE(black.cachedFont, nullptr);
  EXPECT_TRUE(graphics.DrawStyledText(red, "1.0 ms", IRectangle(25, 70, 68, 90)));
  EXPECT_EQ(red.cachedFont, black.cachedFont) << "colour and alignment are not part of the key";
  EXPECT_TRUE(graphics.DrawStyledText(larger, "1.0 ms", IRectangle(25, 70, 68, 90)));
  EXPECT_NE(larger.cachedFont, black.cachedFont);
  EXPECT_LE(IFontCache::Instance().Count(), before + 2);

  ITextStyle copy = black;
  // Without the pointer held in the style, FindOrMake has to search by key and must come back with
  // the same font.
  copy.cachedFont = nullptr;
  EXPECT_EQ(IFontCache::Instance().FindOrMake(copy), black.cachedFont);
}

TEST_F(TextTest, AlignmentAndColour) {
  double meanX[3];
  for (int alignment : {AlignNear, AlignCenter, AlignFar}) {
    graphics.GetBackBuffer()->Fill(0xFFFFFFFF);
    ITextStyle style = Style(10, IArgbColor(255, 0, 0, 0), alignment);
    ASSERT_TRUE(graphics.DrawStyledText(style, "1.0", IRectangle(100, 40, 200, 60)));
    const Ink ink = InkOf(*graphics.GetBackBuffer());
    ASSERT_GT(ink.pixels, 10);
    // The alignment value is used as the index, so the three constants must be 0, 1 and 2 in some
    // order.
    meanX[alignment] = ink.meanX;
  }
  // The area runs from x = 100 to 200. Short text keeps its mean close to the left edge, around
  // the middle at 150, or close to the right edge; the 4 pixels of tolerance allow for the uneven
  // shapes of the glyphs.
  EXPECT_LT(meanX[AlignNear], 130.0);
  EXPECT_NEAR(meanX[AlignCenter], 150.0, 4.0);
  EXPECT_GT(meanX[AlignFar], 170.0);

  graphics.GetBackBuffer()->Fill(0xFFFFFFFF);
  ITextStyle faint = Style(10, IArgbColor(64, 0, 0, 0));
  graphics.DrawStyledText(faint, "1.0", IRectangle(100, 40, 200, 60));
  // Black at alpha 64 over white comes to about 255 - 64 = 191, while opaque black would go far
  // below 150.
  EXPECT_GT(InkOf(*graphics.GetBackBuffer()).darkest, 150) << "an alpha below 255 is honoured";
}

TEST_F(TextTest, EmptyTextDrawsNothing) {
  ITextStyle style = Style();
  EXPECT_TRUE(graphics.DrawStyledText(style, "", IRectangle(0, 0, 300, 100)));
  EXPECT_TRUE(graphics.DrawStyledText(style, nullptr, IRectangle(0, 0, 300, 100)));
  EXPECT_EQ(InkOf(*graphics.GetBackBuffer()).pixels, 0);
}

TEST_F(TextTest, FontThatCannotBeMadeDrawsNothing) {
  ITextStyle huge = Style(5000);  // beyond any font the kit makes
  const int before = IFontCache::Instance().Count();
  EXPECT_FALSE(graphics.DrawStyledText(huge, "1.0 ms", IRectangle(25, 70, 68, 90)));
  // The failed attempt leaves the style without a font, so nothing invalid is kept for a later
  // draw.
  EXPECT_EQ(huge.cachedFont, nullptr);
  EXPECT_EQ(IFontCache::Instance().Count(), before)
      << "nothing cached, so the next draw tries again";
  EXPECT_EQ(InkOf(*graphics.GetBackBuffer()).pixels, 0);
}

#ifndef _WIN32
// No font files at all: fontconfig finds nothing for a face not asked for before.
TEST_F(TextTest, NoFontsOnTheSystem) {
  const std::string file = ::testing::TempDir() + "graphics-no-fonts.conf";
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
  std::fclose(f);
  const char* previous = std::getenv("FONTCONFIG_FILE");
  // Copied into a string because the pointer from getenv may no longer be valid once setenv
  // changes the same variable.
  const std::string saved = previous ? previous : "";
  setenv("FONTCONFIG_FILE", file.c_str(), 1);
  ITextStyle style = Style(11);
  style.SetFontFace("Nowhere Sans");
  const bool drawn = graphics.DrawStyledText(style, "1.0 ms", IRectangle(25, 70, 68, 90));
  // The environment is put back before the checks, so later tests find their fonts again whatever
  // the outcome. A variable that was not set before is removed, since an empty one is not the same
  // as none.
  if (previous)
    setenv("FONTCONFIG_FILE", saved.c_str(), 1);
  else
    unsetenv("FONTCONFIG_FILE");
  EXPECT_FALSE(drawn);
  EXPECT_EQ(InkOf(*graphics.GetBackBuffer()).pixels, 0);
}
#endif

}  // namespace

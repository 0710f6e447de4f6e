/*
 * Checks the pictures that ship with the editor by decoding them and looking at their pixels. The
 * background is tested for size, opacity and a light area behind the read-out. Each knob strip is
 * a column of square frames, and the tests cut a frame out by its row offset. For the rings, lit
 * pixels are turned into angles around the knob centre and compared with the angle the frame
 * number stands for.
 */
#include "platform/kit/KIT_PngLoader.h"

#include "tests/platform/kit/ShippedPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

KIT_Module KitTestResources();

namespace {

constexpr int kSide = 43, kFrames = 43;

int Alpha(uint32_t p) {
  return static_cast<int>(p >> 24);
}

// A strongly lit pixel of the amber ring (the body, track and indicator are grey).
bool Lit(uint32_t p) {
  // Red must be bright and well above blue. Grey pixels have nearly equal channels, so they fail
  // the difference however bright they are.
  const int r = (p >> 16) & 0xFF, b = p & 0xFF;
  return Alpha(p) > 200 && r > 180 && r - b > 100;
}

// Angles in degrees clockwise from twelve o'clock of the lit pixels of a frame.
std::vector<double> LitAngles(const KIT_IBitmap& strip, int frame) {
  std::vector<double> angles;
  // Frames count from 1, so frame 2 starts at row 43.
  const int top = (frame - 1) * kSide;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      if (Lit(strip.PixelAt(x, top + y)))
        angles.push_back(std::atan2(x + 0.5 - kSide / 2.0, kSide / 2.0 - (y + 0.5)) * 180.0 /
                         3.14159265358979);
  return angles;
}

TEST(Artwork, ResourceSetsOfSeveralLibrariesLiveSideBySide) {
  EXPECT_NE(LoadShippedPicture(101), nullptr);
  EXPECT_NE(KIT_LoadPngResource(KitTestResources(), 201), nullptr);
}

TEST(Artwork, BackgroundIsAnOpaquePanelOfTheEditorsSize) {
  auto bg = LoadShippedPicture(101);
  ASSERT_NE(bg, nullptr);
  ASSERT_EQ(bg->Width(), 300);
  ASSERT_EQ(bg->Height(), 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x)
      ASSERT_EQ(Alpha(bg->PixelAt(x, y)), 255) << x << "," << y;

  // The black read-out lands on a light field under the "Delay" knob.
  for (int y = 71; y < 81; ++y) {
    for (int x = 20; x < 74; ++x) {
      const uint32_t p = bg->PixelAt(x, y);
      // A sum above 510 means the three channels average more than 170, light enough for black
      // text.
      EXPECT_GT(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF), 3 * 170) << x << "," << y;
    }
  }
}

TEST(Artwork, KnobStripsHave43FramesTransparentOutsideTheKnob) {
  for (int number : {102, 103}) {
    auto strip = LoadShippedPicture(number);
    ASSERT_NE(strip, nullptr) << number;
    ASSERT_EQ(strip->Width(), kSide) << number;
    ASSERT_EQ(strip->Height(), kSide * kFrames) << number;
    for (int f = 1; f <= kFrames; ++f) {
      const int top = (f - 1) * kSide;
      for (int y : {0, 1, kSide - 2, kSide - 1})
        for (int x : {0, 1, kSide - 2, kSide - 1})
          EXPECT_EQ(Alpha(strip->PixelAt(x, top + y)), 0)
              << number << " frame " << f << " corner " << x << "," << y;
      EXPECT_EQ(Alpha(strip->PixelAt(21, top + 21)), 255) << number << " frame " << f << " centre";
      // Frame 1 has no predecessor. For the others, going back kSide rows reaches the same pixel
      // one frame earlier, and a single difference is enough.
      if (f > 1) {
        bool differs = false;
        for (int y = 0; y < kSide && !differs; ++y)
          for (int x = 0; x < kSide && !differs; ++x)
            differs = strip->PixelAt(x, top + y) != strip->PixelAt(x, top - kSide + y);
        EXPECT_TRUE(differs) << number << " frame " << f << " equals the one before";
      }
    }
  }
}

TEST(Artwork, UnipolarRingGrowsClockwiseFromTheLowerLeft) {
  auto strip = LoadShippedPicture(102);
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(LitAngles(*strip, 1).empty()) << "frame 1 shows an empty ring";
  for (int f = 2; f <= kFrames; ++f) {
    // The 43 frames span 270 degrees in 42 equal steps: frame 1 ends at -135, frame 22 at 0 and
    // frame 43 at 135.
    const double end = -135.0 + 270.0 * (f - 1) / (kFrames - 1);
    const std::vector<double> lit = LitAngles(*strip, f);
    ASSERT_FALSE(lit.empty()) << "frame " << f;
    for (double a : lit) {
      EXPECT_GE(a, -145.0) << "frame " << f;
      EXPECT_LE(a, end + 10.0) << "frame " << f << ": lit beyond the value";
    }
  }
  // The loop only limits how far a ring may reach, so a ring that is too short would pass it.
  // These checks demand both ends of the full ring. The loop has already asserted that the last
  // frame has lit pixels, so the iterators can be dereferenced.
  const std::vector<double> full = LitAngles(*strip, kFrames);
  EXPECT_LT(*std::min_element(full.begin(), full.end()), -125.0);
  EXPECT_GT(*std::max_element(full.begin(), full.end()), 125.0) << "the last frame is a full ring";
}

TEST(Artwork, BipolarRingGrowsFromTheTopEitherWay) {
  auto strip = LoadShippedPicture(103);
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(LitAngles(*strip, 22).empty()) << "frame 22 shows zero";
  for (int f = 1; f <= kFrames; ++f) {
    if (f == 22)
      continue;
    const double end = -135.0 + 270.0 * (f - 1) / (kFrames - 1);
    const std::vector<double> lit = LitAngles(*strip, f);
    ASSERT_FALSE(lit.empty()) << "frame " << f;
    for (double a : lit) {
      // The lit arc lies between the top and the frame's angle, whichever side that is, with 10
      // degrees of slack. Frame 1 allows -145 to 10, frame 43 allows -10 to 145.
      EXPECT_GE(a, std::min(0.0, end) - 10.0) << "frame " << f;
      EXPECT_LE(a, std::max(0.0, end) + 10.0) << "frame " << f;
    }
  }
}

}  // namespace

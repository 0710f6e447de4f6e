/*
 * Tests font creation, measuring and drawing by rendering text into a bitmap and examining the
 * pixels that changed. Most tests reduce the picture to the bounding box of its ink and compare
 * that with the target rectangle or the measured size. The fixture supplies a ready black font and
 * a white canvas, which tests refill whenever they need a clean picture. Further tests cover
 * drawing from several threads, refused requests and text without antialiasing.
 */
#include "platform/kit/KIT_CachedFont.h"
#include "platform/kit/KIT_MemBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <thread>
#include <vector>

namespace {

// Bounding box of the pixels that differ from the background.
struct Ink {
  // The starting values are reversed on purpose, so the first ink pixel sets all four sides.
  // Without ink the box means nothing, so check Any() first.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right, bottom exclusive
  int count = 0;
  bool Any() const { return count > 0; }
  // Twice the centre, which stays a whole number and compares directly with a rectangle's left +
  // right.
  int CentreX2() const { return left + right; }
};

// Even the faintest antialiased pixel counts as ink, so boxes can be a little wider than the solid
// stems.
Ink InkOf(const KIT_IBitmap& b, uint32_t background) {
  Ink ink;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      if (b.PixelAt(x, y) == background)
        continue;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x + 1);
      ink.bottom = std::max(ink.bottom, y + 1);
    }
  }
  return ink;
}

KIT_FontRequest ReadOut() {
  KIT_FontRequest r;
  r.face = "Verdana";
  r.height = 10;
  r.bold = true;
  return r;
}

class Font : public ::testing::Test {
protected:
  void SetUp() override {
    font = KIT_CachedFont::Create(ReadOut());
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the font
    // without checking it.
    ASSERT_NE(font, nullptr);
    font->SetTextColor(0xFF000000);
    canvas.Fill(kWhite);
  }
  static constexpr uint32_t kWhite = 0xFFFFFFFF;
  std::unique_ptr<KIT_CachedFont> font;
  KIT_MemBitmap canvas{300, 100};
};

TEST_F(Font, MissingVerdanaIsReplacedByFontconfigsSubstitute) {
#ifndef _WIN32
  // The project's machines have no Verdana; should one be installed, it is used.
  if (font->FamilyName() != "Verdana") {
    EXPECT_EQ(font->FamilyName(), "DejaVu Sans");
  }
#endif
  EXPECT_FALSE(font->FamilyName().empty());
}

TEST_F(Font, AlignsEachWayInsideTheRectangleFromItsTop) {
  const KIT_Rect rect{100, 40, 200, 60};
  const KIT_TextExtent extent = font->Measure("1.0 ms", -1);
  ASSERT_GT(extent.width, 10);
  EXPECT_GE(extent.height, 9);
  EXPECT_LE(extent.height, 13) << "a 10-pixel cell height";

  const struct {
    unsigned flags;
    const char* name;
  } cases[] = {{KIT_TextLeft, "left"}, {KIT_TextCenter, "centre"}, {KIT_TextRight, "right"}};
  for (const auto& c : cases) {
    canvas.Fill(kWhite);
    // With clipping off, the ink box shows where the text really lands; a misplaced text would
    // otherwise be cut to fit the rectangle.
    font->Draw(&canvas, "1.0 ms", -1, rect, c.flags | KIT_TextNoClip);
    const Ink ink = InkOf(canvas, kWhite);
    ASSERT_TRUE(ink.Any()) << c.name;
    EXPECT_GE(ink.top, rect.top) << c.name;
    EXPECT_LE(ink.top, rect.top + 3) << c.name << ": top-aligned, not centred vertically";
    EXPECT_LE(ink.bottom, rect.top + extent.height + 1) << c.name;
    EXPECT_NEAR(ink.right - ink.left, extent.width, 3) << c.name << ": the measure matches the ink";
    if (c.flags == KIT_TextLeft) {
      EXPECT_NEAR(ink.left, rect.left, 2);
    } else if (c.flags == KIT_TextRight) {
      EXPECT_NEAR(ink.right, rect.right, 2);
    } else {
      // Both sides are doubled centres, so a tolerance of 4 allows the text to be 2 pixels off.
      EXPECT_NEAR(ink.CentreX2(), rect.left + rect.right, 4);
    }
  }
}

TEST_F(Font, DrawsInTheTextColour) {
  canvas.Fill(0xFF000000);
  font->SetTextColor(0xFFFF0000);
  font->Draw(&canvas, "Feedback", -1, KIT_Rect{10, 10, 100, 30}, KIT_TextNoClip);
  int fullRed = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 300; ++x) {
      const uint32_t p = canvas.PixelAt(x, y);
      // The mask leaves out red, the one channel that may vary with glyph coverage over the black
      // canvas.
      ASSERT_EQ(p & 0xFF00FFFFu, 0xFF000000u)
          << "only red, alpha stays opaque, at " << x << "," << y;
      if (p == 0xFFFF0000u)
        ++fullRed;
    }
  }
  EXPECT_GT(fullRed, 20) << "solid stems reach the full colour";
}

TEST_F(Font, ColourAlphaCountsOnlyWithItsFlag) {
  // The strongest red is that of a fully covered pixel, so over black it shows the opacity of the
  // colour itself, free of antialiased edges.
  const auto reddest = [](const KIT_IBitmap& b) {
    int most = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        most = std::max(most, static_cast<int>((b.PixelAt(x, y) >> 16) & 0xFF));
    return most;
  };
  font->SetTextColor(0x80FF0000);
  canvas.Fill(0xFF000000);
  font->Draw(&canvas, "Blend", -1, KIT_Rect{10, 10, 100, 30}, KIT_TextNoClip);
  EXPECT_EQ(reddest(canvas), 255) << "without the flag the colour is opaque";
  canvas.Fill(0xFF000000);
  font->Draw(&canvas, "Blend", -1, KIT_Rect{10, 10, 100, 30}, KIT_TextNoClip | KIT_TextUseAlpha);
  // Alpha 0x80 is 128 of 255, so full red over black comes out near 128.
  EXPECT_NEAR(reddest(canvas), 128, 1) << "with it, alpha 0x80 blends half";
  canvas.Fill(0xFF000000);
  font->SetTextColor(0x00FF0000);
  font->Draw(&canvas, "Blend", -1, KIT_Rect{10, 10, 100, 30}, KIT_TextNoClip | KIT_TextUseAlpha);
  EXPECT_FALSE(InkOf(canvas, 0xFF000000).Any()) << "alpha 0 with the flag draws nothing";
}

TEST_F(Font, ClipsToTheRectangleOnlyWithoutNoClip) {
  const KIT_Rect narrow{130, 40, 150, 60};  // narrower than the text
  font->Draw(&canvas, "1000.0 ms", -1, narrow, KIT_TextCenter);
  const Ink clipped = InkOf(canvas, kWhite);
  ASSERT_TRUE(clipped.Any());
  EXPECT_GE(clipped.left, narrow.left);
  EXPECT_LE(clipped.right, narrow.right);

  canvas.Fill(kWhite);
  font->Draw(&canvas, "1000.0 ms", -1, narrow, KIT_TextCenter | KIT_TextNoClip);
  const Ink whole = InkOf(canvas, kWhite);
  // Ink more than 5 pixels past both sides proves the text is wider than the rectangle, so the
  // clipped drawing above really had something to cut.
  EXPECT_LT(whole.left, narrow.left - 5);
  EXPECT_GT(whole.right, narrow.right + 5);
  EXPECT_NEAR(whole.CentreX2(), narrow.left + narrow.right, 4) << "centred even when wider";
}

TEST_F(Font, DrawsOnlyInsideTheBitmapAtItsEdges) {
  // The bitmap is lower than the text, so drawing has to be cut at its edges even where the
  // rectangle does not ask for it.
  KIT_MemBitmap small(20, 8);
  small.Fill(kWhite);
  // The rectangles hang over the edges, lie wholly outside, are inverted or sit at the limits of
  // int. Width and centre are the risky sums: INT_MAX - INT_MIN is 4294967295, which does not fit
  // in an int.
  const KIT_Rect corners[] = {{-15, -6, 5, 4},
                              {10, 4, 40, 30},
                              {-1000000, 3, 1000000, 9},
                              {-30, -30, -10, -10},
                              {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                              {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
                              {INT_MAX - 3, 0, INT_MAX, 5}};
  for (const KIT_Rect& r : corners)
    for (unsigned align : {KIT_TextLeft, KIT_TextCenter, KIT_TextRight})
      font->Draw(&small, "Feedforward", -1, r, KIT_TextNoClip | align);
  EXPECT_TRUE(InkOf(small, kWhite).Any());
}

TEST_F(Font, LengthAndLineBreaks) {
  font->Draw(&canvas, "1.0 ms", 0, KIT_Rect{10, 10, 100, 30}, 0);
  EXPECT_FALSE(InkOf(canvas, kWhite).Any()) << "length 0 draws nothing";
  font->Draw(&canvas, nullptr, -1, KIT_Rect{10, 10, 100, 30}, 0);
  EXPECT_EQ(font->Measure(nullptr, -1).width, 0);

  // The length counts bytes, so 3 takes just "1.0" from the longer text.
  EXPECT_EQ(font->Measure("1.0 ms", 3).width, font->Measure("1.0", -1).width);
  // The length of 7 covers the whole literal, including the part behind the NUL, yet measuring has
  // to end at the NUL.
  EXPECT_EQ(font->Measure("1.0\0 ms", 7).width, font->Measure("1.0", -1).width) << "stops at a NUL";

  const KIT_TextExtent one = font->Measure("Delay", -1);
  // The pair \r\n must count as one break, or the height would be three lines. "ms" is narrower
  // than "Delay", so the width stays that of the first line.
  for (const char* text : {"Delay\nms", "Delay\r\nms", "Delay\rms"}) {
    const KIT_TextExtent two = font->Measure(text, -1);
    EXPECT_EQ(two.height, 2 * one.height) << "two lines";
    EXPECT_EQ(two.width, one.width) << "the widest line";
    canvas.Fill(kWhite);
    font->Draw(&canvas, text, -1, KIT_Rect{10, 10, 100, 30}, KIT_TextNoClip);
    EXPECT_GT(InkOf(canvas, kWhite).bottom, 10 + one.height) << "the second line lies below";
  }
}

TEST_F(Font, OneFontDrawsFromSeveralThreadsAlike) {
  // Drawn before any thread starts, this is the reference picture that each thread must reproduce
  // exactly.
  font->Draw(&canvas, "Feedforward 0123456789", -1, KIT_Rect{5, 5, 295, 30}, KIT_TextNoClip);
  // A second font is made because the fixture's font has already drawn these glyphs. Its colour is
  // set before the threads start, and they only draw with it.
  auto shared = KIT_CachedFont::Create(ReadOut());
  ASSERT_NE(shared, nullptr);
  shared->SetTextColor(0xFF000000);
  std::vector<std::unique_ptr<KIT_MemBitmap>> pictures;
  for (int i = 0; i < 4; ++i)
    pictures.push_back(std::make_unique<KIT_MemBitmap>(300, 100));
  std::vector<std::thread> threads;
  for (auto& picture : pictures) {
    // The capture binds to the bitmap itself, so each thread writes to its own picture and shares
    // only the font.
    threads.emplace_back([&p = *picture, &shared] {
      p.Fill(kWhite);
      // No glyph is cached yet: the cache fills under contention.
      shared->Draw(&p, "Feedforward 0123456789", -1, KIT_Rect{5, 5, 295, 30}, KIT_TextNoClip);
      KIT_FontRequest other = ReadOut();
      other.bold = false;
      auto own = KIT_CachedFont::Create(other);
      if (own)
        own->Draw(&p, "x", -1, KIT_Rect{0, 80, 10, 100}, 0);
    });
  }
  for (std::thread& t : threads)
    t.join();
  for (const auto& picture : pictures) {
    const KIT_MemBitmap& p = *picture;
    // Only rows 0 to 59 are compared, because the threads also draw an "x" from row 80 down that
    // the reference lacks. That letter is checked separately below.
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 300; ++x)
        ASSERT_EQ(p.PixelAt(x, y), canvas.PixelAt(x, y)) << x << "," << y;
    EXPECT_TRUE(InkOf(p, kWhite).bottom > 80) << "each thread made a font of its own too";
  }
}

TEST(FontRequest, RefusesWhatNoFontCanBeMadeFor) {
  KIT_FontRequest tooLong = ReadOut();
  // One byte over the limit: 31 bytes are accepted further down.
  tooLong.face = std::string(32, 'V');
  KIT_FontRequest huge = ReadOut();
  huge.height = KIT_FontMaxHeight + 1;
  KIT_FontRequest hugeEm = ReadOut();
  // Heights may be negative, so the size limit has to hold on both sides of zero.
  hugeEm.height = -KIT_FontMaxHeight - 1;
  KIT_FontRequest nul = ReadOut();
  // The explicit length keeps all 8 bytes; built from the bare literal, the string would end at
  // "Ver" and the NUL would never be tested.
  nul.face = std::string("Ver\0dana", 8);
  for (const KIT_FontRequest& r : {tooLong, huge, hugeEm, nul})
    EXPECT_EQ(KIT_CachedFont::Create(r), nullptr);

  KIT_FontRequest longest = ReadOut();
  longest.face = std::string(31, 'V');
  EXPECT_NE(KIT_CachedFont::Create(longest), nullptr)
      << "31 bytes fit, and an unknown face is substituted";
}

TEST(FontRequest, QualityOneDrawsWithoutAntialiasing) {
  KIT_FontRequest r = ReadOut();
  r.quality = 1;
  auto font = KIT_CachedFont::Create(r);
  ASSERT_NE(font, nullptr);
  KIT_MemBitmap canvas(100, 30);
  canvas.Fill(0xFFFFFFFF);
  font->SetTextColor(0xFF000000);
  font->Draw(&canvas, "Feedback 42", -1, KIT_Rect{2, 2, 98, 28}, 0);
  int ink = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 100; ++x) {
      const uint32_t p = canvas.PixelAt(x, y);
      // Antialiased edges would leave greys between the two colours, so a single one fails the
      // test.
      ASSERT_TRUE(p == 0xFFFFFFFFu || p == 0xFF000000u) << x << "," << y;
      ink += p == 0xFF000000u;
    }
  }
  // A blank canvas would satisfy the two-colour check too, so some ink is required.
  EXPECT_GT(ink, 30);
}

}  // namespace

/*
 * These tests feed PNG bytes to the loader and compare the decoded pixels with values worked out
 * by hand. One group builds its input in memory: Image fills a PngImage, EncodePng turns it into
 * file bytes and KIT_DecodePng reads them back. The other group goes through resource numbers in
 * KitTestResources, where the broken files are kept. A refusal is a null bitmap, so tests assert
 * non-null before they look at pixels.
 */
#include "platform/kit/KIT_PngLoader.h"

#include "tests/platform/kit/PngWriter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

KIT_Module KitTestResources();

namespace {

// One row of the conversion table; expected must hold width times height entries, since whole
// vectors are compared.
struct FormatCase {
  const char* name;
  PngImage image;
  std::vector<uint32_t> expected;  // 0xAARRGGBB, row by row
};

PngImage Image(int width, int height, int depth, int type, std::vector<uint8_t> samples) {
  PngImage image;
  image.width = width;
  image.height = height;
  image.bitDepth = depth;
  image.colorType = type;
  image.samples = std::move(samples);
  return image;
}

std::vector<FormatCase> FormatCases() {
  std::vector<FormatCase> cases;
  cases.push_back({"RGB is opaque",
                   Image(2, 1, 8, PNG_COLOR_TYPE_RGB, {255, 0, 0, 0, 128, 255}),
                   {0xFFFF0000, 0xFF0080FF}});
  cases.push_back({"RGBA keeps straight alpha, even at 0",
                   Image(2, 1, 8, PNG_COLOR_TYPE_RGBA, {1, 2, 3, 4, 250, 251, 252, 0}),
                   {0x04010203, 0x00FAFBFC}});
  cases.push_back(
      {"grey 8", Image(2, 1, 8, PNG_COLOR_TYPE_GRAY, {0, 200}), {0xFF000000, 0xFFC8C8C8}});
  // One byte holds the whole row, leftmost pixel in the top bit: 0xA0 is 1010 0000, so the four
  // pixels are white, black, white, black.
  cases.push_back({"grey 1-bit",
                   Image(4, 1, 1, PNG_COLOR_TYPE_GRAY, {0xA0}),
                   {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000}});
  // Grey 100 is 0x64 and is copied to R, G and B; alpha 50 is 0x32, giving 0x32646464.
  cases.push_back(
      {"grey + alpha", Image(1, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {100, 50}), {0x32646464}});
  {
    // Two indices share a byte, high half first: 0x01 0x20 reads as 0, 1, 2 and one padding half.
    // The tRNS list covers index 0 only, with 128 (0x80), so the later entries stay opaque.
    FormatCase c{"palette 4-bit with tRNS",
                 Image(3, 1, 4, PNG_COLOR_TYPE_PALETTE, {0x01, 0x20}),
                 {0x800A141E, 0xFF28323C, 0xFF464B50}};
    c.image.palette = {10, 20, 30, 40, 50, 60, 70, 75, 80};
    c.image.paletteAlpha = {128};
    cases.push_back(c);
  }
  {
    FormatCase c{"palette 8-bit is opaque",
                 Image(2, 1, 8, PNG_COLOR_TYPE_PALETTE, {1, 0}),
                 {0xFF040506, 0xFF010203}};
    c.image.palette = {1, 2, 3, 4, 5, 6};
    cases.push_back(c);
  }
  {
    // A sample equal to the transparent grey gets alpha 0 but keeps its colour: 200 becomes
    // 0x00C8C8C8, not plain zero.
    FormatCase c{"grey with tRNS colour",
                 Image(2, 1, 8, PNG_COLOR_TYPE_GRAY, {200, 0}),
                 {0x00C8C8C8, 0xFF000000}};
    c.image.transparentColor = {200};
    cases.push_back(c);
  }
  // Both bytes of each 16-bit sample are equal, so rounding and dropping the low byte agree:
  // 0x8080 gives 0x80 either way.
  cases.push_back({"RGB 16-bit scaled to 8",
                   Image(1, 1, 16, PNG_COLOR_TYPE_RGB, {0xFF, 0xFF, 0x80, 0x80, 0x40, 0x40}),
                   {0xFFFF8040}});
  cases.push_back({"RGBA 16-bit",
                   Image(1, 1, 16, PNG_COLOR_TYPE_RGBA, {0, 0, 0x10, 0x10, 0xFF, 0xFF, 0x80, 0x80}),
                   {0x800010FF}});
  cases.push_back({"grey + alpha 16-bit",
                   Image(1, 1, 16, PNG_COLOR_TYPE_GRAY_ALPHA, {0x20, 0x20, 0xFF, 0xFF}),
                   {0xFF202020}});
  return cases;
}

// The width is widened before the multiplication so the pixel count is computed in size_t rather
// than int.
std::vector<uint32_t> PixelsOf(const KIT_IBitmap& b) {
  return std::vector<uint32_t>(b.Pixels(),
                               b.Pixels() + static_cast<size_t>(b.Width()) * b.Height());
}

TEST(PngLoader, ConvertsEveryColourTypeTo32BitArgb) {
  for (const FormatCase& c : FormatCases()) {
    const std::vector<uint8_t> file = EncodePng(c.image);
    auto bitmap = KIT_DecodePng(file.data(), file.size());
    ASSERT_NE(bitmap, nullptr) << c.name;
    EXPECT_EQ(bitmap->Width(), c.image.width) << c.name;
    EXPECT_EQ(bitmap->Height(), c.image.height) << c.name;
    EXPECT_EQ(PixelsOf(*bitmap), c.expected) << c.name;
  }
}

// At 7 by 5 pixels all seven Adam7 passes carry data, so a misplaced pass changes the result.
TEST(PngLoader, InterlacedDecodesLikePlain) {
  PngImage image = Image(7, 5, 8, PNG_COLOR_TYPE_RGBA, {});
  for (int i = 0; i < 7 * 5 * 4; ++i)
    image.samples.push_back(static_cast<uint8_t>(i * 37 + 11));
  const std::vector<uint8_t> plain = EncodePng(image);
  image.interlaced = true;
  const std::vector<uint8_t> interlaced = EncodePng(image);
  auto a = KIT_DecodePng(plain.data(), plain.size());
  auto b = KIT_DecodePng(interlaced.data(), interlaced.size());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(PixelsOf(*a), PixelsOf(*b));
  // Pixel 1 starts at sample byte 4: 4 * 37 + 11 = 159 (0x9F), then 0xC4, 0xE9 and 270, which
  // wraps to 0x0E as alpha.
  EXPECT_EQ(a->PixelAt(1, 0), 0x0E9FC4E9u) << "bytes R, G, B, A become 0xAARRGGBB";
}

TEST(PngLoader, ResourcesAreFoundByTypeAndNumber) {
  auto good = KIT_LoadPngResource(KitTestResources(), 201);
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(PixelsOf(*good),
            (std::vector<uint32_t>{0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFFFFFFFF}));

  KIT_ResourceData data;
  // Resource 202 is found although it cannot be decoded: the lookup does not judge the content.
  EXPECT_TRUE(KIT_FindResource(KitTestResources(), "PNG", 202, &data));
  EXPECT_EQ(data.size, 7u);
  EXPECT_FALSE(KIT_FindResource(KitTestResources(), "BMP", 201, &data))
      << "the type is part of the key";
  // The same data object was filled by the lookup above, so null here shows that a failed lookup
  // clears it.
  EXPECT_EQ(data.data, nullptr);
  EXPECT_FALSE(KIT_FindResource(nullptr, "PNG", 201, &data));
  EXPECT_FALSE(KIT_FindResource(KitTestResources(), nullptr, 201, &data));
}

TEST(PngLoader, RefusesBrokenResources) {
  const struct {
    int number;
    const char* name;
  } cases[] = {
      {299, "missing number"},
      {-1, "negative number"},
      {202, "7 bytes, shorter than the signature"},
      {203, "signature only"},
      {204, "wrong signature"},
      {205, "truncated in IDAT"},
      {206, "no IEND"},
      {207, "IDAT CRC error"},
      {208, "corrupt deflate stream"},
      {209, "too little image data"},
      {210, "wider than the limit"},
      {211, "more pixels than the limit"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KIT_LoadPngResource(KitTestResources(), c.number), nullptr) << c.name;
}

TEST(PngLoader, RefusesBadBuffers) {
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_EQ(KIT_DecodePng(nullptr, 100), nullptr);
  EXPECT_EQ(KIT_DecodePng(signature, 0), nullptr);
  EXPECT_EQ(KIT_DecodePng(signature, 7), nullptr);
  EXPECT_EQ(KIT_DecodePng(signature, 8), nullptr);

  // Every cut of a good file fails cleanly; only the whole file decodes.
  const std::vector<uint8_t> file =
      EncodePng(Image(3, 2, 8, PNG_COLOR_TYPE_RGB, std::vector<uint8_t>(18, 7)));
  // The loop stops one byte short of the full size, so even a file lacking just its last CRC byte
  // must be refused.
  for (size_t n = 0; n < file.size(); ++n)
    EXPECT_EQ(KIT_DecodePng(file.data(), n), nullptr) << n << " bytes";
  EXPECT_NE(KIT_DecodePng(file.data(), file.size()), nullptr);
}

}  // namespace

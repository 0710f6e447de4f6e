// The effect's editor at other scales: at 1 the picture of today, at 1.5, 2 and 3 the artwork's
// own pictures painted at that scale (never the picture of scale 1 enlarged), any other scale
// painted when it is set, and the window beyond the editor filled with its own colour.
#include "effect/Velmora.h"
#include "effect/VelmoraEditor.h"
#include "effect/VelmoraPictures.h"
#include "graphics/IGraphicsHeadless.h"
#include "platform/kit/KIT_Blit.h"
#include "platform/kit/KIT_MemBitmap.h"
#include "platform/kit/KIT_PngLoader.h"
#include "resources/VelmoraResources.h"
#ifdef VELMORA_ART_PAINTERS
#include "resources/art/ArtPictures.h"
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<KIT_IBitmap> ReadPng(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
  return KIT_DecodePng(bytes.data(), bytes.size());
}

// Picture 101-103 at a scale as the artwork draws it: the resource painted ahead, or painted now.
std::unique_ptr<KIT_IBitmap> ArtworkPicture(int number, int percent) {
  const int painted = VelmoraPictures::Instance().PaintedResource(number, percent);
  if (percent == 100 || painted >= 0)
    return KIT_LoadPngResource(VelmoraResourceModule(), percent == 100 ? number : painted);
  IScaledPictures::Pixels pixels;
  if (!VelmoraPictures::Instance().Paint(number, percent, pixels))
    return nullptr;
  auto bitmap = std::make_unique<KIT_MemBitmap>(pixels.width, pixels.height);
  std::copy(pixels.argb.begin(), pixels.argb.end(), bitmap->Pixels());
  return bitmap;
}

class ScaledVelmoraEditor : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_NE(editor, nullptr); }

  const KIT_IBitmap& PaintAt(int percent) {
    editor->SetScalePercent(percent);
    EXPECT_EQ(editor->GetScalePercent(), percent);
    EXPECT_TRUE(editor->PaintAll());
    return *editor->GetScreen();
  }

  Velmora effect;
  IGraphicsHeadless* editor = HeadlessVelmoraEditor(effect);
};

TEST_F(ScaledVelmoraEditor, AtScaleOneTheEditorIsTodaysPicture) {
  const auto today = ReadPng(VELMORA_SOURCE_DIR "/docs/editor-defaults.png");
  ASSERT_NE(today, nullptr);
  for (int percent : {100, 300, 100}) {
    const KIT_IBitmap& screen = PaintAt(percent);
    if (percent != 100)
      continue;
    ASSERT_EQ(screen.Width(), 300);
    ASSERT_EQ(screen.Height(), 100);
    // The picture was painted on Linux; Windows sets the read-out's text with GDI, so there
    // only the rest must agree.
#ifdef _WIN32
    const IRectangle text(1, 68, 92, 92);
#else
    const IRectangle text;
#endif
    int different = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 300; ++x)
        different += !text.Contains(x, y) && screen.PixelAt(x, y) != today->PixelAt(x, y);
    EXPECT_EQ(different, 0) << "also after another scale and back";
  }
}

// The defaults show frames 2, 43, 33 and 22 (Delay, Blend, Feedforward, Feedback).
TEST_F(ScaledVelmoraEditor, EachScaleIsTheArtworksOwnDrawingAtIt) {
  struct Knob {
    int left, picture, frame;
  } knobs[] = {{25, 102, 2}, {94, 102, 43}, {163, 103, 33}, {232, 103, 22}};
  std::vector<int> scales = {150, 200, 300};
#ifdef VELMORA_ART_PAINTERS
  scales.push_back(250);  // painted when set
#endif
  for (int percent : scales) {
    const IScale scale(percent);
    const auto background = ArtworkPicture(101, percent);
    ASSERT_NE(background, nullptr) << percent;
    // What the pictures make: the background, each knob's frame over it by its alpha.
    KIT_MemBitmap expected(background->Width(), background->Height());
    KIT_Blit(&expected, background.get(), 0, 0,
             KIT_Rect{0, 0, background->Width(), background->Height()}, 1.0f, KIT_BlitCopy);
    for (const Knob& knob : knobs) {
      const auto strip = ArtworkPicture(knob.picture, percent);
      ASSERT_NE(strip, nullptr);
      const int side = strip->Width();
      ASSERT_EQ(strip->Height(), side * 43);
      const IRectangle place = scale.DevicePlace(IRectangle(knob.left, 26, knob.left + 43, 69));
      EXPECT_EQ(place.Width(), side) << percent;
      KIT_Blit(&expected, strip.get(), place.left, place.top,
               KIT_Rect{0, side * (knob.frame - 1), side, side * knob.frame}, 1.0f,
               KIT_BlitCopy | KIT_BlitSourceAlpha);
    }
    const KIT_IBitmap& screen = PaintAt(percent);
    ASSERT_EQ(screen.Width(), scale.Device(300)) << percent;
    ASSERT_EQ(screen.Height(), scale.Device(100)) << percent;
    // Everywhere but the read-out's text, pixel for pixel.
    const IRectangle text = scale.DeviceCover(IRectangle(1, 70, 92, 90));
    int different = 0, inText = 0;
    for (int y = 0; y < screen.Height(); ++y) {
      for (int x = 0; x < screen.Width(); ++x) {
        const bool differs = screen.PixelAt(x, y) != expected.PixelAt(x, y);
        if (text.Contains(x, y))
          inText += differs;
        else
          different += differs;
      }
    }
    EXPECT_EQ(different, 0) << percent;
    EXPECT_GT(inText, scale.Device(1) * scale.Device(1) * 40) << percent << ": the read-out";
  }
}

// A pixel on an edge of the picture at scale 1: one of its right or lower neighbours differs
// clearly.
bool OnEdge(const KIT_IBitmap& picture, int x, int y) {
  auto apart = [](uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
      if (d > 40 || d < -40)
        return true;
    }
    return false;
  };
  return apart(picture.PixelAt(x, y), picture.PixelAt(x + 1, y)) ||
         apart(picture.PixelAt(x, y), picture.PixelAt(x, y + 1));
}

TEST_F(ScaledVelmoraEditor, TwiceTheSizeIsNoEnlargedPicture) {
  KIT_MemBitmap one(300, 100);
  {
    const KIT_IBitmap& screen = PaintAt(100);
    std::copy(screen.Pixels(), screen.Pixels() + 300 * 100, one.Pixels());
  }
  const KIT_IBitmap& two = PaintAt(200);
  // Along every edge (the title, each knob, each label, the display and its read-out) the 2 x 2
  // pixels of an edge pixel are drawn anew, not four copies of it.
  struct Part {
    const char* name;
    IRectangle area;
  } parts[] = {
      {"title", IRectangle(8, 2, 90, 20)},
      {"Delay knob", IRectangle(25, 26, 68, 69)},
      {"Blend knob", IRectangle(94, 26, 137, 69)},
      {"Feedforward knob", IRectangle(163, 26, 206, 69)},
      {"Feedback knob", IRectangle(232, 26, 275, 69)},
      {"read-out", IRectangle(30, 72, 64, 82)},
      {"display", IRectangle(10, 66, 84, 70)},
      {"Delay label", IRectangle(25, 84, 68, 95)},
      {"Blend label", IRectangle(94, 84, 137, 95)},
      {"Feedforward label", IRectangle(160, 84, 210, 95)},
      {"Feedback label", IRectangle(228, 84, 280, 95)},
  };
  for (const Part& part : parts) {
    int edges = 0, drawnAnew = 0;
    for (int y = part.area.top; y < part.area.bottom; ++y) {
      for (int x = part.area.left; x < part.area.right; ++x) {
        if (!OnEdge(one, x, y))
          continue;
        ++edges;
        const uint32_t p = one.PixelAt(x, y);
        drawnAnew += two.PixelAt(2 * x, 2 * y) != p || two.PixelAt(2 * x + 1, 2 * y) != p ||
                     two.PixelAt(2 * x, 2 * y + 1) != p || two.PixelAt(2 * x + 1, 2 * y + 1) != p;
      }
    }
    ASSERT_GT(edges, 5) << part.name;
    EXPECT_GT(drawnAnew * 10, edges * 9) << part.name << ": " << drawnAnew << " of " << edges;
  }
}

// Pictures painted ahead only, as where the painters cannot be built.
class AheadOnly : public IScaledPictures {
public:
  int PaintedResource(int number, int percent) const override {
    return VelmoraPictures::Instance().PaintedResource(number, percent);
  }
  std::vector<int> PaintedScales() const override {
    return VelmoraPictures::Instance().PaintedScales();
  }
  bool Paint(int, int, Pixels&) const override { return false; }
};

TEST_F(ScaledVelmoraEditor, FillsTheWindowAndKeepsToPicturesItHas) {
  AheadOnly ahead;
  editor->SetScaledPictures(&ahead);
  editor->SetScalePercent(250);
  EXPECT_EQ(editor->GetScalePercent(), 200) << "the largest scale below with pictures";
  editor->FitToSize(1000, 310);
  EXPECT_EQ(editor->GetScalePercent(), 300);
  EXPECT_EQ(editor->GetSurfaceWidth(), 1000);
  EXPECT_EQ(editor->GetSurfaceHeight(), 310);
  ASSERT_TRUE(editor->PaintAll());
  const KIT_IBitmap& screen = *editor->GetScreen();
  // Beside and under the editor, the panel's own shade; nothing black.
  int filled = 0, black = 0;
  for (int y = 0; y < 310; ++y) {
    for (int x = 0; x < 1000; ++x) {
      if (x < 900 && y < 300)
        continue;
      filled += screen.PixelAt(x, y) == 0xFF1B1E22u;
      black += (screen.PixelAt(x, y) & 0xFFFFFFu) == 0;
    }
  }
  EXPECT_EQ(filled, 1000 * 310 - 900 * 300);
  EXPECT_EQ(black, 0);
}

}  // namespace

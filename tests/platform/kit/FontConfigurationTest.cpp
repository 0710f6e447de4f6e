// Fonts under font configurations of the test's own making: none at all, and
// one plain regular file. The kit loads the configuration afresh for each
// font it makes, so each test sets FONTCONFIG_FILE before making its fonts.
#include "platform/kit/KIT_CachedFont.h"
#include "platform/kit/KIT_MemBitmap.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The body is placed inside the root element, so an empty body is a valid configuration that lists
// no font folders. Fatal assertions need a void function and leave only this helper, not the
// calling test.
void UseConfiguration(const std::string& name, const std::string& body) {
  const std::string file = ::testing::TempDir() + name;
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fprintf(f, "<?xml version=\"1.0\"?>\n<fontconfig>%s</fontconfig>\n", body.c_str());
  std::fclose(f);
  // The final 1 overwrites a value that an earlier test has set in the same process.
  ASSERT_EQ(setenv("FONTCONFIG_FILE", file.c_str(), 1), 0);
}

KIT_FontRequest Request(bool bold, bool italic) {
  KIT_FontRequest r;
  r.face = "Verdana";
  r.height = 24;
  r.bold = bold;
  r.italic = italic;
  return r;
}

struct Ink {
  int count = 0;
  double topX = 0, bottomX = 0;  // mean x of the ink in the upper and lower third
};

Ink Draw(const KIT_FontRequest& request) {
  Ink ink;
  // Without a font the returned ink has a count of 0, which the caller's minimum count turns into
  // a failure.
  auto font = KIT_CachedFont::Create(request);
  if (!font)
    return ink;
  KIT_MemBitmap canvas(120, 40);
  canvas.Fill(0xFFFFFFFF);
  font->SetTextColor(0xFF000000);
  font->Draw(&canvas, "IIII", -1, KIT_Rect{10, 4, 110, 36}, 0);
  int top = 0, bottom = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) {
      // Black text on white gives grey pixels, so the blue channel alone tells how dark one is.
      if ((canvas.PixelAt(x, y) & 0xFF) > 128)
        continue;
      ++ink.count;
      if (y < 12)
        ink.topX += x, ++top;
      if (y > 20)
        ink.bottomX += x, ++bottom;
    }
  }
  if (top)
    ink.topX /= top;
  if (bottom)
    ink.bottomX /= bottom;
  return ink;
}

TEST(FontConfiguration, NoFontAtAllMakesNoFont) {
  UseConfiguration("kit-no-fonts.conf", "");
  EXPECT_EQ(KIT_CachedFont::Create(Request(false, false)), nullptr);
  KIT_FontRequest dejavu = Request(true, false);
  dejavu.face = "DejaVu Sans";
  EXPECT_EQ(KIT_CachedFont::Create(dejavu), nullptr);
}

TEST(FontConfiguration, MissingBoldAndItalicAreMadeFromTheRegularFile) {
  const std::string folder = ::testing::TempDir() + "kit-one-font";
  mkdir(folder.c_str(), 0755);
  const std::string link = folder + "/DejaVuSans.ttf";
  // A link left by an earlier run would make symlink() fail. The folder may likewise exist
  // already, so the result of mkdir() is not checked.
  unlink(link.c_str());
  ASSERT_EQ(symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", link.c_str()), 0);
  UseConfiguration("kit-one-font.conf",
                   "<dir>" + folder + "</dir><cachedir>" + folder + "/cache</cachedir>");

  const Ink regular = Draw(Request(false, false));
  const Ink bold = Draw(Request(true, false));
  const Ink italic = Draw(Request(false, true));
  // The ratio and slant checks below mean nothing without a reasonable amount of regular ink.
  ASSERT_GT(regular.count, 50);
  EXPECT_GT(bold.count, regular.count * 1.2) << "emboldened stems";
  EXPECT_NEAR(regular.topX - regular.bottomX, 0.0, 0.5) << "upright";
  EXPECT_GT(italic.topX - italic.bottomX, 1.5) << "slanted to the right";
}

}  // namespace

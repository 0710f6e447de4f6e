// A machine whose font configuration knows no font at all: every request
// fails, as the graphics host expects when no font can be made.
#include "platform/kit/KIT_CachedFont.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

TEST(FontWithoutFonts, CreateAnswersNull) {
  const std::string file = ::testing::TempDir() + "kit-no-fonts.conf";
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
  std::fclose(f);
  ASSERT_EQ(setenv("FONTCONFIG_FILE", file.c_str(), 1), 0);

  KIT_FontRequest request;
  request.face = "Verdana";
  request.height = 10;
  EXPECT_EQ(KIT_CachedFont::Create(request), nullptr);
  request.face = "DejaVu Sans";
  EXPECT_EQ(KIT_CachedFont::Create(request), nullptr);
}

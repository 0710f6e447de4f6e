// A machine whose font configuration knows no font at all: every request
// fails, as the graphics host expects when no font can be made.
#include "platform/kit/KIT_CachedFont.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

TEST(FontWithoutFonts, CreateAnswersNull) {
  FcConfig* empty = FcConfigCreate();
  ASSERT_NE(empty, nullptr);
  ASSERT_TRUE(FcConfigSetCurrent(empty));
  FcConfigDestroy(empty);  // the current configuration keeps its own reference

  KIT_FontRequest request;
  request.face = "Verdana";
  request.height = 10;
  EXPECT_EQ(KIT_CachedFont::Create(request), nullptr);
  request.face = "DejaVu Sans";
  EXPECT_EQ(KIT_CachedFont::Create(request), nullptr);
}

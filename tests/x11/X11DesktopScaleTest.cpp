// The desktop's scale where the host gives none (no display needed).
#include "graphics/x11/X11DesktopScale.h"

#include <gtest/gtest.h>

namespace {

TEST(X11DesktopScale, FromGdkScaleElseXftDpi) {
  struct Case {
    const char* gdkScale;
    const char* resources;
    int percent;
  } cases[] = {
      {nullptr, nullptr, 100},
      {"2", "Xft.dpi:\t96\n", 200},                     // GDK_SCALE first
      {"9", nullptr, 400},                              // limited
      {"1.5", "Xft.dpi:\t144\n", 150},                  // not a whole number: the resource
      {"", "Xft.antialias:\t1\nXft.dpi:\t192\n", 200},  // any line
      {nullptr, "Xft.dpi:\t120\nXft.hinting:\t1\n", 125},
      {nullptr, "Xft.dpi:\t72\n", 100},                    // never below 1
      {nullptr, "Xft.dpix:\t192\nXft.dpi:\tlots\n", 100},  // neither a match nor a number
      {"0", "", 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DesktopScaleFrom(c.gdkScale, c.resources), c.percent)
        << (c.gdkScale ? c.gdkScale : "(unset)") << " / " << (c.resources ? c.resources : "");
}

}  // namespace

#pragma once

#include <string>

// The scale of the Linux desktop, in hundredths (100 = 1), for hosts that give none: GDK_SCALE
// where it is set to a whole number, else the X resource Xft.dpi over 96, else 100. Limited to
// 100..400.
int X11DesktopScalePercent();

// The parts, for tests: GDK_SCALE's text (null when unset) and the X server's resource string
// (RESOURCE_MANAGER on the root window; null when there is none).
int DesktopScaleFrom(const char* gdkScale, const char* resources);

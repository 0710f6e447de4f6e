/*
 * Works out the desktop scale in percent from two text sources. A usable GDK_SCALE text wins;
 * otherwise the Xft.dpi line of the server's resource string decides, and with neither the answer
 * is 100. The resource string is fetched over a short-lived connection of its own, even when
 * GDK_SCALE then settles the result.
 */
#include "graphics/x11/X11DesktopScale.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kSmallest = 100;
constexpr int kLargest = 400;

// The value of resource `name` ("Xft.dpi") in a resource string of "name:\tvalue" lines.
bool ResourceValue(const char* resources, const char* name, double& value) {
  const size_t length = std::strlen(name);
  for (const char* line = resources; line && *line;) {
    const char* end = std::strchr(line, '\n');
    // The colon must follow at once, so a longer name that merely starts the same is passed over.
    if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
      char* stop = nullptr;
      value = std::strtod(line + length + 1, &stop);
      return stop != line + length + 1;
    }
    line = end ? end + 1 : nullptr;
  }
  return false;
}

// The RESOURCE_MANAGER string of the default display's first screen, or empty.
std::string ServerResources() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  std::string text;
  if (!xcb_connection_has_error(c)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER,
                                                XCB_ATOM_STRING, 0, 1u << 16),
                               nullptr);
    if (reply) {
      text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                  static_cast<size_t>(xcb_get_property_value_length(reply)));
      std::free(reply);
    }
  }
  xcb_disconnect(c);
  return text;
}

}  // namespace

int DesktopScaleFrom(const char* gdkScale, const char* resources) {
  if (gdkScale && *gdkScale) {
    char* stop = nullptr;
    const long whole = std::strtol(gdkScale, &stop, 10);
    // Text left over rejects the value: "2" gives 200, while "1.5" stops at the point and falls
    // through to the dpi.
    if (*stop == '\0' && whole >= 1)
      return static_cast<int>(std::min<long>(whole * 100, kLargest));
  }
  double dpi = 0.0;
  // 144 dpi gives 150. The upper bound keeps the conversion to int in range.
  if (resources && ResourceValue(resources, "Xft.dpi", dpi) && dpi > 0.0 && dpi < 1e6)
    return std::clamp(static_cast<int>(dpi * 100.0 / 96.0 + 0.5), kSmallest, kLargest);
  return kSmallest;
}

int X11DesktopScalePercent() {
  return DesktopScaleFrom(std::getenv("GDK_SCALE"), ServerResources().c_str());
}

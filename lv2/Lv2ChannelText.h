#pragma once

#include <cstdlib>
#include <cstring>

// Whether a plug-in base's channel text ("1-1 2-2", IEffectBase) holds the configuration of
// `channels` inputs and as many outputs: each such configuration is an LV2 plug-in of its own,
// since LV2 ports are fixed per plug-in.
inline bool AcceptsChannels(const char* channelText, int channels) {
  for (const char* p = channelText; p && *p;) {
    char* end = nullptr;
    const long in = std::strtol(p, &end, 10);
    if (end != p && *end == '-') {
      const char* q = end + 1;
      const long out = std::strtol(q, &end, 10);
      if (end != q && in == channels && out == channels)
        return true;
    }
    p = std::strchr(p, ' ');
    if (p)
      ++p;
  }
  return false;
}

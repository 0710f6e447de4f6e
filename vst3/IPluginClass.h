#pragma once

#include <cstdint>

class IEffectVST3;

// What a module says about the one plug-in class it offers, and how it makes an instance.
// The factory's records and the class ID are built from it.
struct IPluginClass {
  const char* effectName;  // class name
  const char* vendorName;  // factory vendor (the class names no vendor of its own)
  const char* vendorUrl;
  const char* vendorEmail;
  int32_t vendorId;           // four-character codes, first character most significant;
  int32_t uniqueId;           //   the last two words of the class ID
  int32_t versionCode;        // 0xMMMMmmbb, shown as "M.m.b"
  const char* subCategories;  // e.g. "Fx|Delay"
  IEffectVST3* (*create)();   // a new instance with one reference, or null
};

// The factory's descriptive records. Text fields are fixed-size and zero-filled behind the text.
#pragma once

#include <cstddef>

#include "platform/vst3sdk/VstTypes.h"

namespace vst {

// Describes the factory as a whole; hosts read it as raw memory, so the asserts below pin its
// layout.
struct PFactoryInfo {
  enum FactoryFlags : int32 {
    kNoFlags = 0,
    kClassesDiscardable = 1 << 0,
    kLicenseCheck = 1 << 1,
    // Value 8, as bit 2 is not used by this enum.
    kComponentNonDiscardable = 1 << 3,
    kUnicode = 1 << 4,
  };
  char8 vendor[64];
  char8 url[256];
  char8 email[128];
  int32 flags;
};

// Largest int32, used as the cardinality of a class that may be instantiated any number of times.
constexpr int32 kManyInstances = 0x7FFFFFFF;

// Basic class record. `cid` holds 16 raw bytes that may include zeros, so compare it with memcmp,
// never as a string.
struct PClassInfo {
  char8 cid[16];
  int32 cardinality;
  char8 category[32];
  char8 name[64];
};

// Starts with the same fields as PClassInfo, so its first 116 bytes have an identical layout.
struct PClassInfo2 {
  char8 cid[16];
  int32 cardinality;
  char8 category[32];
  char8 name[64];
  uint32 classFlags;
  char8 subCategories[128];
  char8 vendor[64];
  char8 version[64];
  char8 sdkVersion[64];
};

// Only name, vendor and the two versions are UTF-16; category and subCategories stay 8-bit.
struct PClassInfoW {
  char8 cid[16];
  int32 cardinality;
  char8 category[32];
  char16 name[64];
  uint32 classFlags;
  char8 subCategories[128];
  char16 vendor[64];
  char16 version[64];
  char16 sdkVersion[64];
};

// Class flags of an audio class.
enum ComponentFlags : uint32 {
  kDistributable = 1 << 0,  // never for a single-component plug-in
  kSimpleModeSupported = 1 << 1,
};

// Category texts that hosts match exactly; with the terminator both fit the 32-byte category
// field.
constexpr const char8* kVstAudioEffectClass = "Audio Module Class";
constexpr const char8* kVstComponentControllerClass = "Component Controller Class";

static_assert(sizeof(PFactoryInfo) == 452 && alignof(PFactoryInfo) == 4, "PFactoryInfo layout");
static_assert(offsetof(PFactoryInfo, url) == 64 && offsetof(PFactoryInfo, email) == 320 &&
                  offsetof(PFactoryInfo, flags) == 448,
              "PFactoryInfo offsets");
static_assert(sizeof(PClassInfo) == 116 && alignof(PClassInfo) == 4, "PClassInfo layout");
static_assert(offsetof(PClassInfo, cardinality) == 16 && offsetof(PClassInfo, category) == 20 &&
                  offsetof(PClassInfo, name) == 52,
              "PClassInfo offsets");
static_assert(sizeof(PClassInfo2) == 440 && alignof(PClassInfo2) == 4, "PClassInfo2 layout");
static_assert(offsetof(PClassInfo2, classFlags) == 116 &&
                  offsetof(PClassInfo2, subCategories) == 120 &&
                  offsetof(PClassInfo2, vendor) == 248 && offsetof(PClassInfo2, version) == 312 &&
                  offsetof(PClassInfo2, sdkVersion) == 376,
              "PClassInfo2 offsets");
// The wide name takes 128 bytes instead of 64, which moves classFlags from 116 to 52 + 128 = 180.
// From there on, offsets differ from PClassInfo2 and the records can't be cast to each other.
static_assert(sizeof(PClassInfoW) == 696 && alignof(PClassInfoW) == 4, "PClassInfoW layout");
static_assert(offsetof(PClassInfoW, name) == 52 && offsetof(PClassInfoW, classFlags) == 180 &&
                  offsetof(PClassInfoW, subCategories) == 184 &&
                  offsetof(PClassInfoW, vendor) == 312 && offsetof(PClassInfoW, version) == 440 &&
                  offsetof(PClassInfoW, sdkVersion) == 568,
              "PClassInfoW offsets");

}  // namespace vst

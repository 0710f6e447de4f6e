// A 16-byte class or interface ID built from its four 32-bit words.
// The byte order is the OS's: COM GUID order on Windows, plain big-endian elsewhere, so
// the text form (the four words in hex) is the same on every OS. Compare as raw bytes only.
#pragma once

#include <cstring>

#include "platform/target/TargetPlatform.h"
#include "platform/vst3sdk/VstTypes.h"

namespace vst {

enum class TuidByteOrder { Guid, BigEndian };

#if VELMORA_PLATFORM_WINDOWS
constexpr TuidByteOrder kNativeTuidByteOrder = TuidByteOrder::Guid;
#else
constexpr TuidByteOrder kNativeTuidByteOrder = TuidByteOrder::BigEndian;
#endif

class FUID {
public:
  constexpr FUID() : bytes_{} {}
  constexpr FUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4,
                 TuidByteOrder order = kNativeTuidByteOrder)
      : bytes_{} {
    if (order == TuidByteOrder::Guid) {
      putLittle(0, l1, 4);
      putLittle(4, l2 >> 16, 2);
      putLittle(6, l2 & 0xFFFFu, 2);
    } else {
      putBig(0, l1);
      putBig(4, l2);
    }
    putBig(8, l3);
    putBig(12, l4);
  }

  // Copies 16 raw bytes (a null pointer gives the all-zero ID).
  static FUID fromTUID(const char8* tuid);
  // Reads 32 hex digits (either case) as l1 l2 l3 l4; false leaves `out` unchanged.
  static bool fromString(const char8* text, FUID& out);
  // Raw 16-byte comparison; null never equals anything.
  static bool equal(const char8* a, const char8* b) {
    return a != nullptr && b != nullptr && std::memcmp(a, b, 16) == 0;
  }

  constexpr const char8* data() const { return bytes_; }
  constexpr operator const char8*() const { return bytes_; }
  void toTUID(TUID out) const { std::memcpy(out, bytes_, 16); }
  uint32 word(int index) const;  // l1..l4 for index 0..3, independent of the byte order
  bool isValid() const;          // any byte non-zero
  // 32 upper-case hex digits of l1 l2 l3 l4 and a terminating 0 (33 bytes).
  void toString(char8 out[33]) const;

  bool operator==(const FUID& other) const { return equal(bytes_, other.bytes_); }
  bool operator!=(const FUID& other) const { return !(*this == other); }
  bool operator<(const FUID& other) const { return std::memcmp(bytes_, other.bytes_, 16) < 0; }

private:
  constexpr void putBig(int at, uint32 v) {
    for (int i = 0; i < 4; ++i)
      bytes_[at + i] = static_cast<char8>((v >> (24 - 8 * i)) & 0xFFu);
  }
  constexpr void putLittle(int at, uint32 v, int count) {
    for (int i = 0; i < count; ++i)
      bytes_[at + i] = static_cast<char8>((v >> (8 * i)) & 0xFFu);
  }

  char8 bytes_[16];
};

static_assert(sizeof(FUID) == 16, "FUID is exactly its 16 bytes");

}  // namespace vst

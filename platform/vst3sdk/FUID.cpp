/*
 * Converts IDs between raw bytes, four 32-bit words and hex text. fromString collects the words
 * and lets the constructor lay out the bytes; toString gets them back through word, which undoes
 * the native byte order.
 */
#include "platform/vst3sdk/FUID.h"

namespace vst {

namespace {

uint32 readBig(const unsigned char* p, int count) {
  uint32 v = 0;
  for (int i = 0; i < count; ++i)
    v = (v << 8) | p[i];
  return v;
}

uint32 readLittle(const unsigned char* p, int count) {
  uint32 v = 0;
  for (int i = count - 1; i >= 0; --i)
    v = (v << 8) | p[i];
  return v;
}

int hexValue(char8 c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

}  // namespace

FUID FUID::fromTUID(const char8* tuid) {
  FUID id;
  if (tuid != nullptr)
    std::memcpy(id.bytes_, tuid, 16);
  return id;
}

bool FUID::fromString(const char8* text, FUID& out) {
  if (text == nullptr)
    return false;
  uint32 words[4] = {0, 0, 0, 0};
  for (int i = 0; i < 32; ++i) {
    const int v = hexValue(text[i]);  // stops at the terminator: 0 is not a hex digit
    if (v < 0)
      return false;
    // Each group of eight digits fills one word, highest digit first: "1E" gives 0x1, then 0x1E.
    words[i / 8] = (words[i / 8] << 4) | static_cast<uint32>(v);
  }
  // Longer text is refused, and out is assigned only after this last check.
  if (text[32] != '\0')
    return false;
  out = FUID(words[0], words[1], words[2], words[3]);
  return true;
}

uint32 FUID::word(int index) const {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes_);
  if (index < 0 || index > 3)
    return 0;
  if (index >= 2)
    return readBig(p + 4 * index, 4);
  if (kNativeTuidByteOrder == TuidByteOrder::BigEndian)
    return readBig(p + 4 * index, 4);
  if (index == 0)
    return readLittle(p, 4);
  // In GUID order this word is two little-endian halves: 0xCC7F4533 is stored as 7F CC 33 45,
  // which a single 4-byte read would turn into 0x4533CC7F.
  return (readLittle(p + 4, 2) << 16) | readLittle(p + 6, 2);
}

bool FUID::isValid() const {
  for (char8 b : bytes_)
    if (b != 0)
      return true;
  return false;
}

void FUID::toString(char8 out[33]) const {
  static const char8 digits[] = "0123456789ABCDEF";
  for (int w = 0; w < 4; ++w) {
    const uint32 v = word(w);
    for (int i = 0; i < 8; ++i)
      out[w * 8 + i] = digits[(v >> (28 - 4 * i)) & 0xFu];
  }
  out[32] = '\0';
}

}  // namespace vst

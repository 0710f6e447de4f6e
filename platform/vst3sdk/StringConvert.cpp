/*
 * The fixed-buffer copies share copyTerminated and differ only in how one unit is converted; the
 * functions returning strings have no length limit.
 */
#include "platform/vst3sdk/StringConvert.h"

namespace vst {

namespace {

template <class Dest, class Src, class Convert>
void copyTerminated(Dest* dest, int32 capacity, const Src* src, Convert convert) {
  if (dest == nullptr || capacity <= 0)
    return;
  int32 i = 0;
  // One unit stays free for the terminator: capacity 4 turns "abcde" into "abc".
  if (src != nullptr)
    for (; i < capacity - 1 && src[i] != 0; ++i)
      dest[i] = convert(src[i]);
  dest[i] = 0;
}

}  // namespace

void copyAsciiToUtf16(char16* dest, int32 capacity, const char8* src) {
  // Without the unsigned char step a signed char would extend its sign: 0xE9 would become 0xFFE9,
  // not 0x00E9.
  copyTerminated(dest, capacity, src,
                 [](char8 c) { return static_cast<char16>(static_cast<unsigned char>(c)); });
}

void copyUtf16(char16* dest, int32 capacity, const char16* src) {
  copyTerminated(dest, capacity, src, [](char16 c) { return c; });
}

void copyUtf16ToNarrow(char8* dest, int32 capacity, const char16* src) {
  copyTerminated(dest, capacity, src, [](char16 c) { return static_cast<char8>(c & 0xFF); });
}

int32 utf16Length(const char16* s, int32 max) {
  int32 n = 0;
  // max is tested first, so s[max] is never read.
  if (s != nullptr)
    while (n < max && s[n] != 0)
      ++n;
  return n;
}

std::u16string widenAscii(const char8* src) {
  std::u16string out;
  if (src != nullptr)
    for (; *src != 0; ++src)
      out.push_back(static_cast<char16>(static_cast<unsigned char>(*src)));
  return out;
}

std::string narrowUtf16(const char16* src) {
  std::string out;
  if (src != nullptr)
    for (; *src != 0; ++src)
      out.push_back(static_cast<char8>(*src & 0xFF));
  return out;
}

}  // namespace vst

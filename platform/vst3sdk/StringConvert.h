// Copies between 8-bit text and the interface's UTF-16 buffers. Every copy truncates to the
// capacity (in units, the terminator included) and always terminates; a null source copies as "".
// 8-bit text is widened byte by byte (Latin-1); UTF-16 is narrowed by keeping each low byte.
#pragma once

#include <string>

#include "platform/vst3sdk/VstTypes.h"

namespace vst {

void copyAsciiToUtf16(char16* dest, int32 capacity, const char8* src);
void copyUtf16(char16* dest, int32 capacity, const char16* src);
void copyUtf16ToNarrow(char8* dest, int32 capacity, const char16* src);

inline void copyAsciiToString128(String128 dest, const char8* src) {
  copyAsciiToUtf16(dest, 128, src);
}
inline void copyToString128(String128 dest, const char16* src) {
  copyUtf16(dest, 128, src);
}
inline void copyString128ToNarrow(char8 (&dest)[128], const String128 src) {
  copyUtf16ToNarrow(dest, 128, src);
}

// Units before the terminator, at most `max`.
int32 utf16Length(const char16* s, int32 max = 0x7FFFFFFF);
std::u16string widenAscii(const char8* src);
std::string narrowUtf16(const char16* src);

}  // namespace vst

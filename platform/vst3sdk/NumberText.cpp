/*
 * Converts between doubles and UTF-16 text by way of a small ASCII buffer and the <charconv>
 * functions. Both directions work on the stack and bound their output to that buffer.
 */
#include "platform/vst3sdk/NumberText.h"

#include <charconv>
#include <cmath>

#include "platform/vst3sdk/StringConvert.h"

namespace vst {

void formatFixed(double value, int32 precision, String128 out) {
  if (precision < 0)
    precision = 0;
  if (precision > 17)
    precision = 17;
  char8 buffer[128];
  // One byte is kept back for the terminator. A value such as 1e200 needs 201 digits in fixed form
  // and so takes the scientific path, which at 17 digits fits easily.
  std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer - 1, value,
                                         std::chars_format::fixed, static_cast<int>(precision));
  if (r.ec != std::errc())  // too long for fixed notation: fall back to scientific
    r = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific,
                      static_cast<int>(precision));
  *(r.ec == std::errc() ? r.ptr : buffer) = '\0';
  copyAsciiToString128(out, buffer);
}

bool parseNumber(const char16* text, double& value) {
  if (text == nullptr)
    return false;
  char8 buffer[128];
  int32 n = 0;
  int32 i = 0;
  while (text[i] == u' ' || text[i] == u'\t')
    ++i;
  // from_chars accepts a minus sign but not a plus, so the plus is skipped here.
  if (text[i] == u'+')
    ++i;
  // A non-ASCII unit ends the copy; from_chars then stops at the first character past the number.
  for (; n < 127 && text[i] != 0 && text[i] < 0x80; ++i)
    buffer[n++] = static_cast<char8>(text[i]);
  buffer[n] = '\0';
  double parsed = 0.0;
  const std::from_chars_result r =
      std::from_chars(buffer, buffer + n, parsed, std::chars_format::general);
  // Refuses text without a number, out-of-range input such as "1e400", and the words "inf" and
  // "nan", which from_chars does parse.
  if (r.ec != std::errc() || r.ptr == buffer || !std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}

}  // namespace vst

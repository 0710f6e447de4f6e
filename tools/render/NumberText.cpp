/*
 * Converts between text and numbers. Each parser fills a local and assigns the caller's variable
 * only after every check has passed, so a failed parse leaves that variable as it was.
 */
#include "tools/render/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace VelmoraRender {

bool ParseDouble(const std::string& text, double& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+')
    ++first;  // from_chars takes no sign of its own but '-'
  double parsed = 0.0;
  const auto result = std::from_chars(first, last, parsed, std::chars_format::general);
  // from_chars stops at the first character it cannot use, so a ptr short of last means trailing
  // text, as in 1.5x. It also reads inf and nan, which isfinite rejects.
  if (first == last || result.ec != std::errc() || result.ptr != last || !std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}

bool ParseInteger(const std::string& text, long long& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+')
    ++first;
  long long parsed = 0;
  const auto result = std::from_chars(first, last, parsed, 10);
  if (first == last || result.ec != std::errc() || result.ptr != last)
    return false;
  value = parsed;
  return true;
}

std::string FormatNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

}  // namespace VelmoraRender

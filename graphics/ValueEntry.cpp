/*
 * Filters characters as they are typed, then turns the committed text into a parameter value. The
 * filter judges single characters, not their order, so "1-2" can be entered; LeadingNumber then
 * reads just the 1.
 */
#include "graphics/ValueEntry.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool EntryAcceptsCharacter(const IParameter* parameter, int ch) {
  if (ch == 8 || !parameter)
    return true;
  if (ch >= '0' && ch <= '9')
    return true;
  if (ch == '+' || ch == '-')
    return true;
  return ch == '.' && parameter->GetKind() == KindDouble;
}

double LeadingNumber(const char* text) {
  if (!text)
    return 0.0;
  const char* p = text;
  // The range from tab to carriage return also covers line feed, vertical tab and form feed.
  while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
    ++p;
  bool negative = false;
  // The sign is taken off here because from_chars accepts no leading plus.
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  const char* start = p;
  bool digits = false;
  bool integerPartNonZero = false;
  for (; IsDigit(*p); ++p) {
    digits = true;
    integerPartNonZero = integerPartNonZero || *p != '0';
  }
  if (*p == '.') {
    for (++p; IsDigit(*p); ++p)
      digits = true;
  }
  // A lone sign or point ends here, as does a second sign: "--5" gives 0.
  if (!digits)
    return 0.0;

  double value = 0.0;
  // The scan ended at p, so an exponent is never parsed: "1e5" gives 1.
  const std::from_chars_result result = std::from_chars(start, p, value);
  if (result.ec == std::errc::result_out_of_range) {
    // Without an exponent only a long integer part overflows; a fraction can only underflow.
    value = integerPartNonZero ? HUGE_VAL : 0.0;
  } else if (result.ec != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

double EntryTextValue(const IParameter& parameter, const char* text) {
  const ParameterKind kind = parameter.GetKind();
  if (kind == KindBool || kind == KindEnum) {
    int value = 0;
    return parameter.LookUpValueText(text ? text : "", &value) ? value : 0.0;
  }
  const double value = LeadingNumber(text);
  // With a negated display, a typed "-6" stands for the plain value 6.
  return parameter.GetNegateDisplay() ? -value : value;
}

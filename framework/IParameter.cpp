#include "framework/IParameter.h"

#include "framework/TextField.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>

static_assert(std::atomic<double>::is_always_lock_free,
              "parameter values are shared without a lock");

namespace {

// n^e as the C run-time's pow gives it, without calling it where its answer is known. For e = 2
// the correctly rounded square n * n is that answer unless the exact square lies near a tie
// between two doubles: pow rounds within 0.54 of a unit in the last place (glibc's bound), so
// when n * n is within 0.45 of one from the exact square no other double can be pow's answer.
// Near a tie, at a power of two (whose lower neighbour is nearer) and outside the range where the
// error below is exact, pow answers. Exponent 1 is n itself (pow is exact when the exact result
// is a double).
double CurvePower(double n, double e) {
  if (e == 1.0)
    return n;
  if (e == 2.0) {
    const double square = n * n;
    // The exact square is square + error: Dekker's product, n split into halves of 26 bits.
    const double c = 134217729.0 * n;  // 2^27 + 1
    const double high = c - (c - n);
    const double low = n - high;
    const double error = ((high * high - square) + 2.0 * high * low) + low * low;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &square, sizeof bits);
    const std::uint64_t exponent = bits & 0x7ff0000000000000u;
    const bool inside = exponent >= 0x0800000000000000u && exponent < 0x7fe0000000000000u &&
                        (bits & 0x000fffffffffffffu) != 0;
    if (inside) {
      double power = 0.0;  // 2^(exponent of the square)
      std::memcpy(&power, &exponent, sizeof power);
      if (std::fabs(error) < 0.45 * 0x1p-52 * power)
        return square;
    }
  }
  return std::pow(n, e);
}

// The longest fixed-point text of a double: "-" and 309 digits, the point and 6 decimals.
constexpr size_t kLongestFixedText = 320;

// Truncation toward zero into the 32-bit range without undefined conversions.
int TruncateToInt32(double x) {
  if (std::isnan(x))
    return 0;
  if (x <= static_cast<double>(INT_MIN))
    return INT_MIN;
  if (x >= static_cast<double>(INT_MAX))
    return INT_MAX;
  return static_cast<int>(x);
}

}  // namespace

// What every defining operation shares: a fresh parameter takes the kind, the texts are
// copied, value and default become the default, and the maximum is at least one step above
// the minimum.
void IParameter::DefineRange(ParameterKind newKind, const char* newName, double defaultV,
                             double minimumV, double maximumV, double stepV,
                             const char* newUnitLabel, const char* newGroup) {
  if (kind == KindNone)
    kind = newKind;
  CopyTextField(name, sizeof name, newName);
  CopyTextField(unitLabel, sizeof unitLabel, newUnitLabel);
  CopyTextField(group, sizeof group, newGroup);
  minimum = minimumV;
  value.store(defaultV, std::memory_order_relaxed);
  defaultValue = defaultV;
  step = stepV;
  maximum = (minimumV + stepV > maximumV) ? minimumV + stepV : maximumV;
}

void IParameter::DefineDouble(const char* newName, double defaultV, double minimumV,
                              double maximumV, double stepV, const char* newUnitLabel,
                              const char* newGroup, double exponent) {
  DefineRange(KindDouble, newName, defaultV, minimumV, maximumV, stepV, newUnitLabel, newGroup);

  // Decimals needed to show one step; the loop stops after the increment that reaches 6
  // (also for steps that never become whole, such as 0.1 in binary or NaN).
  displayPrecision = 0;
  double s = stepV;
  while (s != std::floor(s)) {
    ++displayPrecision;
    s *= 10.0;
    if (displayPrecision >= 6)
      break;
  }
  if (exponent != 0.0)
    curveExponent = exponent;
}

void IParameter::DefineIntegral(ParameterKind newKind, const char* newName, double defaultV,
                                double minimumV, double maximumV, const char* newUnitLabel,
                                const char* newGroup) {
  DefineRange(newKind, newName, defaultV, minimumV, maximumV, 1.0, newUnitLabel, newGroup);
  displayPrecision = 0;
  curveExponent = 1.0;
}

void IParameter::DefineBool(const char* newName, bool defaultV, const char* newGroup) {
  DefineIntegral(KindBool, newName, defaultV ? 1.0 : 0.0, 0.0, 1.0, "", newGroup);
}

void IParameter::DefineInt(const char* newName, int defaultV, int minimumV, int maximumV,
                           const char* newUnitLabel, const char* newGroup) {
  DefineIntegral(KindInt, newName, defaultV, minimumV, maximumV, newUnitLabel, newGroup);
}

void IParameter::DefineEnum(const char* newName, int defaultV, int valueCount,
                            const char* newGroup) {
  DefineIntegral(KindEnum, newName, defaultV, 0.0, static_cast<double>(valueCount) - 1.0, "",
                 newGroup);
}

bool IParameter::AddValueText(int textValue, const char* text) {
  IValueText entry;
  entry.value = textValue;
  CopyTextField(entry.text, sizeof entry.text, text);
  try {
    valueTexts.push_back(entry);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void IParameter::SetCurveExponent(double e) {
  curveExponent = e;
}
void IParameter::SetNegateDisplay(bool negate) {
  negateDisplay = negate;
}
void IParameter::SetAutomatable(bool isAutomatable) {
  automatable = isAutomatable;
}

void IParameter::SetValue(double v) {
  if (std::isnan(v))
    return;
  if (v < minimum)
    v = minimum;
  if (v > maximum)
    v = maximum;
  value.store(v, std::memory_order_relaxed);
}

void IParameter::SetNormalizedValue(double n) {
  if (!std::isfinite(n))
    return;
  double v = DenormalizeValue(n);
  // There is no lower clamp, but a position so far below 0 that the mapping overflows
  // keeps the value: a -Inf would reach the effect and be saved with the state.
  if (std::isinf(v) && v < 0.0)
    return;
  if (kind != KindDouble)
    v = std::floor(v / step + 0.5) * step;
  // "Not below the maximum" also catches a NaN that a fractional exponent makes of a negative n.
  if (!(v < maximum))
    v = maximum;
  value.store(v, std::memory_order_relaxed);
}

double IParameter::GetNormalizedValue() const {
  return NormalizeValue(GetValue());
}

double IParameter::NormalizeValue(double v) const {
  if (v < minimum)
    v = minimum;
  if (v > maximum)
    v = maximum;
  const double n = std::pow((v - minimum) / (maximum - minimum), 1.0 / curveExponent);
  return std::isnan(n) ? 0.0 : n;
}

double IParameter::DenormalizeValue(double n) const {
  return minimum + (maximum - minimum) * CurvePower(n, curveExponent);
}

const IValueText* IParameter::FindValueText(double x) const {
  const int k = TruncateToInt32(x);
  for (const IValueText& entry : valueTexts) {
    if (entry.value == k)
      return &entry;
  }
  return nullptr;
}

void IParameter::FormatValue(double x, bool isNormalized, char* out, size_t outSize,
                             bool useValueTexts) const {
  if (!out || outSize == 0)
    return;
  if (isNormalized)
    x = DenormalizeValue(x);
  if (useValueTexts) {
    const IValueText* entry = FindValueText(x);
    if (entry && entry->text[0] != '\0') {
      CopyTextField(out, outSize, entry->text);
      return;
    }
  }
  if (negateDisplay)
    x = -x;
  // The C locale's text whatever the process locale is (a host may switch it to a decimal
  // comma), and the same as "%d" / "%.*f" would write there, cut to the buffer.
  char text[kLongestFixedText];
  const std::to_chars_result written =
      displayPrecision == 0 ? std::to_chars(text, text + sizeof text, TruncateToInt32(x))
                            : std::to_chars(text, text + sizeof text, x, std::chars_format::fixed,
                                            static_cast<int>(displayPrecision));
  size_t length = written.ec == std::errc() ? static_cast<size_t>(written.ptr - text) : 0;
  // A value that rounds to zero is written as zero: "-0.00" would read back as another value
  // than the one whose text it is.
  const char* start = text;
  if (length > 1 && text[0] == '-' &&
      std::all_of(text + 1, text + length, [](char c) { return c == '0' || c == '.'; })) {
    ++start;
    --length;
  }
  const size_t kept = std::min(length, outSize - 1);
  std::memcpy(out, start, kept);
  out[kept] = '\0';
}

const char* IParameter::GetDisplayLabel() const {
  const IValueText* entry = FindValueText(GetValue());
  if (entry && entry->text[0] != '\0')
    return "";
  return unitLabel;
}

bool IParameter::LookUpValueText(const char* text, int* outValue) const {
  if (!text)
    return false;
  for (const IValueText& entry : valueTexts) {
    if (std::strcmp(entry.text, text) == 0) {
      if (outValue)
        *outValue = entry.value;
      return true;
    }
  }
  return false;
}

const char* IParameter::GetValueText(int textValue) const {
  for (const IValueText& entry : valueTexts) {
    if (entry.value == textValue)
      return entry.text;
  }
  return "";
}

/*
 * Holds one parameter's description and current normalized value, and converts between normalized,
 * plain and text forms. Incoming values pass through clampNormalized, so the stored value stays
 * within 0..1. The text methods build on the virtual mappings only for stepped parameters.
 */
#include "platform/vst3sdk/Parameter.h"

#include <cmath>
#include <cstring>

#include "platform/vst3sdk/NumberText.h"
#include "platform/vst3sdk/StringConvert.h"

namespace vst {

Parameter::Parameter() {
  std::memset(&info_, 0, sizeof info_);
}

Parameter::Parameter(const ParameterInfo& info) : info_(info) {
  // The record comes from outside, so its texts are cut to 127 units plus a terminator.
  info_.title[127] = info_.shortTitle[127] = info_.units[127] = 0;
  if (info_.stepCount < 0)
    info_.stepCount = 0;
  info_.defaultNormalizedValue = clampNormalized(info_.defaultNormalizedValue);
  valueNormalized_ = info_.defaultNormalizedValue;
}

Parameter::Parameter(const TChar* title, ParamID id, const TChar* units,
                     ParamValue defaultNormalized, int32 stepCount, int32 flags, UnitID unitId,
                     const TChar* shortTitle)
    : Parameter() {
  info_.id = id;
  copyToString128(info_.title, title);
  copyToString128(info_.shortTitle, shortTitle);
  copyToString128(info_.units, units);
  info_.stepCount = stepCount < 0 ? 0 : stepCount;
  info_.defaultNormalizedValue = clampNormalized(defaultNormalized);
  info_.unitId = unitId;
  info_.flags = flags;
  valueNormalized_ = info_.defaultNormalizedValue;
}

void Parameter::setPrecision(int32 digits) {
  precision_ = digits < 0 ? 0 : (digits > 17 ? 17 : digits);
}

bool Parameter::setNormalized(ParamValue v) {
  // NaN must be caught before clamping, which would turn it into 0 and store it.
  if (std::isnan(v))
    return false;
  v = clampNormalized(v);
  if (v == valueNormalized_)
    return false;
  valueNormalized_ = v;
  return true;
}

void Parameter::toString(ParamValue valueNormalized, String128 string) const {
  if (string == nullptr)
    return;
  // The continuous branch bypasses toPlain, so a subclass with its own continuous mapping must
  // override toString and fromString too, as RangeParameter does.
  if (info_.stepCount > 0)
    formatFixed(toPlain(valueNormalized), 0, string);
  else
    formatFixed(clampNormalized(valueNormalized), precision_, string);
}

bool Parameter::fromString(const TChar* string, ParamValue& valueNormalized) const {
  double number = 0.0;
  if (!parseNumber(string, number))
    return false;
  valueNormalized = info_.stepCount > 0 ? toNormalized(number) : clampNormalized(number);
  return true;
}

ParamValue Parameter::toPlain(ParamValue valueNormalized) const {
  const ParamValue v = clampNormalized(valueNormalized);
  if (info_.stepCount <= 0)
    return v;
  // Splits 0..1 into n + 1 equal bins. With n = 3, 0.5 gives floor(2.0) = 2; 1.0 gives floor(4.0)
  // = 4, which fmin brings back to 3.
  return std::fmin(static_cast<double>(info_.stepCount), std::floor(v * (info_.stepCount + 1)));
}

ParamValue Parameter::toNormalized(ParamValue plainValue) const {
  if (info_.stepCount <= 0)
    return clampNormalized(plainValue);
  // Plain 2 of n = 3 becomes 0.667, which toPlain maps back to floor(2.67) = 2.
  return clampNormalized(plainValue / info_.stepCount);
}

ParamValue Parameter::clampNormalized(ParamValue v) {
  // Written as a negated comparison because every comparison with NaN is false.
  if (!(v >= 0.0))
    return 0.0;  // also NaN
  return v > 1.0 ? 1.0 : v;
}

}  // namespace vst

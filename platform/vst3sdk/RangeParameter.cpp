/*
 * Maps a parameter's normalized value onto a plain range that starts at minPlain_. Texts show and
 * accept plain values, so toString and fromString go through toPlain and toNormalized for
 * continuous and stepped parameters alike.
 */
#include "platform/vst3sdk/RangeParameter.h"

#include <cmath>

#include "platform/vst3sdk/NumberText.h"

namespace vst {

RangeParameter::RangeParameter(const TChar* title, ParamID id, const TChar* units,
                               ParamValue minPlain, ParamValue maxPlain,
                               ParamValue defaultValuePlain, int32 flags, UnitID unitId,
                               const TChar* shortTitle, int32 stepCount)
    : Parameter(title, id, units, 0.0, stepCount, flags, unitId, shortTitle),
      minPlain_(minPlain),
      maxPlain_(maxPlain) {
  // The base gets 0.0 first because the plain default can be converted only once minPlain_ and
  // maxPlain_ are set.
  info_.defaultNormalizedValue = toNormalized(defaultValuePlain);
  valueNormalized_ = info_.defaultNormalizedValue;
}

void RangeParameter::toString(ParamValue valueNormalized, String128 string) const {
  if (string == nullptr)
    return;
  formatFixed(toPlain(valueNormalized), info_.stepCount > 0 ? 0 : precision_, string);
}

bool RangeParameter::fromString(const TChar* string, ParamValue& valueNormalized) const {
  double plain = 0.0;
  if (!parseNumber(string, plain))
    return false;
  valueNormalized = toNormalized(plain);
  return true;
}

ParamValue RangeParameter::toPlain(ParamValue valueNormalized) const {
  const ParamValue v = clampNormalized(valueNormalized);
  // Steps are one plain unit wide and maxPlain_ plays no part. With minimum 10 and 5 steps, 0.5
  // gives 10 + floor(3.0) = 13, and toNormalized(13) gives 3 / 5 = 0.6, which maps back to 13.
  if (info_.stepCount > 0)
    return minPlain_ +
           std::fmin(static_cast<double>(info_.stepCount), std::floor(v * (info_.stepCount + 1)));
  return minPlain_ + v * (maxPlain_ - minPlain_);
}

ParamValue RangeParameter::toNormalized(ParamValue plainValue) const {
  if (std::isnan(plainValue))
    return 0.0;
  if (info_.stepCount > 0)
    return clampNormalized((plainValue - minPlain_) / info_.stepCount);
  const ParamValue span = maxPlain_ - minPlain_;
  // An empty range would divide by zero. A reversed one works: from 10 to 0, plain 5 gives -5 /
  // -10 = 0.5.
  if (span == 0.0 || !std::isfinite(span))
    return 0.0;
  return clampNormalized((plainValue - minPlain_) / span);
}

}  // namespace vst

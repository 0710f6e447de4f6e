// A parameter with a plain range: plain = minimum + normalised * (maximum - minimum).
// With steps, the plain value runs over minimum + 0..stepCount.
#pragma once

#include "platform/vst3sdk/Parameter.h"

namespace vst {

class RangeParameter : public Parameter {
public:
  RangeParameter(const TChar* title, ParamID id, const TChar* units, ParamValue minPlain,
                 ParamValue maxPlain, ParamValue defaultValuePlain,
                 int32 flags = ParameterInfo::kCanAutomate, UnitID unitId = kRootUnitId,
                 const TChar* shortTitle = nullptr, int32 stepCount = 0);

  ParamValue getMin() const { return minPlain_; }
  ParamValue getMax() const { return maxPlain_; }

  // The plain value with the display precision.
  void toString(ParamValue valueNormalized, String128 string) const override;
  // Reads a decimal plain value; out-of-range values are clamped into the range.
  bool fromString(const TChar* string, ParamValue& valueNormalized) const override;
  ParamValue toPlain(ParamValue valueNormalized) const override;
  ParamValue toNormalized(ParamValue plainValue) const override;

private:
  ParamValue minPlain_;
  ParamValue maxPlain_;
};

}  // namespace vst

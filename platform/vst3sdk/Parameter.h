// One parameter as the controller describes it to the host, with its normalised value.
// The base maps a continuous parameter plain = normalised, and a parameter with n steps
// onto the integers 0..n (plain = min(n, floor(v * (n + 1))), normalised = plain / n).
#pragma once

#include "platform/vst3sdk/ParameterInfo.h"
#include "platform/vst3sdk/UnitInfo.h"

namespace vst {

class Parameter {
public:
  Parameter();
  explicit Parameter(const ParameterInfo& info);
  Parameter(const TChar* title, ParamID id, const TChar* units = nullptr,
            ParamValue defaultNormalized = 0.0, int32 stepCount = 0,
            int32 flags = ParameterInfo::kCanAutomate, UnitID unitId = kRootUnitId,
            const TChar* shortTitle = nullptr);
  virtual ~Parameter() = default;

  const ParameterInfo& getInfo() const { return info_; }
  ParameterInfo& getInfo() { return info_; }
  ParamID getId() const { return info_.id; }
  UnitID getUnitID() const { return info_.unitId; }
  void setUnitID(UnitID id) { info_.unitId = id; }
  // Digits after the point in texts.
  int32 getPrecision() const { return precision_; }
  void setPrecision(int32 digits);

  ParamValue getNormalized() const { return valueNormalized_; }
  // Clamps into [0, 1]; NaN is refused. Answers whether the value changed.
  virtual bool setNormalized(ParamValue v);

  virtual void toString(ParamValue valueNormalized, String128 string) const;
  // False when the text names no value; `valueNormalized` is then untouched.
  virtual bool fromString(const TChar* string, ParamValue& valueNormalized) const;
  virtual ParamValue toPlain(ParamValue valueNormalized) const;
  virtual ParamValue toNormalized(ParamValue plainValue) const;

  // [0, 1], NaN as 0.
  static ParamValue clampNormalized(ParamValue v);

protected:
  ParameterInfo info_;
  ParamValue valueNormalized_ = 0.0;
  int32 precision_ = 4;
};

}  // namespace vst

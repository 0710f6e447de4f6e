// A list parameter: one text per value, step count = number of texts - 1 (0 while it has
// fewer than two). Plain values are the list indices.
#pragma once

#include <string>
#include <vector>

#include "platform/vst3sdk/Parameter.h"

namespace vst {

class StringListParameter : public Parameter {
public:
  StringListParameter(const TChar* title, ParamID id, const TChar* units = nullptr,
                      int32 flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsList,
                      UnitID unitId = kRootUnitId, const TChar* shortTitle = nullptr);

  void appendString(const char16* string);
  void appendString(const char8* ascii);
  bool replaceString(int32 index, const char16* string);
  int32 getStringCount() const { return static_cast<int32>(strings_.size()); }
  const char16* getString(int32 index) const;  // null outside the list

  void toString(ParamValue valueNormalized, String128 string) const override;
  // Exact match among the texts.
  bool fromString(const TChar* string, ParamValue& valueNormalized) const override;
  ParamValue toPlain(ParamValue valueNormalized) const override;
  ParamValue toNormalized(ParamValue plainValue) const override;

private:
  std::vector<std::u16string> strings_;
};

}  // namespace vst

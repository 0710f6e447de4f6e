/*
 * Turns a normalised value into a list index and then a text, and back again. Both conversions
 * depend on stepCount, which appendString keeps in step with the list.
 */
#include "platform/vst3sdk/StringListParameter.h"

#include <cmath>

#include "platform/vst3sdk/StringConvert.h"

namespace vst {

StringListParameter::StringListParameter(const TChar* title, ParamID id, const TChar* units,
                                         int32 flags, UnitID unitId, const TChar* shortTitle)
    : Parameter(title, id, units, 0.0, 0, flags | ParameterInfo::kIsList, unitId, shortTitle) {}

void StringListParameter::appendString(const char16* string) {
  strings_.emplace_back(string != nullptr ? string : u"");
  info_.stepCount = static_cast<int32>(strings_.size()) - 1;
}

void StringListParameter::appendString(const char8* ascii) {
  appendString(widenAscii(ascii).c_str());
}

bool StringListParameter::replaceString(int32 index, const char16* string) {
  if (index < 0 || index >= getStringCount())
    return false;
  strings_[static_cast<size_t>(index)] = string != nullptr ? string : u"";
  return true;
}

const char16* StringListParameter::getString(int32 index) const {
  if (index < 0 || index >= getStringCount())
    return nullptr;
  return strings_[static_cast<size_t>(index)].c_str();
}

void StringListParameter::toString(ParamValue valueNormalized, String128 string) const {
  if (string == nullptr)
    return;
  // An empty list gives index 0, for which getString returns null, and that copies as empty text.
  copyToString128(string, getString(static_cast<int32>(toPlain(valueNormalized))));
}

bool StringListParameter::fromString(const TChar* string, ParamValue& valueNormalized) const {
  if (string == nullptr)
    return false;
  for (int32 i = 0; i < getStringCount(); ++i) {
    // Compares contents, case included; with duplicate texts the lowest index wins.
    if (strings_[static_cast<size_t>(i)] == string) {
      valueNormalized = toNormalized(i);
      return true;
    }
  }
  return false;
}

ParamValue StringListParameter::toPlain(ParamValue valueNormalized) const {
  if (info_.stepCount <= 0)
    return 0.0;
  // Splits 0..1 into equal parts, one per text. With three texts, 0.5 * 3 = 1.5 gives index 1; 1.0
  // gives 3, which fmin brings back to 2.
  return std::fmin(static_cast<double>(info_.stepCount),
                   std::floor(clampNormalized(valueNormalized) * (info_.stepCount + 1)));
}

ParamValue StringListParameter::toNormalized(ParamValue plainValue) const {
  if (info_.stepCount <= 0)
    return 0.0;
  // With three texts index 1 becomes 0.5, which toPlain maps back to 1.
  return clampNormalized(plainValue / info_.stepCount);
}

}  // namespace vst

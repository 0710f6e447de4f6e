// Locale-independent number text for parameter display and entry: a host may switch the
// C locale to one with a decimal comma, and parameter texts must not change with it.
#pragma once

#include "platform/vst3sdk/VstTypes.h"

namespace vst {

// `value` with `precision` digits after the point into a String128 (non-finite values as "nan"/"inf").
void formatFixed(double value, int32 precision, String128 out);
// Reads a decimal number at the start of `text` (leading blanks and a '+' allowed, the rest
// ignored). False, with `value` untouched, when no finite number can be read.
bool parseNumber(const char16* text, double& value);

}  // namespace vst

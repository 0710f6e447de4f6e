#pragma once
#include <string>

namespace VelmoraRender {

// Locale-independent number texts. The parsers accept the whole text or nothing: no blanks, no
// suffixes, and for doubles only finite values.
bool ParseDouble(const std::string& text, double& value);
bool ParseInteger(const std::string& text, long long& value);
// Shortest of up to 10 significant digits: 0.1, 1000, -12.5.
std::string FormatNumber(double value);

}  // namespace VelmoraRender

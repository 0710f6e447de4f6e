#pragma once
#include <string>

namespace VelmoraRender {

// Text in double quotes for a one-line message: control characters, quotes and backslashes are
// escaped (\n, \", \\, \xNN), so no user text can break the line.
std::string Quoted(const std::string& text);

}  // namespace VelmoraRender

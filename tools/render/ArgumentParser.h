#pragma once
#include "tools/render/RenderOptions.h"

#include <string>
#include <vector>

namespace VelmoraRender {

// Parses the program's arguments (without the program name). Throws a usage RenderError naming the
// first malformed argument. Names of presets and parameters are checked later, against the engine.
RenderOptions ParseArguments(const std::vector<std::string>& args);

// Parses NAME=VALUE or NAME=FROM:TO.
ParameterArgument ParseParameterSetting(const std::string& text);

// The --help text without the engine's own presets and parameters.
std::string UsageText();

}  // namespace VelmoraRender

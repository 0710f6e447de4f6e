#pragma once
#include "tools/render/ParameterRamp.h"
#include "tools/render/RenderEngine.h"
#include "tools/render/RenderOptions.h"

#include <string>
#include <vector>

namespace VelmoraRender {

// Turns command-line names into the engine's indices. Throws a usage RenderError for an unknown
// name or a value outside the parameter's range.

// An exact, case-sensitive preset name first; otherwise a decimal preset number from 0.
int ResolvePreset(const RenderEngine& engine, const std::string& nameOrNumber);

// One ramp per named parameter, in the order of first mention; a later setting of the same
// parameter replaces the earlier one.
std::vector<ParameterRamp> ResolveParameters(const RenderEngine& engine,
                                             const std::vector<ParameterArgument>& args);

}  // namespace VelmoraRender

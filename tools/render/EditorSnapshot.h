#pragma once
#include "tools/render/ParameterRamp.h"
#include "tools/render/RenderEngine.h"

#include <string>
#include <vector>

namespace VelmoraRender {

// Loads the preset (if not negative), sets each parameter to its one value, paints the engine's
// editor at scalePercent hundredths of its size and writes it to path as a PNG. Throws a usage
// RenderError for a ramp (a picture shows one value) and a failure RenderError when the engine
// has no editor, cannot draw it at that scale, or the file cannot be written.
void WriteEditorSnapshot(RenderEngine& engine, int preset,
                         const std::vector<ParameterRamp>& parameters, const std::string& path,
                         int scalePercent = 100);

}  // namespace VelmoraRender

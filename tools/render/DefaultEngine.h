#pragma once
#include <memory>
#include "tools/render/RenderEngine.h"
#include "tools/render/RenderOptions.h"

namespace VelmoraRender {

// The engine the program renders with, as `choice` asks. Each program links exactly one
// definition of it (see velmora_render_program in CMakeLists.txt), so tests can build the same
// program over a test engine. Throws a RenderError for a choice it cannot make.
std::unique_ptr<RenderEngine> CreateDefaultEngine(const EngineChoice& choice);

}  // namespace VelmoraRender

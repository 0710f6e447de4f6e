#pragma once
#include "RenderEngine.h"
#include <memory>

namespace VelmoraRender {

// The engine the program renders with. Each program links exactly one definition of it (see
// velmora_render_program in CMakeLists.txt), so tests can build the same program over a test engine.
std::unique_ptr<RenderEngine> CreateDefaultEngine();

}  // namespace VelmoraRender

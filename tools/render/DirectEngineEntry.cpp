#include "DefaultEngine.h"
#include "DirectEngine.h"

namespace VelmoraRender {

std::unique_ptr<RenderEngine> CreateDefaultEngine() { return std::make_unique<DirectEngine>(); }

}  // namespace VelmoraRender

#include "DefaultEngine.h"
#include "TestEngine.h"

namespace VelmoraRender {

std::unique_ptr<RenderEngine> CreateDefaultEngine() { return std::make_unique<TestEngine>(); }

}  // namespace VelmoraRender

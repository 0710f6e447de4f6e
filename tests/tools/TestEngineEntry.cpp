#include "tests/tools/TestEngine.h"
#include "tools/render/DefaultEngine.h"

namespace VelmoraRender {

// The program over the test engine, whatever engine the command line asks for.
std::unique_ptr<RenderEngine> CreateDefaultEngine(const EngineChoice&) {
  return std::make_unique<TestEngine>();
}

}  // namespace VelmoraRender

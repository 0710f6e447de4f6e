#include "tools/render/DefaultEngine.h"
#include "tools/render/DirectEngine.h"
#include "tools/render/RenderError.h"

namespace VelmoraRender {

// A build with the effect alone: --direct changes nothing, a module cannot be loaded.
std::unique_ptr<RenderEngine> CreateDefaultEngine(const EngineChoice& choice) {
  if (!choice.plugin.empty())
    throw UsageError("this build renders only the effect itself; it takes no --plugin");
  return std::make_unique<DirectEngine>();
}

}  // namespace VelmoraRender

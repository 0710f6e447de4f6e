#include "BuiltPlugin.h"
#include "DefaultEngine.h"
#include "DirectEngine.h"
#include "Vst3Engine.h"

namespace VelmoraRender {

// The program as built: a VST 3 module through its binary interface (by default the Velmora
// bundle of this build), or with --direct the effect itself.
std::unique_ptr<RenderEngine> CreateDefaultEngine(const EngineChoice& choice) {
  if (choice.direct) return std::make_unique<DirectEngine>();
  return std::make_unique<Vst3Engine>(choice.plugin.empty() ? BuiltPluginPath() : choice.plugin);
}

}  // namespace VelmoraRender

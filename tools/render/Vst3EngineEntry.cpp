#include "tools/render/BuiltPlugin.h"
#include "tools/render/DefaultEngine.h"
#include "tools/render/DirectEngine.h"
#include "tools/render/RenderError.h"
#include "tools/render/Vst3Engine.h"

namespace VelmoraRender {

// The program as built: a VST 3 module through its binary interface (by default the Velmora
// bundle of this build), or with --direct the effect itself, which also paints the editor picture
// of --snapshot (the arguments refuse --snapshot with --plugin).
std::unique_ptr<RenderEngine> CreateDefaultEngine(const EngineChoice& choice) {
  if (choice.direct || choice.paintsEditor)
    return std::make_unique<DirectEngine>();
  if (!choice.plugin.empty())
    return std::make_unique<Vst3Engine>(choice.plugin);
  try {
    return std::make_unique<Vst3Engine>(BuiltPluginPath());
  } catch (const RenderError& e) {
    throw Failure(std::string(e.what()) + " (name a module with --plugin PATH, or use --direct)");
  }
}

}  // namespace VelmoraRender

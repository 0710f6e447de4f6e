#pragma once
#include "tools/render/RenderEngine.h"
#include "tools/render/RenderOptions.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace VelmoraRender {

// Makes the engine the command line chose (--direct, --plugin); throws a RenderError when it cannot.
using EngineFactory = std::function<std::unique_ptr<RenderEngine>(const EngineChoice&)>;

// The whole program: parses `args` (without the program name), creates the engine, and renders a
// file or the default job. Reports on `out`; a failure is one line "velmora-render: ..." on `err`.
// Returns the exit status: 0 done, 1 failed, 2 bad command line. Throws nothing.
int RunRenderProgram(const std::vector<std::string>& args, const EngineFactory& createEngine,
                     std::ostream& out, std::ostream& err);

}  // namespace VelmoraRender

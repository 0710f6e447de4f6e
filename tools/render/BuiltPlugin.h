#pragma once
#include <string>

namespace VelmoraRender {

// The Velmora bundle that goes with the running program, found from the program's own folder:
// in the build tree the bundle of the same build, and for an installed program (in <prefix>/bin)
// the installed bundle (<prefix>/lib/vst3/Velmora.vst3). Both keep their places relative to the
// program, so a tree unpacked elsewhere works too.
std::string BuiltPluginPath();

}  // namespace VelmoraRender

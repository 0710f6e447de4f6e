#pragma once
#include <string>

namespace VelmoraRender {

// The Velmora bundle of the program's own build, found from the folder the running program is in
// (the two keep their places relative to each other in the build tree).
std::string BuiltPluginPath();

}  // namespace VelmoraRender

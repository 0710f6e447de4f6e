/*
 * Joins the folder of the running executable, read from the /proc/self/exe link, with a relative
 * path fixed at build time; if the link cannot be read, the current folder stands in.
 */
#include "tools/render/BuiltPlugin.h"

#include <filesystem>
#include <system_error>

namespace VelmoraRender {

std::string BuiltPluginPath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path folder = error ? std::filesystem::path(".") : program.parent_path();
  return (folder / VELMORA_RENDER_BUILT_PLUGIN).lexically_normal().string();
}

}  // namespace VelmoraRender

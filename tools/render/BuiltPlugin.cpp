#include "tools/render/BuiltPlugin.h"

#include <filesystem>
#include <system_error>

namespace VelmoraRender {

std::string BuiltPluginPath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path folder = error ? std::filesystem::path(".") : program.parent_path();
  // The build tree keeps the program in tools/render; only an installed one sits in bin.
  const bool installed = folder.filename() == VELMORA_RENDER_INSTALLED_FOLDER;
  const char* relative = installed ? VELMORA_RENDER_INSTALLED_PLUGIN : VELMORA_RENDER_BUILT_PLUGIN;
  return (folder / relative).lexically_normal().string();
}

}  // namespace VelmoraRender

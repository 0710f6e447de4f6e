// Loads a VST 3 module as a host does and keeps it loaded while the object lives.
// Linux: dlopen, ModuleEntry(handle) (required), GetPluginFactory; ModuleExit before dlclose.
// Windows: LoadLibraryW, InitDll (if exported), GetPluginFactory; ExitDll before FreeLibrary.
// A folder path ending ".vst3" is a bundle: its binary is Contents/x86_64-linux/<name>.so
// (Windows: Contents/x86_64-win/<name>.vst3). Any other path is loaded as the binary itself.
#pragma once

#include <memory>
#include <string>

#include "platform/vst3sdk/IPluginFactory.h"

namespace vst::host {

class Module {
public:
  // Null, with `error` saying why, when the module cannot be loaded or yields no factory.
  static std::unique_ptr<Module> load(const std::string& path, std::string& error);
  // The binary a path stands for, by the bundle rule above (the path itself if it is no bundle).
  static std::string binaryPath(const std::string& path);

  // Releases the factory reference, then the exit entry point, then unloads.
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  IPluginFactory* factory() const { return factory_; }  // borrowed; valid while the module lives
  const std::string& path() const { return binary_; }

private:
  Module() = default;
  void unload();

  std::string binary_;
  void* handle_ = nullptr;
  IPluginFactory* factory_ = nullptr;  // one reference, owned
  bool entered_ = false;               // the entry point succeeded, so the exit point is due
};

}  // namespace vst::host

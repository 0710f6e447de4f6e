/*
 * Turns a path into a running plug-in module and takes it down again. Small per-platform helpers
 * hide the system loader, so load and unload share most of their steps. load fills a Module step
 * by step: path, library handle, entry point, factory. When a step fails, returning null destroys
 * the partly filled object, and its destructor calls unload, which undoes just the steps that the
 * fields show as done.
 */
#include "tools/vst3host/Module.h"

#include <filesystem>
#include <system_error>

#include "platform/vst3sdk/ModuleEntryPoints.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vst::host {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr const char* kBundleBinaryFolder = "x86_64-win";
constexpr const char* kBundleBinaryExtension = ".vst3";

// The first call measures and the second fills. The length is passed explicitly, so n counts no
// terminator. An empty string returns early because the conversion call treats a zero length as an
// error.
std::wstring widen(const std::string& utf8) {
  if (utf8.empty())
    return std::wstring();
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
  return out;
}

void* openLibrary(const std::string& path, std::string& why) {
  HMODULE h = LoadLibraryW(widen(path).c_str());
  if (h == nullptr)
    why = "system error " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(h);
}

void* findSymbol(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void closeLibrary(void* handle) {
  FreeLibrary(static_cast<HMODULE>(handle));
}
#else
constexpr const char* kBundleBinaryFolder = "x86_64-linux";
constexpr const char* kBundleBinaryExtension = ".so";

void* openLibrary(const std::string& path, std::string& why) {
  // RTLD_LOCAL keeps the module's symbols from resolving references in libraries loaded later, so
  // two plug-ins exporting the same names do not mix.
  void* h = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (h == nullptr) {
    const char* message = dlerror();
    // dlerror may return null, which must not be assigned to a std::string.
    why = message != nullptr ? message : "unknown error";
  }
  return h;
}

void* findSymbol(void* handle, const char* name) {
  return dlsym(handle, name);
}

void closeLibrary(void* handle) {
  dlclose(handle);
}
#endif

// A missing symbol comes back as a null function pointer, so callers test the result before
// calling it.
template <class Proc>
Proc symbolAs(void* handle, const char* name) {
  return reinterpret_cast<Proc>(findSymbol(handle, name));
}

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// On Linux "/p/Gain.vst3/" loses its trailing slash, the folder name "Gain.vst3" loses its
// 5-character ending, and the result is "/p/Gain.vst3/Contents/x86_64-linux/Gain.so". A plain file
// named "Gain.vst3" is not a directory and comes back unchanged. The result is not checked for
// existence; load does that.
std::string Module::binaryPath(const std::string& path) {
  std::error_code ec;
  fs::path bundle = fs::u8path(path);
  if (!bundle.has_filename())
    bundle = bundle.parent_path();  // "Name.vst3/"
  const std::string folder = bundle.filename().u8string();
  if (!endsWith(folder, ".vst3") || !fs::is_directory(bundle, ec))
    return path;
  const std::string name = folder.substr(0, folder.size() - 5);
  return (bundle / "Contents" / kBundleBinaryFolder / fs::u8path(name + kBundleBinaryExtension))
      .u8string();
}

std::unique_ptr<Module> Module::load(const std::string& path, std::string& error) {
  error.clear();
  // The constructor is private, which std::make_unique cannot reach.
  std::unique_ptr<Module> module(new Module);
  module->binary_ = binaryPath(path);
  const std::string& binary = module->binary_;
  std::error_code ec;
  if (!fs::is_regular_file(fs::u8path(binary), ec)) {
    error = "no module binary at \"" + binary + "\"";
    return nullptr;
  }
  std::string why;
  module->handle_ = openLibrary(binary, why);
  if (module->handle_ == nullptr) {
    error = "cannot load \"" + binary + "\": " + why;
    return nullptr;
  }

#ifdef _WIN32
  // InitDll is optional, but if it is exported and fails, entered_ stays false and unload skips
  // ExitDll.
  if (auto init = symbolAs<InitModuleProc>(module->handle_, kInitDllProcName)) {
    if (!init()) {
      error = "InitDll of \"" + binary + "\" failed";
      return nullptr;
    }
  }
  module->entered_ = true;
#else
  auto entry = symbolAs<ModuleEntryProc>(module->handle_, kModuleEntryProcName);
  if (entry == nullptr) {
    error = "\"" + binary + "\" exports no ModuleEntry";
    return nullptr;
  }
  if (!entry(module->handle_)) {
    error = "ModuleEntry of \"" + binary + "\" failed";
    return nullptr;
  }
  // Set only after ModuleEntry succeeds, so a refused entry is closed without a ModuleExit call.
  module->entered_ = true;
#endif

  auto getFactory = symbolAs<GetFactoryProc>(module->handle_, kGetFactoryProcName);
  if (getFactory == nullptr) {
    error = "\"" + binary + "\" exports no GetPluginFactory";
    return nullptr;
  }
  module->factory_ = getFactory();
  if (module->factory_ == nullptr) {
    error = "GetPluginFactory of \"" + binary + "\" returned no factory";
    return nullptr;
  }
  return module;
}

Module::~Module() {
  unload();
}

// The order matters: the factory's code lives in the library, so its reference goes first, and the
// exit point must be called while the library is still mapped. The fields are cleared on the way,
// which makes a second call do nothing.
void Module::unload() {
  if (factory_ != nullptr)
    factory_->release();
  factory_ = nullptr;
  if (handle_ == nullptr)
    return;
  if (entered_) {
#ifdef _WIN32
    if (auto exitProc = symbolAs<ExitModuleProc>(handle_, kExitDllProcName))
      exitProc();
#else
    if (auto exitProc = symbolAs<ExitModuleProc>(handle_, kModuleExitProcName))
      exitProc();
#endif
  }
  entered_ = false;
  closeLibrary(handle_);
  handle_ = nullptr;
}

}  // namespace vst::host

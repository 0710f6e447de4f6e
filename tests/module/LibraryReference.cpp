/*
 * Holds one counted reference to a module binary through the system's loader, LoadLibraryW or
 * dlopen, and finds the entry points by name at each call. Symbol gives null without a handle, so
 * Enter and Leave then return false instead of calling anything. The destructor gives back a
 * reference only if one was taken.
 */
#include "tests/module/LibraryReference.h"

#include "platform/vst3sdk/ModuleEntryPoints.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#ifdef _WIN32
LibraryReference::LibraryReference(const std::string& binary) {
  const std::wstring wide(binary.begin(), binary.end());  // the test paths are ASCII
  handle = reinterpret_cast<void*>(LoadLibraryW(wide.c_str()));
}
LibraryReference::~LibraryReference() {
  if (handle)
    FreeLibrary(static_cast<HMODULE>(handle));
}
void* LibraryReference::Symbol(const char* name) const {
  return handle ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name))
                : nullptr;
}
bool LibraryReference::Enter() const {
  auto init = reinterpret_cast<vst::InitModuleProc>(Symbol(vst::kInitDllProcName));
  return init && init();
}
bool LibraryReference::Leave() const {
  auto exit = reinterpret_cast<vst::ExitModuleProc>(Symbol(vst::kExitDllProcName));
  return exit && exit();
}
#else
LibraryReference::LibraryReference(const std::string& binary) {
  // RTLD_NOLOAD takes a reference only to a binary already in the process; otherwise the handle is
  // null and IsLoaded is false.
  handle = dlopen(binary.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
}
LibraryReference::~LibraryReference() {
  if (handle)
    dlclose(handle);
}
void* LibraryReference::Symbol(const char* name) const {
  return handle ? dlsym(handle, name) : nullptr;
}
bool LibraryReference::Enter() const {
  auto entry = reinterpret_cast<vst::ModuleEntryProc>(Symbol(vst::kModuleEntryProcName));
  // Unlike InitDll, this entry point is passed the library handle.
  return entry && entry(handle);
}
bool LibraryReference::Leave() const {
  auto exit = reinterpret_cast<vst::ExitModuleProc>(Symbol(vst::kModuleExitProcName));
  return exit && exit();
}
#endif

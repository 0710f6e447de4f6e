// Names and signatures of a module's exported entry points, shared by module and host.
// GetPluginFactory hands its caller one reference to the factory.
#pragma once

#include "platform/target/TargetPlatform.h"
#include "platform/vst3sdk/IPluginFactory.h"

#if VELMORA_PLATFORM_WINDOWS
#define VST_MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define VST_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace vst {

using GetFactoryProc = IPluginFactory*(PLUGIN_API*)();
using InitModuleProc = bool (*)();  // InitDll (Windows)
using ExitModuleProc = bool (*)();  // ExitDll (Windows), ModuleExit (Linux)
using ModuleEntryProc = bool (*)(void* sharedLibraryHandle);  // ModuleEntry (Linux)

constexpr const char8* kGetFactoryProcName = "GetPluginFactory";
constexpr const char8* kInitDllProcName = "InitDll";
constexpr const char8* kExitDllProcName = "ExitDll";
constexpr const char8* kModuleEntryProcName = "ModuleEntry";
constexpr const char8* kModuleExitProcName = "ModuleExit";

}  // namespace vst

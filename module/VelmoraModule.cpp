// The Velmora module: its one class and the entry points a host looks up. Compiled only into
// the module itself, the top of the stack, which is why it may name the effect.
#include "effect/Velmora.h"
#include "effect/VelmoraConstants.h"
#include "platform/target/TargetPlatform.h"
#include "platform/vst3sdk/ModuleEntryPoints.h"
#include "vst3/IPluginModule.h"

namespace {

IEffectVST3* CreateVelmora() {
  return new Velmora;
}

const IPluginClass kVelmoraClass = {
    VelmoraConstants::kEffectName,
    VelmoraConstants::kVendorName,
    "https://www.nordwend.example",
    "support@nordwend.example",
    VelmoraConstants::kVendorId,
    VelmoraConstants::kUniqueId,
    VelmoraConstants::kVersionCode,
    "Fx|Delay",
    CreateVelmora,
};

}  // namespace

VST_MODULE_EXPORT vst::IPluginFactory* PLUGIN_API GetPluginFactory() noexcept {
  return IPluginModule::GetPluginFactory(kVelmoraClass);
}

VST_MODULE_EXPORT bool InitDll() {
  return IPluginModule::InitDll();
}
VST_MODULE_EXPORT bool ExitDll() {
  return IPluginModule::ExitDll();
}

#if VELMORA_PLATFORM_WINDOWS
// The loader's attach notification; declared with the Win32 types' own widths (BOOL int,
// HINSTANCE a pointer, DWORD 32-bit), so no system header is needed here.
extern "C" int __stdcall DllMain(void* instance, unsigned long reason, void* /*reserved*/) {
  constexpr unsigned long kProcessAttach = 1;
  if (reason == kProcessAttach)
    IPluginModule::RecordInstance(instance);
  return 1;
}
#else
// Linux hosts call these instead of InitDll / ExitDll; the dlopen handle is the instance.
VST_MODULE_EXPORT bool ModuleEntry(void* sharedLibraryHandle) {
  IPluginModule::RecordInstance(sharedLibraryHandle);
  return IPluginModule::InitDll();
}
VST_MODULE_EXPORT bool ModuleExit() {
  return IPluginModule::ExitDll();
}
#endif

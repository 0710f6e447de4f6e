#pragma once

#include "platform/vst3sdk/FUID.h"
#include "platform/vst3sdk/IPluginFactory.h"
#include "vst3/IPluginClass.h"

// Module-wide state and the work behind the module's entry points: the instance handle the
// operating system gives the module, the handle through which the editor loads resources
// (null until InitDll), and the one live factory.
class IPluginModule {
public:
  // The operating system attached the module (Windows: DLL_PROCESS_ATTACH; Linux: ModuleEntry).
  static void RecordInstance(void* instance);
  static void* GetInstanceHandle();
  // The resource handle becomes the instance handle. Answers true; may be called again.
  static bool InitDll();
  static bool ExitDll();  // nothing to undo; answers true
  static void* GetResourceHandle();

  // The live factory with one more reference, or a new one (count 1, owned by the caller)
  // with the class registered. When its last reference goes, the next call makes a new one.
  // The records are built once per module. Null only when no memory can be had.
  static vst::IPluginFactory* GetPluginFactory(const IPluginClass& pluginClass);

  // (0xF2AEE70D, 0x00DE4F4E, vendor code, plug-in code) in the OS's byte order.
  static vst::FUID ClassId(const IPluginClass& pluginClass);
};

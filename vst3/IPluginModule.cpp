/*
 * Builds the module's plug-in factory from an IPluginClass and hands out a single shared instance
 * of it while references remain. GetPluginFactory fills the factory and class records, remembers
 * the class and registers CreateInstance, which later reads that remembered class to make effects.
 * One mutex covers both finding the live factory and releasing it, so a caller cannot be given one
 * that is being destroyed. InitDll copies the recorded instance handle, so RecordInstance has to
 * come first.
 */
#include "vst3/IPluginModule.h"

#include "vst3/GuardedCall.h"

#include "platform/vst3sdk/CPluginFactory.h"
#include "vst3/IEffectVST3.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

using namespace vst;

namespace {

std::atomic<void*> instanceHandle{nullptr};
std::atomic<void*> resourceHandle{nullptr};
// Only the address is kept and CreateInstance reads through it later, so the IPluginClass must
// outlive every factory call.
std::atomic<const IPluginClass*> registeredClass{nullptr};

// Guards the factory pointer against a release to zero meeting a new GetPluginFactory.
std::mutex& FactoryMutex() {
  static std::mutex mutex;
  return mutex;
}

class ModuleFactory;
ModuleFactory* liveFactory = nullptr;  // under FactoryMutex

class ModuleFactory final : public CPluginFactory {
public:
  using CPluginFactory::CPluginFactory;
  // Runs inside release(), which holds the mutex.
  ~ModuleFactory() override { liveFactory = nullptr; }
  // The last release runs the destructor with the mutex still held, so liveFactory is null again
  // before GetPluginFactory can look at it.
  uint32 PLUGIN_API release() noexcept override {
    return GuardedValue<uint32>("the factory's release", 1u, [&] {
      std::lock_guard<std::mutex> guard(FactoryMutex());
      return CPluginFactory::release();
    });
  }
};

void CopyText(char8* field, size_t size, const char* text) {
  // Text too long for the field is cut and still null-terminated; a null text gives an empty
  // field.
  std::snprintf(field, size, "%s", text ? text : "");
}

PFactoryInfo MakeFactoryInfo(const IPluginClass& c) {
  PFactoryInfo info;
  std::memset(&info, 0, sizeof info);
  CopyText(info.vendor, sizeof info.vendor, c.vendorName);
  CopyText(info.url, sizeof info.url, c.vendorUrl);
  CopyText(info.email, sizeof info.email, c.vendorEmail);
  info.flags = PFactoryInfo::kUnicode;
  return info;
}

PClassInfo2 MakeClassInfo(const IPluginClass& c) {
  PClassInfo2 info;
  std::memset(&info, 0, sizeof info);
  IPluginModule::ClassId(c).toTUID(info.cid);
  info.cardinality = kManyInstances;
  CopyText(info.category, sizeof info.category, kVstAudioEffectClass);
  CopyText(info.name, sizeof info.name, c.effectName);
  info.classFlags = kSimpleModeSupported;
  CopyText(info.subCategories, sizeof info.subCategories, c.subCategories);
  // vendor stays empty: hosts fall back to the factory's
  const uint32_t v = static_cast<uint32_t>(c.versionCode);
  // For example, 0x00010203 gives 1, 2 and 3, shown as "1.2.3".
  std::snprintf(info.version, sizeof info.version, "%u.%u.%u", (v >> 16) & 0xFFFFu,
                (v >> 8) & 0xFFu, v & 0xFFu);
  CopyText(info.sdkVersion, sizeof info.sdkVersion, "VST 3.6.0");
  return info;
}

// The class's create function: one instance, made under the module-wide creation lock, handed
// out as its IAudioProcessor (the factory then asks it for what the host wants).
FUnknown* CreateInstance(void*) {
  const IPluginClass* c = registeredClass.load();
  if (!c || !c->create)
    return nullptr;
  IEffectVST3* effect = nullptr;
  {
    static std::mutex creation;
    // This lock is separate from FactoryMutex, so a slow create does not hold up GetPluginFactory
    // or release.
    std::lock_guard<std::mutex> guard(creation);
    effect = c->create();
  }
  return effect ? static_cast<IAudioProcessor*>(effect) : nullptr;
}

}  // namespace

void IPluginModule::RecordInstance(void* instance) {
  instanceHandle.store(instance);
}
void* IPluginModule::GetInstanceHandle() {
  return instanceHandle.load();
}
void* IPluginModule::GetResourceHandle() {
  return resourceHandle.load();
}

bool IPluginModule::InitDll() {
  resourceHandle.store(instanceHandle.load());
  return true;
}

bool IPluginModule::ExitDll() {
  return true;
}

FUID IPluginModule::ClassId(const IPluginClass& c) {
  return FUID(0xF2AEE70D, 0x00DE4F4E, static_cast<uint32>(c.vendorId),
              static_cast<uint32>(c.uniqueId));
}

IPluginFactory* IPluginModule::GetPluginFactory(const IPluginClass& c) {
  try {
    std::lock_guard<std::mutex> guard(FactoryMutex());
    if (liveFactory) {
      liveFactory->addRef();
      return liveFactory;
    }
    // Both records are built from the class of the first call and reused by later factories, so
    // each call must pass the same class.
    static const PFactoryInfo factoryInfo = MakeFactoryInfo(c);
    static const PClassInfo2 classInfo = MakeClassInfo(c);
    registeredClass.store(&c);
    auto* factory = new ModuleFactory(factoryInfo);
    // Set before registration; if that fails, the destructor run by the delete below clears it
    // again.
    liveFactory = factory;
    if (!factory->registerClass(&classInfo, CreateInstance)) {
      delete factory;  // nobody else has it; its release() would take the mutex held here
      return nullptr;
    }
    return factory;
  } catch (...) {
    VELMORA_REPORT_SWALLOWED("GetPluginFactory");
    return nullptr;
  }
}

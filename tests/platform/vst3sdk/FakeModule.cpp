// A minimal module for the loader tests: one class from CPluginFactory, the entry points of the OS.
// Built twice; with FAKE_MODULE_REFUSES its entry point refuses to load.
#include <cstring>

#include "platform/vst3sdk/CPluginFactory.h"
#include "platform/vst3sdk/ModuleEntryPoints.h"
#include "platform/vst3sdk/SingleComponentEffect.h"

namespace {

using namespace vst;

const FUID kFakeCid(0x0BADF00D, 0x12345678, 0x5665786F, 0x4B71377A);
// The live factory, without a reference of its own; FakeFactory's destructor resets it, so a later
// GetPluginFactory call builds a new one instead of returning a dead pointer.
CPluginFactory* gFactory = nullptr;
int gEntered = 0;

class FakeEffect : public SingleComponentEffect {};

FUnknown* createFake(void*) {
  return static_cast<IAudioProcessor*>(new FakeEffect);
}

class FakeFactory : public CPluginFactory {
public:
  using CPluginFactory::CPluginFactory;
  ~FakeFactory() override { gFactory = nullptr; }
};

// Returning false makes the module's entry point report failure; otherwise each successful entry
// is counted for leave to match.
bool enter() {
#ifdef FAKE_MODULE_REFUSES
  return false;
#else
  ++gEntered;
  return true;
#endif
}

// True while exits do not outnumber entries: after one entry the first call gives 0 and succeeds,
// a second gives -1 and fails.
bool leave() {
  return --gEntered >= 0;
}

}  // namespace

// Each caller receives one reference to release. The first call hands over the one from new; later
// calls share the same factory and add another.
VST_MODULE_EXPORT IPluginFactory* PLUGIN_API GetPluginFactory() {
  if (gFactory != nullptr) {
    gFactory->addRef();
    return gFactory;
  }
  PFactoryInfo info;
  std::memset(&info, 0, sizeof info);
  std::strcpy(info.vendor, "Fake Vendor");
  info.flags = PFactoryInfo::kUnicode;
  gFactory = new FakeFactory(info);
  PClassInfo2 c;
  std::memset(&c, 0, sizeof c);
  kFakeCid.toTUID(c.cid);
  c.cardinality = kManyInstances;
  std::strcpy(c.category, kVstAudioEffectClass);
  std::strcpy(c.name, "Fake");
  gFactory->registerClass(&c, createFake);
  return gFactory;
}

#ifdef _WIN32
VST_MODULE_EXPORT bool InitDll() {
  return enter();
}
VST_MODULE_EXPORT bool ExitDll() {
  return leave();
}
#else
VST_MODULE_EXPORT bool ModuleEntry(void*) {
  return enter();
}
VST_MODULE_EXPORT bool ModuleExit() {
  return leave();
}
#endif

// The module's class factory: descriptive records and one create function per class.
// Records are stored with every text field terminated and zero-filled behind the text, and
// each class is answered in all three record forms (8-bit forms narrowed by low byte).
#pragma once

#include <vector>

#include "platform/vst3sdk/FObject.h"
#include "platform/vst3sdk/IPluginFactory3.h"
#include "platform/vst3sdk/IPtr.h"

namespace vst {

// Makes one instance with a count of 1 (null if none was made). The factory queries the
// requested interface on it and then drops that first reference.
using CreateFunction = FUnknown* (*)(void* context);

class CPluginFactory : public FObject, public IPluginFactory3 {
public:
  explicit CPluginFactory(const PFactoryInfo& info);
  ~CPluginFactory() override;

  // False if an argument is null, the class ID is already registered, or memory runs out.
  bool registerClass(const PClassInfo* info, CreateFunction create, void* context = nullptr);
  bool registerClass(const PClassInfo2* info, CreateFunction create, void* context = nullptr);
  bool registerClass(const PClassInfoW* info, CreateFunction create, void* context = nullptr);
  bool isClassRegistered(const FUID& cid) const;
  FUnknown* getHostContext() const { return hostContext_.get(); }

  const char8* className() const override { return "CPluginFactory"; }
  bool isTypeOf(const char8* name, bool askBaseClass = true) const override;

  // FUnknown: FUnknown, IPluginFactory, IPluginFactory2, IPluginFactory3.
  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) noexcept override;
  VST_REFCOUNT_METHODS(FObject)

  tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) noexcept override;
  int32 PLUGIN_API countClasses() noexcept override;
  tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) noexcept override;
  // Unknown class or interface: kNoInterface with a null result. A create function that
  // throws is answered kOutOfMemory or kInternalError, also with a null result.
  tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) noexcept override;
  tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) noexcept override;
  tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) noexcept override;
  // Keeps the context with a reference (null forgets it).
  tresult PLUGIN_API setHostContext(FUnknown* context) noexcept override;

private:
  struct ClassEntry {
    PClassInfo2 info2;
    PClassInfoW infoW;
    CreateFunction create;
    void* context;
  };
  bool addEntry(const ClassEntry& entry);
  const ClassEntry* entryAt(int32 index) const;

  PFactoryInfo factoryInfo_;
  std::vector<ClassEntry> classes_;
  IPtr<FUnknown> hostContext_;
};

}  // namespace vst

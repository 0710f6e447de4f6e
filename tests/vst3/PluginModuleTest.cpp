// Module-wide state behind the entry points: handles and the one live factory.
#include "vst3/IPluginModule.h"

#include "platform/vst3sdk/IPluginFactory2.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vst;

namespace {

// Set by CreateNothing, so the factory test can tell a create function that ran and returned null
// from one that was never called.
bool created = false;
IEffectVST3* CreateNothing() {
  created = true;
  return nullptr;
}

const IPluginClass kClass = {"Test Plugin",
                             "Test Vendor",
                             "https://test.example",
                             "info@test.example",
                             0x54737476 /* Tstv */,
                             0x54737470 /* Tstp */,
                             0x000A0B0C,
                             "Fx|Test",
                             CreateNothing};

TEST(PluginModule, ResourceHandleFollowsTheInstanceOnlyAtInitDll) {
  int instance = 0;
  // Holds only while nothing earlier in this process has called InitDll, since the handles are
  // module-wide.
  EXPECT_EQ(IPluginModule::GetResourceHandle(), nullptr);
  IPluginModule::RecordInstance(&instance);
  EXPECT_EQ(IPluginModule::GetInstanceHandle(), &instance);
  EXPECT_EQ(IPluginModule::GetResourceHandle(), nullptr);
  EXPECT_TRUE(IPluginModule::InitDll());
  EXPECT_EQ(IPluginModule::GetResourceHandle(), &instance);
  EXPECT_TRUE(IPluginModule::InitDll());
  EXPECT_TRUE(IPluginModule::ExitDll());
}

TEST(PluginModule, OneLiveFactoryRebuiltAfterItsLastRelease) {
  IPluginFactory* first = IPluginModule::GetPluginFactory(kClass);
  ASSERT_NE(first, nullptr);
  // The second call returns the same object with one more reference, so two releases are due: the
  // first leaves 1, the second 0.
  EXPECT_EQ(IPluginModule::GetPluginFactory(kClass), first);
  EXPECT_EQ(first->release(), 1u);
  EXPECT_EQ(first->release(), 0u);

  // The new factory may land at the old address, so the pointers are not compared.
  IPluginFactory* again = IPluginModule::GetPluginFactory(kClass);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->countClasses(), 1);
  void* factory2 = nullptr;
  ASSERT_EQ(again->queryInterface(IPluginFactory2::iid, &factory2), kResultOk);
  PClassInfo2 info;
  ASSERT_EQ(static_cast<IPluginFactory2*>(factory2)->getClassInfo2(0, &info), kResultOk);
  // Gives back the reference queryInterface added; otherwise the last release below could not
  // reach 0.
  static_cast<IPluginFactory2*>(factory2)->release();
  EXPECT_STREQ(info.name, "Test Plugin");
  // One byte per part: 0x000A0B0C gives 0x0A, 0x0B, 0x0C, printed in decimal as 10.11.12.
  EXPECT_STREQ(info.version, "10.11.12");
  EXPECT_STREQ(info.subCategories, "Fx|Test");
  EXPECT_EQ(std::memcmp(info.cid, IPluginModule::ClassId(kClass).data(), 16), 0);

  // A create function that makes nothing gives no instance.
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(again->createInstance(info.cid, FUnknown::iid, &obj), kNoInterface);
  // obj started non-null, so this shows that the failed call cleared it.
  EXPECT_EQ(obj, nullptr);
  EXPECT_TRUE(created);
  EXPECT_EQ(again->release(), 0u);
}

TEST(PluginModule, ClassIdWords) {
  const FUID id = IPluginModule::ClassId(kClass);
  EXPECT_EQ(id.word(0), 0xF2AEE70Du);
  EXPECT_EQ(id.word(1), 0x00DE4F4Eu);
  // The last two words are the two codes of kClass, in the order they stand there.
  EXPECT_EQ(id.word(2), 0x54737476u);
  EXPECT_EQ(id.word(3), 0x54737470u);
}

}  // namespace

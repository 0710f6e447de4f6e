// The module's factory and class records, and instance creation, as a host finds them.
#include "tests/module/LibraryReference.h"
#include "tests/module/ModuleHost.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace moduletest {
namespace {

using GetFactory = IPluginFactory*(PLUGIN_API*)();

TEST_F(ModuleTest, FactoryInfoAndTheOneClass) {
  PFactoryInfo info;
  // Filling the record with 0x55 first makes any byte the factory leaves unwritten visible: the
  // last vendor byte can read 0 only because the factory wrote it.
  std::memset(&info, 0x55, sizeof info);
  ASSERT_EQ(Factory().getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Nordwend");
  EXPECT_EQ(info.flags, 16);
  EXPECT_EQ(info.vendor[sizeof info.vendor - 1], 0);  // zero-filled behind the text
  ASSERT_EQ(Factory().countClasses(), 1);

  PClassInfo2 c;
  std::memset(&c, 0x55, sizeof c);
  ASSERT_EQ(queryPtr<IPluginFactory2>(&Factory())->getClassInfo2(0, &c), kResultOk);
  EXPECT_EQ(std::memcmp(c.cid, kVelmoraCid.data(), 16), 0);
  EXPECT_EQ(c.cardinality, 0x7FFFFFFF);
  EXPECT_STREQ(c.category, "Audio Module Class");
  EXPECT_STREQ(c.name, "Velmora");
  EXPECT_EQ(c.classFlags, 2u);
  EXPECT_STREQ(c.subCategories, "Fx|Delay");
  EXPECT_STREQ(c.vendor, "");
  EXPECT_STREQ(c.version, VELMORA_PROJECT_VERSION);  // CMakeLists.txt's project version
  EXPECT_STREQ(c.sdkVersion, "VST 3.6.0");
  // Index 63 held 0x55 before the call, so a 0 here means the field was written well past the
  // short version text.
  EXPECT_EQ(c.sdkVersion[63], 0);

  PClassInfoW w;
  ASSERT_EQ(queryPtr<IPluginFactory3>(&Factory())->getClassInfoUnicode(0, &w), kResultOk);
  EXPECT_EQ(Narrow(w.name), "Velmora");
  EXPECT_EQ(Narrow(w.version), VELMORA_PROJECT_VERSION);
  PClassInfo plain;
  ASSERT_EQ(Factory().getClassInfo(0, &plain), kResultOk);
  EXPECT_STREQ(plain.category, "Audio Module Class");
  // With one class, 0 is the only valid index; 1 is the first past the end and -1 lies below the
  // range, and both must be refused.
  EXPECT_EQ(queryPtr<IPluginFactory2>(&Factory())->getClassInfo2(1, &c), kInvalidArgument);
  EXPECT_EQ(Factory().getClassInfo(-1, &plain), kInvalidArgument);
}

TEST_F(ModuleTest, ClassIdBytesFollowTheOs) {
#ifdef _WIN32
  // On Windows the first word is stored low byte first, so 0xF2AEE70D becomes 0D E7 AE F2, and the
  // second as two 16-bit halves, so 0x00DE4F4E becomes DE 00 4E 4F. Elsewhere both words keep
  // their written order. The last eight bytes are the same on either side.
  const unsigned char expected[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                                      'V',  'e',  'x',  'o',  'K',  'q',  '7',  'z'};
#else
  const unsigned char expected[16] = {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E,
                                      'V',  'e',  'x',  'o',  'K',  'q',  '7',  'z'};
#endif
  PClassInfo c;
  ASSERT_EQ(Factory().getClassInfo(0, &c), kResultOk);
  // The bytes are spelled out because a comparison with kVelmoraCid would pass for any layout that
  // the constant and the factory share.
  EXPECT_EQ(std::memcmp(c.cid, expected, 16), 0);
}

TEST_F(ModuleTest, CreateInstanceByClassAndInterface) {
  for (const FUID* iid :
       {&IComponent::iid, &IAudioProcessor::iid, &FUnknown::iid, &IEditController::iid}) {
    void* obj = nullptr;
    ASSERT_EQ(Factory().createInstance(kVelmoraCid, *iid, &obj), kResultOk);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(static_cast<FUnknown*>(obj)->release(), 0u);  // the caller held the only reference
  }
  // Differs from kVelmoraCid in the last byte only, 7B instead of 7A, so a comparison that stops
  // short of 16 bytes would accept it.
  const FUID otherClass(0xF2AEE70D, 0x00DE4F4E, 0x5665786F, 0x4B71377B);
  const FUID unknownInterface(0x12345678, 0x9ABCDEF0, 0x12345678, 0x9ABCDEF0);
  const std::pair<const FUID*, const FUID*> refused[] = {{&otherClass, &IComponent::iid},
                                                         {&kVelmoraCid, &unknownInterface},
                                                         {&kVelmoraCid, &IPluginFactory::iid}};
  for (const auto& [cid, iid] : refused) {
    // Starts as a non-null value, so the null check below proves that a refused call clears the
    // caller's pointer.
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(Factory().createInstance(*cid, *iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
  }
  void* obj = nullptr;
  // Any failure code will do for a null class ID; only success is ruled out.
  EXPECT_NE(Factory().createInstance(nullptr, IComponent::iid, &obj), kResultOk);
}

TEST_F(ModuleTest, OneLiveFactoryAndANewOneAfterTheLastRelease) {
  for (const FUID* iid :
       {&IPluginFactory::iid, &IPluginFactory2::iid, &IPluginFactory3::iid, &FUnknown::iid}) {
    void* obj = nullptr;
    ASSERT_EQ(Factory().queryInterface(*iid, &obj), kResultOk);
    // Every successful query adds a reference, which must be given back or the count of 2 expected
    // below would be exceeded.
    static_cast<FUnknown*>(obj)->release();
  }
  LibraryReference library(module->path());
  ASSERT_TRUE(library.IsLoaded());
  const auto getFactory = reinterpret_cast<GetFactory>(library.Symbol("GetPluginFactory"));
  ASSERT_NE(getFactory, nullptr);
  IPluginFactory* again = getFactory();
  EXPECT_EQ(again, module->factory());
  // One reference belongs to the module's loader and one to the getFactory call just made.
  EXPECT_EQ(RefCount(again), 2u);
  again->release();

  module.reset();  // the loader releases its factory and lets go; our reference keeps the binary
  ASSERT_TRUE(library.Enter());
  IPluginFactory* fresh = getFactory();
  ASSERT_NE(fresh, nullptr);
  // The count shows a new life of the factory; its address proves nothing, since the allocator may
  // reuse the old one.
  EXPECT_EQ(RefCount(fresh), 1u);
  ASSERT_EQ(fresh->countClasses(), 1);
  void* obj = nullptr;
  ASSERT_EQ(fresh->createInstance(kVelmoraCid, IAudioProcessor::iid, &obj), kResultOk);
  static_cast<IAudioProcessor*>(obj)->release();
  // Reaching 0 also shows that the released instance left no reference to the factory behind.
  EXPECT_EQ(fresh->release(), 0u);
  EXPECT_TRUE(library.Leave());
}

TEST_F(ModuleTest, FactoriesAndInstancesFromManyThreads) {
  LibraryReference library(module->path());
  const auto getFactory = reinterpret_cast<GetFactory>(library.Symbol("GetPluginFactory"));
  ASSERT_NE(getFactory, nullptr);
  module.reset();  // so that the count keeps falling to zero between the threads' calls
  ASSERT_TRUE(library.Enter());
  // Threads only count their failures here, and the test checks the total once they have all
  // joined.
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  // Four threads make 200 calls each, 800 in all; i % 20 == 0 holds for 10 of every 200, so 40
  // instances are created among them.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        IPluginFactory* factory = getFactory();
        if (!factory || factory->countClasses() != 1)
          ++failures;
        if (factory && i % 20 == 0) {
          void* obj = nullptr;
          if (factory->createInstance(kVelmoraCid, IComponent::iid, &obj) != kResultOk)
            ++failures;
          if (obj)
            static_cast<IComponent*>(obj)->release();
        }
        if (factory)
          factory->release();
      }
    });
  }
  // Joining must come before Leave, and before the locals the threads use by reference go out of
  // scope.
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_TRUE(library.Leave());
}

}  // namespace
}  // namespace moduletest

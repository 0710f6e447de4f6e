// Loading a module as a host does: plain binary, bundle folder, and the failures with their texts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/vst3sdk/IComponent.h"
#include "platform/vst3sdk/IPluginFactory2.h"
#include "platform/vst3sdk/IPtr.h"
#include "tools/vst3host/Module.h"

namespace vst::host {
namespace {

namespace fs = std::filesystem;

// expectWorkingFactory passes this ID to createInstance, so the fake module has to offer a class
// under the same four words.
const FUID kFakeCid(0x0BADF00D, 0x12345678, 0x5665786F, 0x4B71377A);

#ifdef _WIN32
// With the extension below, this gives the path inside a bundle, such as
// Contents/x86_64-win/Fake.vst3.
const char* const kArchFolder = "x86_64-win";
const char* const kBinaryExtension = ".vst3";
#else
const char* const kArchFolder = "x86_64-linux";
const char* const kBinaryExtension = ".so";
#endif

// The ASSERT macros leave only this helper, not the test that called it, so the caller carries on
// after a failure here.
void expectWorkingFactory(const Module& module) {
  IPluginFactory* factory = module.factory();
  ASSERT_NE(factory, nullptr);
  auto factory2 = queryPtr<IPluginFactory2>(factory);
  ASSERT_TRUE(factory2);
  PClassInfo2 info;
  ASSERT_EQ(factory2->getClassInfo2(0, &info), kResultOk);
  EXPECT_STREQ(info.name, "Fake");
  void* obj = nullptr;
  ASSERT_EQ(factory->createInstance(kFakeCid, IComponent::iid, &obj), kResultOk);
  // createInstance hands over one reference and adopt takes it without adding another. The
  // component is thus released when the helper returns, while the caller's module is still loaded;
  // its code lives in that library.
  auto component = IPtr<IComponent>::adopt(static_cast<IComponent*>(obj));
  // info.cid only serves as a spare ID buffer for the call; its content is not read afterwards.
  EXPECT_EQ(component->getControllerClassId(info.cid), kNotImplemented);
}

// A fresh folder per test; the clock keeps builds that test at the same time apart.
struct TempFolder {
  // current_test_info() is null when no test is running, so this type can only be created inside a
  // test body.
  fs::path path = fs::temp_directory_path() /
                  ("vst3host-test-" +
                   std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempFolder() { fs::create_directories(path); }
  ~TempFolder() {
    // The overload with an error code does not report a failed removal by exception, which would
    // end the program if it left a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

TEST(Module, LoadsAPlainBinary) {
  // A text is already there to show that a successful load clears it.
  std::string error = "stale";
  auto module = Module::load(FAKE_MODULE_PATH, error);
  ASSERT_TRUE(module) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(module->path(), FAKE_MODULE_PATH);
  expectWorkingFactory(*module);
}

TEST(Module, LoadsABundleFolderByItsName) {
  TempFolder temp;
  const fs::path bundle = temp.path / "Fake.vst3";
  const fs::path binary =
      bundle / "Contents" / kArchFolder / (std::string("Fake") + kBinaryExtension);
  fs::create_directories(binary.parent_path());
  fs::copy_file(FAKE_MODULE_PATH, binary);

  EXPECT_EQ(Module::binaryPath(bundle.u8string()), binary.u8string());
  // A trailing slash leaves std::filesystem with an empty file name, so the bundle's name "Fake"
  // has to be found in spite of it.
  EXPECT_EQ(Module::binaryPath(bundle.u8string() + "/"), binary.u8string());
  std::string error;
  auto module = Module::load(bundle.u8string(), error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->path(), binary.u8string());
  expectWorkingFactory(*module);
}

TEST(Module, LoadingTwiceSharesTheFactoryAndUnloadsCleanly) {
  std::string error;
  auto first = Module::load(FAKE_MODULE_PATH, error);
  auto second = Module::load(FAKE_MODULE_PATH, error);
  ASSERT_TRUE(first && second) << error;
  EXPECT_EQ(first->factory(), second->factory());  // one library, one factory, two references
  // Dropping one handle must leave the library loaded for the other, whose factory is used next.
  first.reset();
  expectWorkingFactory(*second);
}

TEST(Module, FailuresSayWhy) {
  TempFolder temp;
  const fs::path emptyBundle = temp.path / "Empty.vst3";
  fs::create_directories(emptyBundle);
  const fs::path notALibrary = temp.path / (std::string("junk") + kBinaryExtension);
  std::FILE* junk = std::fopen(notALibrary.u8string().c_str(), "wb");
  ASSERT_NE(junk, nullptr);
  std::fputs("junk", junk);
  std::fclose(junk);

  // The rows fail at successive stages: no file, a bundle folder without a binary, a file that is
  // no library, and a library whose entry function refuses.
  const struct {
    std::string path;
    std::string expectedStart;
  } rows[] = {
      {(temp.path / "missing.so").u8string(), "no module binary at"},
      {emptyBundle.u8string(), "no module binary at"},
      {notALibrary.u8string(), "cannot load"},
#ifdef _WIN32
      {FAKE_REFUSING_MODULE_PATH, "InitDll of"},
#else
      {FAKE_REFUSING_MODULE_PATH, "ModuleEntry of"},
#endif
  };
  for (const auto& r : rows) {
    std::string error;
    EXPECT_FALSE(Module::load(r.path, error)) << r.path;
    // rfind with position 0 can match only at the very start, so this is a prefix test; the rest
    // of the message may vary.
    EXPECT_EQ(error.rfind(r.expectedStart, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace vst::host

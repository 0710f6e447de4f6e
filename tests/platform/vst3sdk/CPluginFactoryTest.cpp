// The factory with a fake class: records byte for byte, instance creation and its failures.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/vst3sdk/CPluginFactory.h"
#include "platform/vst3sdk/IPtr.h"
#include "platform/vst3sdk/SingleComponentEffect.h"

namespace vst {
namespace {

int gCreated = 0;
int gDestroyed = 0;

class FakeEffect : public SingleComponentEffect {
public:
  FakeEffect() { ++gCreated; }
  ~FakeEffect() override { ++gDestroyed; }
};

// The expectation proves that the context given at registration reaches the create function
// unchanged. The cast picks one interface as the path to FUnknown. The new object starts with one
// reference, which passes to the caller.
FUnknown* createFake(void* context) {
  EXPECT_EQ(context, &gCreated);
  return static_cast<IAudioProcessor*>(new FakeEffect);
}
// An object whose queryInterface throws (the plug-in's own classes cannot: theirs are noexcept).
class QueryThrows : public FObject, public IPluginBase {
public:
  QueryThrows() { ++gCreated; }
  ~QueryThrows() override { ++gDestroyed; }
  // Declared without noexcept on purpose: a throw out of a noexcept override would end the process
  // before the factory could turn it into a result code.
  tresult PLUGIN_API queryInterface(const TUID, void**) override { throw std::runtime_error("no"); }
  VST_REFCOUNT_METHODS(FObject)
  tresult PLUGIN_API initialize(FUnknown*) noexcept override { return kResultOk; }
  tresult PLUGIN_API terminate() noexcept override { return kResultOk; }
};

FUnknown* createNothing(void*) {
  return nullptr;
}
FUnknown* createQueryThrows(void*) {
  return static_cast<IPluginBase*>(new QueryThrows);
}
FUnknown* createThrowing(void*) {
  throw std::runtime_error("no");
}

const FUID kFakeCid(0xF2AEE70D, 0x00DE4F4E, 0x5665786F, 0x4B71377A);
const FUID kNullCid(0x00000000, 0x00000000, 0x00000000, 0x00000001);  // zeros before the last byte
const FUID kThrowCid(0x11111111, 0, 0, 0);
const FUID kQueryThrowsCid(0x22222222, 0, 0, 0);

// Builds the expected image of a text field: zeros throughout, then at most N - 1 characters, so
// the last byte stays a terminator and longer text is cut.
template <size_t N>
void fill(char8 (&field)[N], const char* text) {
  std::memset(field, 0, N);
  std::strncpy(field, text, N - 1);
}

PFactoryInfo factoryInfo() {
  PFactoryInfo info;
  std::memset(&info, 0x5A, sizeof info);  // garbage behind every text
  std::strcpy(info.vendor, "Nordwend");
  std::strcpy(info.url, "https://example.invalid");
  std::strcpy(info.email, "mail@example.invalid");
  info.flags = PFactoryInfo::kUnicode;
  return info;
}

// Makes a deliberately untidy record. The name fills its array without a terminator, so a reader
// must stop at the array's end, and the vendor is empty but has 0x5A bytes behind its first zero.
PClassInfo2 classInfo2(const FUID& cid) {
  PClassInfo2 info;
  std::memset(&info, 0x5A, sizeof info);
  cid.toTUID(info.cid);
  info.cardinality = kManyInstances;
  std::strcpy(info.category, kVstAudioEffectClass);
  std::memset(info.name, 'N', sizeof info.name);  // no terminator at all
  info.classFlags = kSimpleModeSupported;
  std::strcpy(info.subCategories, "Fx|Delay");
  info.vendor[0] = 0;
  std::strcpy(info.version, "1.2.0");
  std::strcpy(info.sdkVersion, "VST 3.6.0");
  return info;
}

struct FactoryFixture : ::testing::Test {
  CPluginFactory* factory = new CPluginFactory(factoryInfo());
  void SetUp() override {
    // The counters are globals that outlive a test, so they start again from zero here.
    gCreated = gDestroyed = 0;
    const PClassInfo2 info = classInfo2(kFakeCid);
    // The record is a local that dies with SetUp, yet the tests read it later, so the factory has
    // to keep its own copy.
    ASSERT_TRUE(factory->registerClass(&info, createFake, &gCreated));
  }
  void TearDown() override { factory->release(); }
};

// The output records are prefilled with 0xEE, so a byte the factory fails to write differs from
// the zeroed expectation and memcmp finds it.
TEST_F(FactoryFixture, RecordsAreByteExactAndZeroFilled) {
  PFactoryInfo expectedFactory;
  std::memset(&expectedFactory, 0, sizeof expectedFactory);
  fill(expectedFactory.vendor, "Nordwend");
  fill(expectedFactory.url, "https://example.invalid");
  fill(expectedFactory.email, "mail@example.invalid");
  expectedFactory.flags = PFactoryInfo::kUnicode;
  PFactoryInfo gotFactory;
  std::memset(&gotFactory, 0xEE, sizeof gotFactory);
  ASSERT_EQ(factory->getFactoryInfo(&gotFactory), kResultOk);
  EXPECT_EQ(std::memcmp(&gotFactory, &expectedFactory, sizeof gotFactory), 0);

  PClassInfo2 expected2;
  std::memset(&expected2, 0, sizeof expected2);
  kFakeCid.toTUID(expected2.cid);
  expected2.cardinality = kManyInstances;
  // Spelled out instead of using the constant given at registration, which pins the constant's
  // text too.
  fill(expected2.category, "Audio Module Class");
  fill(expected2.name, std::string(63, 'N').c_str());  // truncated to fit its terminator
  expected2.classFlags = kSimpleModeSupported;
  fill(expected2.subCategories, "Fx|Delay");
  fill(expected2.version, "1.2.0");
  fill(expected2.sdkVersion, "VST 3.6.0");
  PClassInfo2 got2;
  std::memset(&got2, 0xEE, sizeof got2);
  ASSERT_EQ(factory->getClassInfo2(0, &got2), kResultOk);
  EXPECT_EQ(std::memcmp(&got2, &expected2, sizeof got2), 0);

  PClassInfo got1;
  std::memset(&got1, 0xEE, sizeof got1);
  ASSERT_EQ(factory->getClassInfo(0, &got1), kResultOk);
  EXPECT_EQ(std::memcmp(&got1, &expected2, sizeof got1), 0);  // PClassInfo is PClassInfo2's prefix

  PClassInfoW expectedW;
  std::memset(&expectedW, 0, sizeof expectedW);
  kFakeCid.toTUID(expectedW.cid);
  expectedW.cardinality = kManyInstances;
  fill(expectedW.category, "Audio Module Class");
  // 63 characters, leaving the last element at zero as the terminator.
  for (int i = 0; i < 63; ++i)
    expectedW.name[i] = u'N';
  expectedW.classFlags = kSimpleModeSupported;
  fill(expectedW.subCategories, "Fx|Delay");
  const char16 version[] = u"1.2.0";
  const char16 sdk[] = u"VST 3.6.0";
  std::memcpy(expectedW.version, version, sizeof version);
  std::memcpy(expectedW.sdkVersion, sdk, sizeof sdk);
  PClassInfoW gotW;
  std::memset(&gotW, 0xEE, sizeof gotW);
  ASSERT_EQ(factory->getClassInfoUnicode(0, &gotW), kResultOk);
  EXPECT_EQ(std::memcmp(&gotW, &expectedW, sizeof gotW), 0);
}

TEST_F(FactoryFixture, CountsClassesAndRefusesBadIndexesAndDuplicates) {
  EXPECT_EQ(factory->countClasses(), 1);
  PClassInfo2 info;
  // With one class registered, index 1 is the first one past the end.
  EXPECT_EQ(factory->getClassInfo2(1, &info), kInvalidArgument);
  EXPECT_EQ(factory->getClassInfo2(-1, &info), kInvalidArgument);
  EXPECT_EQ(factory->getClassInfo2(0, nullptr), kInvalidArgument);
  EXPECT_EQ(factory->getFactoryInfo(nullptr), kInvalidArgument);
  const PClassInfo2 again = classInfo2(kFakeCid);
  // The same class id is refused even though no context is given this time.
  EXPECT_FALSE(factory->registerClass(&again, createFake));
  EXPECT_FALSE(factory->registerClass(static_cast<const PClassInfo2*>(nullptr), createFake));
  const PClassInfo2 other = classInfo2(kNullCid);
  // The id is new here, so the missing create function is the reason for the refusal.
  EXPECT_FALSE(factory->registerClass(&other, nullptr));
  EXPECT_EQ(factory->countClasses(), 1);
}

TEST_F(FactoryFixture, UnicodeRegistrationNarrowsForTheOlderRecords) {
  PClassInfoW w;
  std::memset(&w, 0, sizeof w);
  kNullCid.toTUID(w.cid);
  std::strcpy(w.category, kVstAudioEffectClass);
  // 0x0142 does not fit in a byte; its low byte 0x42 is 'B', which gives the narrow name "VBx".
  const char16 name[] = {u'V', 0x0142, u'x', 0};
  std::memcpy(w.name, name, sizeof name);
  ASSERT_TRUE(factory->registerClass(&w, createNothing));
  PClassInfo2 info2;
  // Index 1, because the fixture's class already holds index 0.
  ASSERT_EQ(factory->getClassInfo2(1, &info2), kResultOk);
  EXPECT_STREQ(info2.name, "VBx");  // low bytes
  EXPECT_TRUE(factory->isClassRegistered(kNullCid));
}

TEST_F(FactoryFixture, CreatesTheClassWithOneReferenceForTheCaller) {
  for (const FUID& iid :
       {IComponent::iid, IAudioProcessor::iid, FUnknown::iid, IEditController::iid}) {
    void* obj = nullptr;
    ASSERT_EQ(factory->createInstance(kFakeCid, iid, &obj), kResultOk);
    ASSERT_NE(obj, nullptr);
    auto* unknown = static_cast<FUnknown*>(obj);
    // Creation gives one reference and the interface query adds another, so the factory must drop
    // its own before returning; otherwise this release would answer 1 and the object would leak.
    EXPECT_EQ(unknown->release(), 0u);  // the caller held the only reference
  }
  EXPECT_EQ(gCreated, 4);
  EXPECT_EQ(gDestroyed, 4);
}

TEST_F(FactoryFixture, FailuresAnswerWithANullResult) {
  const PClassInfo2 nothing = classInfo2(kNullCid);
  const PClassInfo2 throwing = classInfo2(kThrowCid);
  ASSERT_TRUE(factory->registerClass(&nothing, createNothing));
  ASSERT_TRUE(factory->registerClass(&throwing, createThrowing));
  const PClassInfo2 queryThrows = classInfo2(kQueryThrowsCid);
  ASSERT_TRUE(factory->registerClass(&queryThrows, createQueryThrows));
  // Differs from the fixture's class id in the last byte alone, 7B against 7A, so a comparison
  // that stops early would find the wrong class.
  const FUID unknownCid(0xF2AEE70D, 0x00DE4F4E, 0x5665786F, 0x4B71377B);

  const struct {
    const char* name;
    const char8* cid;
    const char8* iid;
    tresult expected;
  } rows[] = {
      {"unknown class", unknownCid, IComponent::iid, kNoInterface},
      {"interface not offered", kFakeCid, IPluginFactory::iid, kNoInterface},
      {"create function made nothing", kNullCid, IComponent::iid, kNoInterface},
      {"create function threw", kThrowCid, IComponent::iid, kInternalError},
      {"instance query threw", kQueryThrowsCid, IComponent::iid, kInternalError},
      {"null class", nullptr, IComponent::iid, kInvalidArgument},
      {"null interface", kFakeCid, nullptr, kInvalidArgument},
  };
  for (const auto& r : rows) {
    // A non-null start value shows that the factory itself clears the result on failure.
    void* obj = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(factory->createInstance(r.cid, r.iid, &obj), r.expected) << r.name;
    EXPECT_EQ(obj, nullptr) << r.name;
  }
  // Two rows get as far as an object: the interface not offered makes a FakeEffect and the
  // throwing query makes a QueryThrows. The null interface is refused before anything is created.
  EXPECT_EQ(gCreated, 2);
  EXPECT_EQ(gCreated, gDestroyed);  // the refused instances did not leak
  EXPECT_EQ(factory->createInstance(kFakeCid, IComponent::iid, nullptr), kInvalidArgument);
}

TEST_F(FactoryFixture, AnswersItsInterfacesAndKeepsTheHostContext) {
  for (const FUID& iid :
       {FUnknown::iid, IPluginFactory::iid, IPluginFactory2::iid, IPluginFactory3::iid}) {
    void* obj = nullptr;
    ASSERT_EQ(factory->queryInterface(iid, &obj), kResultOk);
    // Each successful query added a reference; giving it back lets the count below return to the
    // fixture's single one.
    static_cast<FUnknown*>(obj)->release();
  }
  EXPECT_EQ(factory->getRefCount(), 1u);
  EXPECT_TRUE(factory->isTypeOf("CPluginFactory"));

  auto context = IPtr<FakeEffect>::adopt(new FakeEffect);
  EXPECT_EQ(factory->setHostContext(context->asUnknown()), kResultOk);
  // One reference is held by the local pointer and one by the factory. Setting a null context must
  // give the factory's back, or the host's object would never be freed.
  EXPECT_EQ(context->getRefCount(), 2u);
  EXPECT_EQ(factory->setHostContext(nullptr), kResultOk);
  EXPECT_EQ(context->getRefCount(), 1u);
}

}  // namespace
}  // namespace vst

// No allocation in the process call after the first blocks, counted inside the module (the
// test variant built with the shared allocation counter) and reached only through the interfaces.
#include "tests/module/LibraryReference.h"
#include "tests/module/ModuleHost.h"
#include "tools/vst3host/StereoBlock.h"

#include <cmath>

namespace moduletest {
namespace {

using CountProc = long long (*)();

template <class Sample>
void RunBlocks(IAudioProcessor& processor, int blocks, int maxBlock) {
  auto changes = IPtr<host::ParameterChanges>::adopt(new host::ParameterChanges);
  std::vector<Sample> in(static_cast<size_t>(4 * maxBlock)), out(in.size());
  for (int n = 0; n < blocks; ++n) {
    for (size_t i = 0; i < in.size(); ++i)
      in[i] = static_cast<Sample>(std::sin(0.001 * static_cast<double>(i + n)));
    changes->clear();
    for (ParamID id = 0; id < 4; ++id)
      changes->addChange(id, 0, ((n + static_cast<int>(id)) % 11) / 10.0);
    changes->addChange(kBypassId, 0, n % 5 == 0 ? 1.0 : 0.0);
    changes->addChange(kPresetId, 0, (n % 5) / 4.0);  // every slot, and 1.0 (none)
    // Short blocks, full blocks, blocks longer than the maximum, and parameter flushes.
    const int32 frames = n % 4 == 0 ? 0 : (n * 37) % (4 * maxBlock) + 1;
    ASSERT_EQ(ProcessMono<Sample>(processor, in.data(), out.data(), frames, changes.get()),
              kResultOk);
  }
}

TEST_F(ModuleTest, ProcessAllocatesNothingAfterTheFirstBlocks) {
  LibraryReference library(module->path());
  const auto count = reinterpret_cast<CountProc>(library.Symbol("VelmoraAllocationCount"));
  ASSERT_NE(count, nullptr) << "not the counting build of the module";
  for (int32 precision : {kSample32, kSample64}) {
    SCOPED_TRACE(precision == kSample64 ? "64-bit" : "32-bit");
    const int maxBlock = 256;
    Plugin p = CreateReady(precision, 48000.0, maxBlock);
    const auto run = [&](int blocks) {
      if (precision == kSample64) {
        RunBlocks<double>(*p.processor, blocks, maxBlock);
      } else {
        RunBlocks<float>(*p.processor, blocks, maxBlock);
      }
    };
    run(8);
    const long long before = count();
    run(400);
    EXPECT_EQ(count() - before, 0);
    // The count does count: creating an instance allocates.
    Create();
    EXPECT_GT(count(), before);
  }
}

// A new rate or maximum block size is set up on the user-interface thread; the audio thread's
// first blocks after it, of any length up to twice the new maximum, allocate nothing.
TEST_F(ModuleTest, FirstBlocksAfterANewSetUpAllocateNothing) {
  LibraryReference library(module->path());
  const auto count = reinterpret_cast<CountProc>(library.Symbol("VelmoraAllocationCount"));
  ASSERT_NE(count, nullptr) << "not the counting build of the module";
  struct SetUp {
    double rate;
    int32 maxBlock;
  };
  const SetUp setUps[] = {{48000.0, 256}, {96000.0, 256}, {96000.0, 2048}, {44100.0, 64}};
  for (int32 precision : {kSample32, kSample64}) {
    SCOPED_TRACE(precision == kSample64 ? "64-bit" : "32-bit");
    Plugin p = CreateReady(precision, 44100.0, 128);
    const auto block = [&](int32 frames) {
      if (precision == kSample64) {
        std::vector<double> in(static_cast<size_t>(frames), 0.25), out(in.size());
        return ProcessMono<double>(*p.processor, in.data(), out.data(), frames);
      }
      std::vector<float> in(static_cast<size_t>(frames), 0.25f), out(in.size());
      return ProcessMono<float>(*p.processor, in.data(), out.data(), frames);
    };
    ASSERT_EQ(block(128), kResultOk);
    for (const SetUp& s : setUps) {
      SCOPED_TRACE(testing::Message() << s.rate << " Hz, " << s.maxBlock << " frames");
      ASSERT_EQ(p.component->setActive(0), kResultOk);
      ProcessSetup setup{kRealtime, precision, s.maxBlock, s.rate};
      ASSERT_EQ(p.processor->setupProcessing(setup), kResultOk);
      ASSERT_EQ(p.component->setActive(1), kResultOk);
      // The host's arrays are made outside the counted span: one set per length.
      const int32 lengths[] = {s.maxBlock, 1, 2 * s.maxBlock};
      for (int32 frames : lengths) {
        std::vector<float> in32(static_cast<size_t>(frames), 0.5f), out32(in32.size());
        std::vector<double> in64(in32.begin(), in32.end()), out64(in64.size());
        const long long before = count();
        const tresult result =
            precision == kSample64
                ? ProcessMono<double>(*p.processor, in64.data(), out64.data(), frames)
                : ProcessMono<float>(*p.processor, in32.data(), out32.data(), frames);
        EXPECT_EQ(count() - before, 0) << frames << " frames";
        EXPECT_EQ(result, kResultOk);
      }
    }
  }
}

// The second line of the stereo layout is made when the host asks for stereo (on the set-up
// path); stereo blocks, bypassed or not, with every parameter and preset change, allocate nothing.
TEST_F(ModuleTest, TheStereoLineComesWithTheArrangementNotWithABlock) {
  LibraryReference library(module->path());
  const auto count = reinterpret_cast<CountProc>(library.Symbol("VelmoraAllocationCount"));
  ASSERT_NE(count, nullptr) << "not the counting build of the module";
  for (int32 precision : {kSample32, kSample64}) {
    SCOPED_TRACE(precision == kSample64 ? "64-bit" : "32-bit");
    Plugin p = CreateReady(precision, 48000.0, 256);
    ASSERT_EQ(p.component->setActive(0), kResultOk);
    SpeakerArrangement stereo = 0x3;
    const long long beforeArrangement = count();
    ASSERT_EQ(p.processor->setBusArrangements(&stereo, 1, &stereo, 1), kResultTrue);
    EXPECT_GT(count(), beforeArrangement);
    ASSERT_EQ(p.component->setActive(1), kResultOk);

    auto changes = IPtr<host::ParameterChanges>::adopt(new host::ParameterChanges);
    std::vector<double> l64(1024, 0.25), r64(1024, -0.5);
    std::vector<float> l32(l64.begin(), l64.end()), r32(r64.begin(), r64.end());
    double* ins64[] = {l64.data(), r64.data()};
    float* ins32[] = {l32.data(), r32.data()};
    const long long before = count();
    for (int n = 0; n < 200; ++n) {
      changes->clear();
      for (ParamID id = 0; id < 4; ++id)
        changes->addChange(id, 0, ((n + static_cast<int>(id)) % 11) / 10.0);
      changes->addChange(kBypassId, 0, n % 5 == 0 ? 1.0 : 0.0);
      changes->addChange(kPresetId, 0, (n % 5) / 4.0);
      const int32 frames = (n * 37) % 1024 + 1;  // up to four times the maximum, in place
      tresult result;
      if (precision == kSample64) {
        host::StereoBlock block(ins64, ins64, frames, changes.get());
        result = p.processor->process(block.data());
      } else {
        host::StereoBlock block(ins32, ins32, frames, changes.get());
        result = p.processor->process(block.data());
      }
      ASSERT_EQ(result, kResultOk);
    }
    EXPECT_EQ(count() - before, 0);
  }
}

}  // namespace
}  // namespace moduletest

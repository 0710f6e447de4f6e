// No allocation in the process call after the first blocks, counted inside the module (the
// test variant built with the shared allocation counter) and reached only through the interfaces.
#include "tests/module/LibraryReference.h"
#include "tests/module/ModuleHost.h"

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

}  // namespace
}  // namespace moduletest

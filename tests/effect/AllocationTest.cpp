// ProcessBlock allocates nothing once the first blocks of the longest size have run.
#include "tests/effect/VelmoraTestSupport.h"

#include "effect/VelmoraConstants.h"

#include <gtest/gtest.h>

#include "testing/AllocationCounter.h"

namespace {

TEST(VelmoraAllocation, BlocksAfterWarmUpAllocateNothing) {
  constexpr int kLongest = 4096;
  for (int preset = 0; preset < VelmoraConstants::kPresetCount; ++preset) {
    Velmora effect;
    ASSERT_TRUE(effect.LoadPreset(preset));
    effect.SetSampleRate(48000.0);
    effect.PrepareToProcess();
    std::vector<double> in = Noise(kLongest, 5), out(kLongest);
    double* inputs[] = {in.data()};
    double* outputs[] = {out.data()};
    // Buffers that grow on first use reach their full size here, outside the counted span.
    for (int warmUp = 0; warmUp < 3; ++warmUp)
      effect.ProcessBlock(inputs, outputs, kLongest);

    // Read after the vectors and the effect are set up, so their own allocations stay out of the
    // difference.
    const long long before = AllocationCount();
    for (int block = 0; block < 200; ++block) {
      // Every seventh block is full length; the others vary within 1 to 4096, for example 614
      // frames for block 1 and 809 for block 8.
      const int frames = block % 7 == 0 ? kLongest : 1 + (block * 613) % kLongest;
      effect.ProcessBlock(inputs, outputs, frames);
      // Blocks 25, 75, 125 and 175 change a parameter, so the blocks that follow a change are
      // counted as well.
      if (block % 50 == 25)
        SetParameter(effect, block % 4, 10.0 + block);
    }
    EXPECT_EQ(AllocationCount() - before, 0) << "preset " << preset;
  }
}

}  // namespace

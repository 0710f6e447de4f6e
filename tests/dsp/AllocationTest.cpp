// Counts every allocation of the program, to show that steady processing allocates nothing.
#include "testing/DelayChain.h"

#include "dsp/UniversalFixedDelayLineFilter.h"

#include <gtest/gtest.h>

#include "testing/AllocationCounter.h"

namespace {
// Allocations made by one block of `frames` through the chain.
long AllocationsOfBlock(DelayChain<Quorl::UniversalFixedDelayLineFilter>& chain,
                        std::int64_t frames) {
  static std::vector<double> in(4096, 0.25);
  static std::vector<double> out(4096);
  const long long before = AllocationCount();
  chain.Block(in.data(), out.data(), frames);
  return AllocationCount() - before;
}
}  // namespace

TEST(Allocation, ProcessingAllocatesOnlyForBlocksLongerThanAnyBefore) {
  DelayChain<Quorl::UniversalFixedDelayLineFilter> chain(192000);
  chain.line.SetDelay(100);
  chain.line.SetFeedback(0.5);
  EXPECT_GT(AllocationsOfBlock(chain, 512), 0);
  EXPECT_EQ(AllocationsOfBlock(chain, 256), 0);
  EXPECT_EQ(AllocationsOfBlock(chain, 512), 0);
  EXPECT_EQ(AllocationsOfBlock(chain, 0), 0);
  EXPECT_GT(AllocationsOfBlock(chain, 1024), 0);
  EXPECT_EQ(AllocationsOfBlock(chain, 1024), 0);
  EXPECT_EQ(AllocationsOfBlock(chain, 3), 0);

  // Settings and clearing the line between blocks allocate nothing either.
  const long long before = AllocationCount();
  chain.line.SetDelay(191999);
  chain.line.SetBlend(1.0);
  chain.line.SetFeedforward(-1.0);
  chain.line.FullSetup();
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(AllocationsOfBlock(chain, 1024), 0);
}

TEST(Allocation, RateChangeDropsEndpointStorageSoTheNextBlockAllocatesAgain) {
  DelayChain<Quorl::UniversalFixedDelayLineFilter> chain(64);
  EXPECT_GT(AllocationsOfBlock(chain, 256), 0);
  EXPECT_EQ(AllocationsOfBlock(chain, 256), 0);
  chain.SetRate(48000);
  EXPECT_GT(AllocationsOfBlock(chain, 256), 0);
  EXPECT_EQ(AllocationsOfBlock(chain, 256), 0);
}

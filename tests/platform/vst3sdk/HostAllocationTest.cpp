// Filling and clearing the per-block host objects allocates nothing once they are built,
// so a module test can count the allocations of a process call alone.
#include <gtest/gtest.h>

#include "testing/AllocationCounter.h"

#include "tools/vst3host/ParameterChanges.h"

namespace vst::host {
namespace {

TEST(ParameterChanges, FillingAndClearingDoNotAllocate) {
  ParameterChanges changes(8, 16);
  const long long before = AllocationCount();
  for (int block = 0; block < 100; ++block) {
    changes.clear();
    for (ParamID id = 0; id < 8; ++id)
      for (int32 offset = 0; offset < 16; ++offset)
        changes.addChange(id, 15 - offset, offset * 0.1);
    changes.addChange(99, 0, 1.0);  // refused when full: still nothing allocated
  }
  EXPECT_EQ(AllocationCount(), before);
  EXPECT_EQ(changes.getParameterCount(), 8);
  EXPECT_EQ(changes.getParameterData(7)->getPointCount(), 16);
}

}  // namespace
}  // namespace vst::host

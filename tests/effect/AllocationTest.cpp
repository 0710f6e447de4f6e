// ProcessBlock allocates nothing once the first blocks of the longest size have run.
#include "VelmoraTestSupport.h"

#include "effect/VelmoraConstants.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

// Out of line, so the compiler does not see malloc paired with a delete expression.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
// The nothrow forms too: memory from the library's own would reach the free() below.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
    for (int warmUp = 0; warmUp < 3; ++warmUp) effect.ProcessBlock(inputs, outputs, kLongest);

    const long before = allocations.load();
    for (int block = 0; block < 200; ++block) {
      const int frames = block % 7 == 0 ? kLongest : 1 + (block * 613) % kLongest;
      effect.ProcessBlock(inputs, outputs, frames);
      if (block % 50 == 25) SetParameter(effect, block % 4, 10.0 + block);
    }
    EXPECT_EQ(allocations.load() - before, 0) << "preset " << preset;
  }
}

}  // namespace

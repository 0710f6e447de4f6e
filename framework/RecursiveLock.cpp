#include "framework/RecursiveLock.h"

#include <chrono>
#include <thread>

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define VELMORA_SPIN_PAUSE() _mm_pause()
#else
#define VELMORA_SPIN_PAUSE() ((void)0)
#endif

void RecursiveLock::WaitAndAcquire(const void* self) {
  // About a microsecond of spinning covers the usual holder, a parameter or a short block on
  // another core; yielding covers a longer block; after that the holder may be waiting for this
  // very core, so the waiter sleeps.
  constexpr int kSpins = 64;
  constexpr int kYields = 64;
  for (int round = 0;; ++round) {
    const void* holder = nullptr;
    if (owner.load(std::memory_order_relaxed) == nullptr && Acquire(self, holder))
      return;
    if (round < kSpins)
      VELMORA_SPIN_PAUSE();
    else if (round < kSpins + kYields)
      std::this_thread::yield();
    else
      std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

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
  // Spinning covers the usual holder (a parameter, a state copy, a short block on another core);
  // yielding covers a long block. Only a holder that keeps the lock for more than a millisecond
  // (one that was preempted, or waits for this very core) makes the waiter sleep: a sleep lets a
  // holder of lower priority run on the waiter's core, but it can overshoot by a timer tick on some
  // systems, which the audio thread should not pay for the common short wait.
  constexpr int kSpins = 64;
  constexpr auto kYielding = std::chrono::milliseconds(1);
  const auto start = std::chrono::steady_clock::now();
  bool yielding = true;
  for (int round = 0;; ++round) {
    const void* holder = nullptr;
    if (owner.load(std::memory_order_relaxed) == nullptr && Acquire(self, holder))
      return;
    if (round < kSpins) {
      VELMORA_SPIN_PAUSE();
    } else if (yielding) {
      std::this_thread::yield();
      if (round % 16 == 0)
        yielding = std::chrono::steady_clock::now() - start < kYielding;
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }
}

#pragma once

#include <atomic>

#if defined(__has_builtin)
#if __has_builtin(__builtin_thread_pointer)
#define VELMORA_HAS_THREAD_POINTER 1
#endif
#endif

// A word that is the calling thread's alone while it runs, read without a call where the
// platform keeps it in a register: the address of the thread's own control block.
inline const void* ThisThreadToken() {
#if defined(VELMORA_HAS_THREAD_POINTER)
  return __builtin_thread_pointer();
#elif defined(_WIN64) && defined(__GNUC__)
  const void* block = nullptr;
  __asm__("movq %%gs:0x30, %0" : "=r"(block));  // the thread block's own address
  return block;
#else
  static thread_local char token;
  return &token;
#endif
}

// The plug-in's recursive lock, made for the audio thread that takes it once per block: taking
// it free costs one atomic exchange and releasing it one plain store, where a system mutex pays a
// second read-modify-write to find out whether a waiter must be woken. The price is that a waiter
// is never woken: it spins briefly, then yields for up to a millisecond, then sleeps in short steps
// until the lock is free. Every holder keeps it for a short time by design (a block, a parameter, a
// 36-byte copy; never across a call into the host), so a waiter waits about that long. Sleeping,
// rather than yielding for ever, lets a holder of lower priority run on the waiter's core.
class RecursiveLock {
public:
  RecursiveLock() = default;
  RecursiveLock(const RecursiveLock&) = delete;
  RecursiveLock& operator=(const RecursiveLock&) = delete;

  // The free lock is taken at once; a failed attempt also tells whether this thread holds it.
  void lock() {
    const void* const self = ThisThreadToken();
    const void* holder = nullptr;
    if (Acquire(self, holder)) {
      depth = 1;
    } else if (holder == self) {
      ++depth;  // only the owner reads or writes the depth
    } else {
      WaitAndAcquire(self);
      depth = 1;
    }
  }

  bool try_lock() {
    const void* const self = ThisThreadToken();
    const void* holder = nullptr;
    if (Acquire(self, holder)) {
      depth = 1;
      return true;
    }
    if (holder != self)
      return false;
    ++depth;
    return true;
  }

  // Only by the thread that holds it.
  void unlock() {
    if (--depth == 0)
      owner.store(nullptr, std::memory_order_release);
  }

private:
  // Takes the lock if it is free; otherwise `holder` receives its owner.
  bool Acquire(const void* self, const void*& holder) {
    holder = nullptr;
    return owner.compare_exchange_strong(holder, self, std::memory_order_acquire,
                                         std::memory_order_relaxed);
  }
  void WaitAndAcquire(const void* self);

  static_assert(std::atomic<const void*>::is_always_lock_free,
                "the owner must be one lock-free word");
  std::atomic<const void*> owner{nullptr};
  int depth = 0;
};

#pragma once

#include <atomic>
#include <thread>

// The plug-in's recursive lock, made for the audio thread that takes it once per block: taking
// it free costs one atomic exchange and releasing it one plain store, where a system mutex pays a
// second read-modify-write to find out whether a waiter must be woken. The price is that a waiter
// is never woken: it spins briefly, then yields, then sleeps in short steps until the lock is free.
// Every holder keeps it for a short time by design (a block, a parameter, a 36-byte copy; never
// across a call into the host), so a waiter waits about that long. Sleeping, rather than yielding
// for ever, lets a holder of lower priority run on the waiter's core.
class RecursiveLock {
public:
  RecursiveLock() = default;
  RecursiveLock(const RecursiveLock&) = delete;
  RecursiveLock& operator=(const RecursiveLock&) = delete;

  void lock() {
    const std::thread::id self = std::this_thread::get_id();
    if (owner.load(std::memory_order_relaxed) == self) {
      ++depth;  // only the owner reads or writes the depth
      return;
    }
    if (!Acquire(self))
      WaitAndAcquire(self);
    depth = 1;
  }

  bool try_lock() {
    const std::thread::id self = std::this_thread::get_id();
    if (owner.load(std::memory_order_relaxed) == self) {
      ++depth;
      return true;
    }
    if (!Acquire(self))
      return false;
    depth = 1;
    return true;
  }

  // Only by the thread that holds it.
  void unlock() {
    if (--depth == 0)
      owner.store(std::thread::id(), std::memory_order_release);
  }

private:
  bool Acquire(std::thread::id self) {
    std::thread::id none;
    return owner.compare_exchange_strong(none, self, std::memory_order_acquire,
                                         std::memory_order_relaxed);
  }
  void WaitAndAcquire(std::thread::id self);

  static_assert(std::atomic<std::thread::id>::is_always_lock_free,
                "the owner must be one lock-free word");
  std::atomic<std::thread::id> owner{};
  int depth = 0;
};

#include "framework/RecursiveLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

bool OtherThreadTakes(RecursiveLock& lock) {
  bool taken = false;
  std::thread([&] {
    taken = lock.try_lock();
    if (taken)
      lock.unlock();
  }).join();
  return taken;
}

TEST(RecursiveLock, TheOwnerTakesItAgainAndOnlyTheLastReleaseFreesIt) {
  RecursiveLock lock;
  lock.lock();
  ASSERT_TRUE(lock.try_lock());
  lock.lock();
  EXPECT_FALSE(OtherThreadTakes(lock));
  lock.unlock();
  lock.unlock();
  EXPECT_FALSE(OtherThreadTakes(lock));
  lock.unlock();
  EXPECT_TRUE(OtherThreadTakes(lock));
}

// Four threads, nested and plain, add to one unguarded count: no addition is lost (and the
// thread sanitizer sees every access ordered by the lock).
TEST(RecursiveLock, ExcludesOtherThreads) {
  RecursiveLock lock;
  long count = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20000; ++i) {
        lock.lock();
        if (t % 2 == 0)
          lock.lock();
        count = count + 1;
        if (t % 2 == 0)
          lock.unlock();
        lock.unlock();
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(count, 4 * 20000);
}

// A waiter whose holder keeps the lock a long time gets it as soon as it is free.
TEST(RecursiveLock, AWaiterGetsItAfterALongHold) {
  RecursiveLock lock;
  std::atomic<bool> held{false};
  std::atomic<bool> released{false};
  std::thread holder([&] {
    lock.lock();
    held = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    released = true;
    lock.unlock();
  });
  while (!held)
    std::this_thread::yield();
  lock.lock();
  EXPECT_TRUE(released);
  lock.unlock();
  holder.join();
}

// The watch sees every lock() on the audio thread that waited, with the time it waited, and
// nothing else: not a re-entry, not a wait on another thread, not a failed try.
TEST(RecursiveLock, TheWatchCountsOnlyTheAudioThreadsWaits) {
  AudioThreadWatch watch;
  RecursiveLock lock(&watch);
  std::atomic<bool> held{false};
  std::atomic<bool> release{false};
  std::thread other([&] {
    lock.lock();
    held = true;
    while (!release)
      std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    lock.unlock();
  });
  while (!held)
    std::this_thread::yield();
  EXPECT_FALSE(lock.try_lock());
  std::thread([&] {  // another thread ran the blocks so far
    watch.NoteAudioThread();
  })
      .join();
  EXPECT_FALSE(watch.IsAudioThread());
  watch.NoteAudioThread();  // this thread runs the audio blocks from now on
  EXPECT_TRUE(watch.IsAudioThread());
  EXPECT_EQ(watch.Waits(), 0);
  release = true;
  lock.lock();  // waits about 5 ms for the other thread
  lock.lock();  // a re-entry: no wait
  lock.unlock();
  lock.unlock();
  other.join();
  EXPECT_EQ(watch.Waits(), 1);
  EXPECT_GE(watch.WaitedNanoseconds(), 1000000);
}

}  // namespace

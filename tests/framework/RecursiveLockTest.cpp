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

TEST(RecursiveLock, EachThreadHasItsOwnToken) {
  const void* mine = ThisThreadToken();
  const void* other = nullptr;
  std::thread([&] { other = ThisThreadToken(); }).join();
  EXPECT_NE(mine, nullptr);
  EXPECT_NE(other, mine);
  EXPECT_EQ(ThisThreadToken(), mine);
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

// A waiter whose holder keeps the lock far longer than the spinning and yielding last goes on
// to sleep and still gets it, as soon as it is free.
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

}  // namespace

/*
 * Tries the mutex first, so an uncontended lock never reads the clock.
 */
#include "framework/RecursiveLock.h"

#include <chrono>

void RecursiveLock::lock() {
  if (mutex.try_lock())
    return;
  if (!watch || !watch->IsAudioThread()) {
    mutex.lock();
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  mutex.lock();
  // Reported only once the mutex is held.
  watch->NoteWait(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
          .count());
}

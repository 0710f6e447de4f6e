#pragma once

#include "framework/AudioThreadWatch.h"

#include <mutex>

// A std::recursive_mutex that reports to an AudioThreadWatch every lock() on the audio thread
// that had to wait: the audio path takes the plug-in's locks only with try_lock, so such a wait
// is a fault, and the watch makes it visible. A re-entry by the holder does not wait and is not
// reported. Other threads wait as for any mutex.
class RecursiveLock {
public:
  explicit RecursiveLock(AudioThreadWatch* watch = nullptr) : watch(watch) {}
  RecursiveLock(const RecursiveLock&) = delete;
  RecursiveLock& operator=(const RecursiveLock&) = delete;

  void lock();
  bool try_lock() { return mutex.try_lock(); }
  void unlock() { mutex.unlock(); }

private:
  std::recursive_mutex mutex;
  AudioThreadWatch* watch;
};

#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

// Which thread runs a plug-in's audio blocks, and every time that thread had to wait for one of
// the plug-in's locks (RecursiveLock counts them). The audio path only ever try-locks, so both
// counts stay zero; they are here so that a test can show it under load.
class AudioThreadWatch {
public:
  AudioThreadWatch() = default;
  AudioThreadWatch(const AudioThreadWatch&) = delete;
  AudioThreadWatch& operator=(const AudioThreadWatch&) = delete;

  // The calling thread runs the audio blocks (called at the start of each one; a store only
  // when the host moves its blocks to another thread).
  void NoteAudioThread() {
    const std::thread::id self = std::this_thread::get_id();
    if (audioThread.load(std::memory_order_relaxed) != self)
      audioThread.store(self, std::memory_order_relaxed);
  }
  bool IsAudioThread() const {
    return audioThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
  }
  // One blocking acquisition on the audio thread that waited `nanoseconds`.
  void NoteWait(int64_t nanoseconds) {
    waits.fetch_add(1, std::memory_order_relaxed);
    waitedNanoseconds.fetch_add(nanoseconds, std::memory_order_relaxed);
  }
  int64_t Waits() const { return waits.load(std::memory_order_relaxed); }
  int64_t WaitedNanoseconds() const { return waitedNanoseconds.load(std::memory_order_relaxed); }

private:
  static_assert(std::atomic<std::thread::id>::is_always_lock_free,
                "the audio thread's identity must be one lock-free word");
  std::atomic<std::thread::id> audioThread{};
  std::atomic<int64_t> waits{0};
  std::atomic<int64_t> waitedNanoseconds{0};
};

#pragma once

// For the scope of a block: results and operands below the normal range count as zero
// (flush-to-zero and denormals-are-zero), so a decaying feedback tail reaches exact zero instead
// of cycling through the smallest subnormal values, at full speed. The caller's floating-point
// mode is restored on every exit. x86-64 only (the control register of its vector unit, on Linux
// and Windows alike); elsewhere it changes nothing.
#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>

class ScopedFlushToZero {
public:
  ScopedFlushToZero() : saved(_mm_getcsr()) {
    if ((saved & kFlushBits) != kFlushBits)
      _mm_setcsr(saved | kFlushBits);
  }
  ~ScopedFlushToZero() {
    if ((saved & kFlushBits) != kFlushBits)
      _mm_setcsr(saved);
  }
  ScopedFlushToZero(const ScopedFlushToZero&) = delete;
  ScopedFlushToZero& operator=(const ScopedFlushToZero&) = delete;

private:
  static constexpr unsigned kFlushBits = 0x8040;  // flush-to-zero 0x8000, denormals-are-zero 0x40
  unsigned saved;
};
#else
class ScopedFlushToZero {
public:
  ScopedFlushToZero() {}  // user-provided: a scoped object is not an unused variable
  ScopedFlushToZero(const ScopedFlushToZero&) = delete;
  ScopedFlushToZero& operator=(const ScopedFlushToZero&) = delete;
};
#endif

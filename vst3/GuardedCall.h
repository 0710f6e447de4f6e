#pragma once

#include "platform/vst3sdk/ResultCodes.h"

#include <new>

// Runs the body of an interface method so that nothing it throws reaches the host: a failed
// allocation answers kOutOfMemory, anything else kInternalError. Locks taken inside the body
// are scoped guards, so they are released on the way out.
template <class Body>
vst::tresult GuardedCall(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return vst::kOutOfMemory;
  } catch (...) {
    return vst::kInternalError;
  }
}

// The same for methods that answer a value: `fallback` when the body throws.
template <class T, class Body>
T GuardedValue(T fallback, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}

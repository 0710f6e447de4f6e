#pragma once

#include "framework/Unexpected.h"
#include "platform/vst3sdk/ResultCodes.h"

#include <new>

// Runs the body of an interface method (named `method`) so that nothing it throws reaches the
// host: a failed allocation answers kOutOfMemory, anything else kInternalError. Debug builds
// report on stderr what was swallowed; release builds say nothing. Locks taken inside the body
// are scoped guards, so they are released on the way out.
template <class Body>
vst::tresult GuardedCall(const char* method, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    VELMORA_REPORT_SWALLOWED(method);
    return vst::kOutOfMemory;
  } catch (...) {
    VELMORA_REPORT_SWALLOWED(method);
    return vst::kInternalError;
  }
}

template <class Body>
vst::tresult GuardedCall(Body&& body) noexcept {
  return GuardedCall("an interface method", body);
}

// The same for methods that answer a value: `fallback` when the body throws.
template <class T, class Body>
T GuardedValue(const char* method, T fallback, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    VELMORA_REPORT_SWALLOWED(method);
    return fallback;
  }
}

template <class T, class Body>
T GuardedValue(T fallback, Body&& body) noexcept {
  return GuardedValue("an interface method", fallback, body);
}

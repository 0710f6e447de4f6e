/*
 * Finds out what is being handled by rethrowing it, so these functions need an exception in
 * flight: a bare throw without one ends in std::terminate.
 */
#include "framework/Unexpected.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>

namespace {

// What the exception being handled says of itself; called inside a handler only.
const char* CurrentExceptionText() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    // The pointer stays valid after this handler ends, since the caller's handler still holds the
    // same exception object.
    return e.what();
  } catch (...) {
    return "not a std::exception";
  }
}

}  // namespace

void VelmoraStopOnUnexpected(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: unexpected exception (%s): %s\n", file, line, CurrentExceptionText(),
               what);
  std::abort();
}

void VelmoraStopUnlessOutOfMemory(const char* what, const char* file, int line) {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return;
  } catch (const std::length_error&) {
    return;
  } catch (...) {
    // Still inside a handler, so the text printed is this exception's.
    VelmoraStopOnUnexpected(what, file, line);
  }
}

void VelmoraReportSwallowed(const char* where) noexcept {
  std::fprintf(stderr, "velmora: %s swallowed an exception: %s\n", where ? where : "?",
               CurrentExceptionText());
}

#include "framework/Unexpected.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>

void VelmoraStopOnUnexpected(const char* what, const char* file, int line) {
  const char* detail = "not a std::exception";
  try {
    throw;
  } catch (const std::exception& e) {
    detail = e.what();
  } catch (...) {
  }
  std::fprintf(stderr, "%s:%d: unexpected exception (%s): %s\n", file, line, detail, what);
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
    VelmoraStopOnUnexpected(what, file, line);
  }
}

void VelmoraReportSwallowed(const char* where) noexcept {
  const char* detail = "not a std::exception";
  try {
    throw;
  } catch (const std::exception& e) {
    detail = e.what();
  } catch (...) {
  }
  std::fprintf(stderr, "velmora: %s swallowed an exception: %s\n", where ? where : "?", detail);
}

// Inside the product, a catch block that keeps a release build going names what it may catch.
// Debug and sanitizer builds (no NDEBUG) stop on anything else, naming the place, so a path that
// cannot happen does not hide behind its fallback, and report what a boundary swallows. Release
// builds take the fallback silently.
#pragma once

// Use inside a catch block. Prints `what`, the place and the exception in flight, then aborts.
[[noreturn]] void VelmoraStopOnUnexpected(const char* what, const char* file, int line);
// Use inside a catch block whose fallback is for memory running out: returns when the exception
// in flight is std::bad_alloc or std::length_error (a size memory cannot hold), else stops.
void VelmoraStopUnlessOutOfMemory(const char* what, const char* file, int line);

// Use inside a catch block at a boundary that must swallow what it caught (an interface method
// of the host's, a window procedure): prints the place and the exception on stderr, and returns.
void VelmoraReportSwallowed(const char* where) noexcept;

#ifdef NDEBUG
#define VELMORA_REPORT_SWALLOWED(where) ((void)(where))
#define VELMORA_UNEXPECTED(what) ((void)0)
#define VELMORA_UNLESS_OUT_OF_MEMORY(what) ((void)0)
#else
#define VELMORA_REPORT_SWALLOWED(where) VelmoraReportSwallowed(where)
#define VELMORA_UNEXPECTED(what) VelmoraStopOnUnexpected(what, __FILE__, __LINE__)
#define VELMORA_UNLESS_OUT_OF_MEMORY(what) VelmoraStopUnlessOutOfMemory(what, __FILE__, __LINE__)
#endif

/*
 * Checks which exceptions the two catch-block macros let through to the fallback. Fallback throws
 * a copy of its argument, catches it and runs one macro; it returns true only if the macro lets
 * the block go on. Debug builds die on an unexpected exception where release builds carry on, so
 * NDEBUG picks the tests.
 */
#include "framework/Unexpected.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

// A catch block as the product writes one: the mark, then the fallback.
template <class Exception>
bool Fallback(const Exception& thrown, bool forMemory) {
  try {
    throw thrown;
  } catch (...) {
    // Without braces here, each macro has to work as a single statement.
    if (forMemory)
      VELMORA_UNLESS_OUT_OF_MEMORY("the fallback under test");
    else
      VELMORA_UNEXPECTED("the fallback under test");
    return true;
  }
}

}  // namespace

TEST(Unexpected, MemoryFallbacksTakeMemoryRunningOut) {
  EXPECT_TRUE(Fallback(std::bad_alloc(), true));
  // Standard containers throw length_error when asked to grow past their maximum size, so it
  // counts as memory running out.
  EXPECT_TRUE(Fallback(std::length_error("vector"), true));
}

#ifdef NDEBUG
TEST(Unexpected, ReleaseBuildsTakeTheFallback) {
  EXPECT_TRUE(Fallback(std::runtime_error("refused"), true));
  EXPECT_TRUE(Fallback(std::bad_alloc(), false));
}
#else
TEST(UnexpectedDeathTest, DebugBuildsStopNamingThePlaceAndTheException) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      Fallback(std::runtime_error("refused"), true),
      "UnexpectedTest.cpp:[0-9]+: unexpected exception \\(refused\\): the fallback under test");
  EXPECT_DEATH(Fallback(std::bad_alloc(), false), "the fallback under test");
  // An int has no what() to quote.
  EXPECT_DEATH(Fallback(42, true), "not a std::exception");
}
#endif

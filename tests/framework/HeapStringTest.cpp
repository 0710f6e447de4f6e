/*
 * Checks that a string owning its storage copies text in whole or up to a limit, also when the
 * source lies in that storage.
 */
#include "framework/IHeapString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HeapString, CopiesUpToTheFirstNulOrTheLimit) {
  struct Row {
    const char* text;
    int maxLength;
    const char* expected;
  } rows[] = {
      {"Main Input", -1, "Main Input"},
      {"Main Input", 4, "Main"},
      {"Main Input", 0, ""},
      {"Out", 10, "Out"},
      {nullptr, -1, ""},
      {"", 3, ""},
  };
  for (const Row& r : rows) {
    // Starting from a longer text shows that a shorter one replaces it completely, terminator
    // included.
    IHeapString s("previous text that is long");
    ASSERT_TRUE(s.Set(r.text, r.maxLength));
    EXPECT_STREQ(s.Get(), r.expected) << (r.text ? r.text : "null") << " / " << r.maxLength;
    EXPECT_EQ(s.Length(), std::string(r.expected).size());
  }
  EXPECT_STREQ(IHeapString().Get(), "");
}

TEST(HeapString, SourceInsideItsOwnStorage) {
  IHeapString s("Output 12");
  // Output and its space are 7 characters, so the source is the tail of the buffer being written;
  // freeing or overwriting that buffer before reading it would lose the text.
  s.Set(s.Get() + 7);  // shrink from its own tail
  EXPECT_STREQ(s.Get(), "12");

  IHeapString t("abcdef");
  t.Set(t.Get(), 3);
  EXPECT_STREQ(t.Get(), "abc");
  t.Set(t.Get());  // whole self
  EXPECT_STREQ(t.Get(), "abc");

  IHeapString u("xy");
  const IHeapString& alias = u;
  u = alias;  // self-assignment
  EXPECT_STREQ(u.Get(), "xy");
}

TEST(HeapString, GrowsAndCopies) {
  IHeapString s("a");
  const std::string longText(1000, 'z');
  s.Set(longText.c_str());
  EXPECT_EQ(std::string(s.Get()), longText);
  IHeapString copy(s);
  s.Set("b");
  EXPECT_EQ(std::string(copy.Get()), longText);
  copy = s;
  EXPECT_STREQ(copy.Get(), "b");
}

}  // namespace

/*
 * Checks how free text is reduced to a portable file name of at most 64 characters, with a
 * fallback when nothing usable remains, and how a list of such names is made distinct.
 */
#include "tools/render/FileSafeName.h"

#include <gtest/gtest.h>

namespace VelmoraRender {
namespace {

TEST(FileSafeName, KeepsPortableCharactersOnly) {
  const struct {
    const char* name;
    const char* expected;
  } rows[] = {
      {"FIR comb filter", "FIR-comb-filter"},
      {"All pass", "All-pass"},
      {"Delay", "Delay"},
      {"Comb 1/2", "Comb-1-2"},
      {"../../etc/passwd", "etc-passwd"},  // never a path
      {"a\\b:c*d?e\"f<g>h|i", "a-b-c-d-e-f-g-h-i"},
      {"  spaced  out  ", "spaced-out"},
      {".hidden", "hidden"},
      {"v1.2_final-", "v1.2_final"},
      {"Grüße", "Gr-e"},  // non-ASCII bytes become one '-'
      {"", "fallback"},
      {"///", "fallback"},
      {"...", "fallback"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(FileSafeName(row.name, "fallback"), row.expected) << row.name;
  EXPECT_EQ(FileSafeName(std::string(100, 'x'), "f"), std::string(64, 'x'));
  // The blank becomes '-', giving 65 characters; the cut at 64 would end in that '-', so it is
  // dropped and 63 remain.
  EXPECT_EQ(FileSafeName(std::string(63, 'x') + " y", "f"),
            std::string(63, 'x'));  // no '-' left at the cut
}

// Suffixes match zero-based positions: "a/B" clashes with "A-b" apart from case and gets -2, while
// "A-b-1" clashes with a name made earlier and gets -4.
TEST(FileSafeName, MakesAListUniqueEvenWithoutCase) {
  EXPECT_EQ(UniqueFileSafeNames({"A b", "A-b", "a/B", "", "A-b-1"}),
            (std::vector<std::string>{"A-b", "A-b-1", "a-B-2", "preset-3", "A-b-1-4"}));
}

}  // namespace
}  // namespace VelmoraRender

// The copies between 8-bit text and UTF-16 buffers: truncation, termination, byte rules.
#include <gtest/gtest.h>

#include <string>

#include "platform/vst3sdk/StringConvert.h"

namespace vst {
namespace {

// The rows sit on both sides of the limit: 127 characters fit whole, while 128 and 1000 are cut to
// 127 because the last of the 128 units holds the terminator.
TEST(StringConvert, AsciiToString128TruncatesAndAlwaysTerminates) {
  const struct {
    std::string input;
    size_t expectedLength;
  } rows[] = {{"", 0},
              {"Delay", 5},
              {std::string(127, 'a'), 127},
              {std::string(128, 'b'), 127},
              {std::string(1000, 'c'), 127}};
  for (const auto& r : rows) {
    String128 out;
    // A non-zero filler makes a missing terminator show as a wrong length instead of being hidden
    // by a stray zero.
    for (char16& c : out)
      c = u'#';
    copyAsciiToString128(out, r.input.c_str());
    EXPECT_EQ(utf16Length(out, 128), static_cast<int32>(r.expectedLength)) << r.input.size();
    EXPECT_EQ(narrowUtf16(out), r.input.substr(0, r.expectedLength));
  }
  String128 out;
  out[0] = u'x';
  copyAsciiToString128(out, nullptr);
  EXPECT_EQ(out[0], 0);
}

TEST(StringConvert, SmallCapacitiesAndNullDestinations) {
  char16 one[1] = {u'x'};
  copyAsciiToUtf16(one, 1, "abc");
  EXPECT_EQ(one[0], 0);
  // With capacity 0 not even a terminator may be written, so the old content has to survive.
  char16 untouched[2] = {u'x', u'y'};
  copyAsciiToUtf16(untouched, 0, "abc");
  EXPECT_EQ(untouched[0], u'x');
  copyAsciiToUtf16(nullptr, 10, "abc");  // nothing to write to: no crash
  char8 narrow[3];
  copyUtf16ToNarrow(narrow, 3, u"abcdef");
  EXPECT_STREQ(narrow, "ab");
}

TEST(StringConvert, BytesWidenAsLatin1AndNarrowByLowByte) {
  String128 out;
  // A hex escape swallows as many hex digits as follow it, so \xE9 has to end the literal.
  copyAsciiToString128(out, "caf\xE9");
  EXPECT_EQ(out[3], 0x00E9);  // not sign-extended to 0xFFE9
  char8 narrow[128];
  // Narrowing keeps the low byte: 0x0142 gives 0x42 and 0x20AC gives 0xAC.
  const char16 wide[] = {u'A', 0x0142, 0x20AC, 0};
  copyUtf16ToNarrow(narrow, 128, wide);
  EXPECT_EQ(static_cast<unsigned char>(narrow[1]), 0x42);
  EXPECT_EQ(static_cast<unsigned char>(narrow[2]), 0xAC);
  EXPECT_EQ(narrow[3], 0);
  EXPECT_EQ(widenAscii("\xFF"), std::u16string(1, char16(0xFF)));
}

}  // namespace
}  // namespace vst

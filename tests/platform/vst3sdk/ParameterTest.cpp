// Parameter conversions, texts and the container.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "platform/vst3sdk/ParameterContainer.h"
#include "platform/vst3sdk/RangeParameter.h"
#include "platform/vst3sdk/StringConvert.h"
#include "platform/vst3sdk/StringListParameter.h"

namespace vst {
namespace {

// Sends the text through the fixed String128 buffer that toString fills, then narrows it so that
// it can be compared with plain literals.
std::string text(const Parameter& p, ParamValue normalized) {
  String128 s;
  p.toString(normalized, s);
  return narrowUtf16(s);
}

// Passes on the result of fromString and leaves normalized exactly as that call left it, so the
// tests can check that refused text changes nothing.
bool read(const Parameter& p, const char* s, ParamValue& normalized) {
  String128 buffer;
  copyAsciiToString128(buffer, s);
  return p.fromString(buffer, normalized);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(RangeParameter, MapsLinearlyAndClamps) {
  const RangeParameter p(u"Delay", 0, u"ms", 0.1, 1000.0, 1.0);
  // The default is given as a plain value and stored normalized: (1.0 - 0.1) / (1000.0 - 0.1).
  EXPECT_DOUBLE_EQ(p.getInfo().defaultNormalizedValue, 0.9 / 999.9);
  EXPECT_DOUBLE_EQ(p.getNormalized(), p.getInfo().defaultNormalizedValue);
  EXPECT_EQ(p.getInfo().stepCount, 0);
  EXPECT_EQ(p.getInfo().flags, ParameterInfo::kCanAutomate);
  EXPECT_EQ(narrowUtf16(p.getInfo().units), "ms");

  const struct {
    // The middle is 0.1 + 0.5 * 999.9 = 500.05. Values outside 0 to 1 go to the nearer end. NaN
    // goes to the lower end; it needs its own rule, since every ordering comparison with it is
    // false.
    double normalized, plain;
  } rows[] = {{0.0, 0.1}, {0.5, 500.05}, {1.0, 1000.0}, {-0.5, 0.1}, {2.0, 1000.0}, {kNaN, 0.1}};
  for (const auto& r : rows)
    EXPECT_DOUBLE_EQ(p.toPlain(r.normalized), r.plain) << r.normalized;
  EXPECT_DOUBLE_EQ(p.toNormalized(500.05), 0.5);
  EXPECT_EQ(p.toNormalized(-5.0), 0.0);
  EXPECT_EQ(p.toNormalized(5000.0), 1.0);
  EXPECT_EQ(p.toNormalized(kNaN), 0.0);

  const RangeParameter empty(u"Empty", 1, nullptr, 3.0, 3.0, 3.0);  // no span: no division by zero
  EXPECT_EQ(empty.toNormalized(3.0), 0.0);
  EXPECT_EQ(empty.toPlain(0.7), 3.0);
}

TEST(RangeParameter, TextsUseThePrecisionAndReadBackAsDecimals) {
  RangeParameter p(u"Delay", 0, u"ms", 0.1, 1000.0, 1.0);
  p.setPrecision(1);
  EXPECT_EQ(text(p, 0.5), "500.1");
  EXPECT_EQ(text(p, 0.0), "0.1");
  p.setPrecision(3);
  EXPECT_EQ(text(p, 0.5), "500.050");
  p.setPrecision(0);
  EXPECT_EQ(text(p, 1.0), "1000");

  // Leading spaces, a plus sign, an exponent and a unit after the number are accepted. A number
  // out of range is clamped, so "5000" gives 1000, but "1e400" does not fit in a double and is
  // refused, as are "nan" and "inf".
  const struct {
    const char* input;
    bool ok;
    double plain;
  } rows[] = {
      {"250.075", true, 250.075},
      {"  +12", true, 12.0},
      {"12 ms", true, 12.0},
      {"5000", true, 1000.0},
      {"-3", true, 0.1},
      {"1e2", true, 100.0},
      {"", false, 0},
      {"ms", false, 0},
      {"nan", false, 0},
      {"inf", false, 0},
      {"1e400", false, 0},
      {"--1", false, 0},
  };
  for (const auto& r : rows) {
    // -1 lies outside the normalized range, so it can only survive if fromString did not write.
    ParamValue v = -1.0;
    EXPECT_EQ(read(p, r.input, v), r.ok) << '"' << r.input << '"';
    if (r.ok)
      EXPECT_NEAR(p.toPlain(v), r.plain, 1e-9) << r.input;
    else
      EXPECT_EQ(v, -1.0) << "left untouched: " << r.input;
  }
  ParamValue untouched = -1.0;
  EXPECT_FALSE(p.fromString(nullptr, untouched));
}

TEST(RangeParameter, TextsIgnoreTheCLocale) {
  // A host may switch to a locale with a decimal comma; texts must stay the same.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because later setlocale calls may overwrite the string behind the returned pointer.
  const std::string saved = previous != nullptr ? previous : "C";
  // Locale names differ between systems, so two spellings are tried; the second only if the first
  // fails.
  const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
                        std::setlocale(LC_NUMERIC, "de_DE") != nullptr;
  if (!switched)
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  RangeParameter p(u"Delay", 0, u"ms", 0.0, 10.0, 0.0);
  p.setPrecision(2);
  const std::string shown = text(p, 0.25);
  ParamValue v = 0.0;
  const bool readBack = read(p, "2.5", v);
  // The locale belongs to the whole process, so it is put back before anything is checked. With a
  // decimal comma in effect, 0.25 of the range 0 to 10 could show as "2,50", and "2.5" could be
  // read as 2.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(shown, "2.50");
  EXPECT_TRUE(readBack);
  EXPECT_DOUBLE_EQ(v, 0.25);
}

TEST(StringListParameter, StepsFollowTheStringsAndLookUpTexts) {
  StringListParameter p(u"Bypass", 0x62706173, nullptr,
                        ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass);
  EXPECT_EQ(p.getInfo().stepCount, 0);  // no strings yet: never negative
  EXPECT_EQ(text(p, 1.0), "");
  p.appendString("off");
  EXPECT_EQ(p.getInfo().stepCount, 0);
  p.appendString(u"on");
  EXPECT_EQ(p.getInfo().stepCount, 1);
  // The constructor was not given kIsList; the class adds it to the caller's flags.
  EXPECT_EQ(p.getInfo().flags,
            ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass | ParameterInfo::kIsList);

  // Two strings split the range in halves: 0.49 * 2 rounds down to index 0 and 0.5 * 2 gives 1. At
  // 1.0 the product is 2, which is limited to the last index. NaN selects the first string.
  const struct {
    double normalized;
    const char* shown;
    double plain;
  } rows[] = {{0.0, "off", 0}, {0.49, "off", 0}, {0.5, "on", 1},
              {1.0, "on", 1},  {7.0, "on", 1},   {kNaN, "off", 0}};
  for (const auto& r : rows) {
    EXPECT_EQ(text(p, r.normalized), r.shown) << r.normalized;
    EXPECT_EQ(p.toPlain(r.normalized), r.plain) << r.normalized;
  }
  ParamValue v = -1.0;
  ASSERT_TRUE(read(p, "on", v));
  EXPECT_EQ(v, 1.0);
  ASSERT_TRUE(read(p, "off", v));
  EXPECT_EQ(v, 0.0);
  v = -1.0;
  // The lookup is case-sensitive and takes only the strings themselves; an index written as text
  // is refused.
  EXPECT_FALSE(read(p, "On", v));
  EXPECT_FALSE(read(p, "1", v));
  EXPECT_EQ(v, -1.0);

  p.appendString("auto");
  EXPECT_EQ(p.getInfo().stepCount, 2);
  // A third string rescales the others: "on" is now index 1 of 2 steps and moves from 1.0 to 0.5.
  // A normalized value kept from before the append would therefore select another string.
  EXPECT_DOUBLE_EQ(p.toNormalized(1), 0.5);
  EXPECT_EQ(text(p, 0.5), "on");
  EXPECT_TRUE(p.replaceString(2, u"held"));
  // Valid indices are 0 to 2 here; one past the end is refused and does not append.
  EXPECT_FALSE(p.replaceString(3, u"x"));
  EXPECT_EQ(text(p, 1.0), "held");
}

TEST(Parameter, DiscreteValuesMapOntoSteps) {
  Parameter p(u"Preset", 0x70727374, nullptr, 0.0, 4, ParameterInfo::kIsProgramChange);
  // Four steps mean five values, each covering a fifth of the range: 0.19 * 5 = 0.95 gives 0, 0.2
  // * 5 gives 1, 0.99 * 5 = 4.95 gives 4. The 5 that results at 1.0 is limited to 4.
  const struct {
    double normalized, plain;
  } rows[] = {{0.0, 0}, {0.19, 0}, {0.2, 1}, {0.5, 2}, {0.99, 4}, {1.0, 4}};
  for (const auto& r : rows)
    EXPECT_EQ(p.toPlain(r.normalized), r.plain) << r.normalized;
  // The way back divides by the step count, not by the number of values: 2 / 4 = 0.5, which maps
  // to 2 again.
  EXPECT_EQ(p.toNormalized(2), 0.5);
  EXPECT_EQ(text(p, 0.5), "2");
  ParamValue v = 0;
  ASSERT_TRUE(read(p, "3", v));
  EXPECT_EQ(v, 0.75);

  const Parameter continuous(u"Mix", 5);
  // With no steps and no range of its own, the plain value is the normalized one, shown with four
  // decimals by default.
  EXPECT_EQ(continuous.toPlain(0.3), 0.3);
  EXPECT_EQ(text(continuous, 0.3), "0.3000");
}

TEST(Parameter, NormalizedValueIsClampedAndNaNRefused) {
  Parameter p(u"Mix", 5, nullptr, 0.5);
  // The return value tells whether the stored value changed, judged after clamping: 2.0 becomes
  // 1.0, which differs from the initial 0.5.
  EXPECT_TRUE(p.setNormalized(2.0));
  EXPECT_EQ(p.getNormalized(), 1.0);
  EXPECT_FALSE(p.setNormalized(1.0));  // unchanged
  // NaN is refused here and the old value stays, whereas the conversions of RangeParameter turn it
  // into an end of the range.
  EXPECT_FALSE(p.setNormalized(kNaN));
  EXPECT_EQ(p.getNormalized(), 1.0);
  EXPECT_TRUE(p.setNormalized(-1.0));
  EXPECT_EQ(p.getNormalized(), 0.0);
}

TEST(Parameter, InfoRecordIsTerminatedAndClamped) {
  ParameterInfo info;
  std::memset(&info, 'x', sizeof info);  // unterminated texts, garbage numbers
  info.id = 9;
  info.stepCount = -4;
  info.defaultNormalizedValue = 3.0;
  const Parameter p(info);
  // The limit of 200 is larger than the 128-unit buffer, so a missing terminator would show up as
  // a length above 127.
  EXPECT_EQ(utf16Length(p.getInfo().title, 200), 127);
  EXPECT_EQ(p.getInfo().stepCount, 0);
  // The default of 3.0 is clamped to 1.0 and also becomes the starting value.
  EXPECT_EQ(p.getNormalized(), 1.0);

  const std::string longTitle(300, 'T');
  // The widened string is a temporary that is gone after this statement, so the parameter must
  // hold its own copy for the title to be readable below.
  const Parameter q(widenAscii(longTitle.c_str()).c_str(), 1);
  EXPECT_EQ(narrowUtf16(q.getInfo().title), longTitle.substr(0, 127));
}

TEST(ParameterContainer, FindsByIdAndIndexAndRefusesDuplicates) {
  ParameterContainer c;
  // The container takes ownership and returns a plain pointer to the same object, which stays
  // usable until the parameter is removed.
  Parameter* a = c.addParameter(std::make_unique<RangeParameter>(u"A", 10, nullptr, 0.0, 1.0, 0.0));
  // The ID has its top bit set, so lookups must not treat IDs as signed numbers.
  Parameter* b = c.addParameter(std::make_unique<StringListParameter>(u"B", 0x80000001u));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(c.addParameter(std::make_unique<Parameter>(u"A again", 10)), nullptr);
  EXPECT_EQ(c.addParameter(std::unique_ptr<Parameter>()), nullptr);
  ParameterInfo info{};
  info.id = 11;
  EXPECT_NE(c.addParameter(info), nullptr);

  EXPECT_EQ(c.getParameterCount(), 3);
  EXPECT_EQ(c.getParameter(10), a);
  EXPECT_EQ(c.getParameter(0x80000001u), b);
  EXPECT_EQ(c.getParameter(12), nullptr);
  EXPECT_EQ(c.getParameterByIndex(0), a);
  // The two refused additions took no index, so the third accepted parameter sits at 2.
  EXPECT_EQ(c.getParameterByIndex(2)->getId(), 11u);
  EXPECT_EQ(c.getParameterByIndex(3), nullptr);
  EXPECT_EQ(c.getParameterByIndex(-1), nullptr);
  EXPECT_EQ(narrowUtf16(a->getInfo().title), "A");

  // Ends the life of the parameters, so a and b must not be used from here on.
  c.removeAll();
  EXPECT_EQ(c.getParameterCount(), 0);
  EXPECT_EQ(c.getParameter(10), nullptr);
  EXPECT_NE(c.addParameter(std::make_unique<Parameter>(u"A", 10)),
            nullptr);  // the ID is free again
}

}  // namespace
}  // namespace vst

/*
 * Exercises IParameter from definition to display: how the Define calls settle range, step, kind
 * and curve, how positions in 0..1 map to plain values and back, what the setters clamp or round,
 * and how a value becomes text. A typical test defines a parameter first, because mapping,
 * rounding and display precision all follow from that definition, then sets or queries it. Results
 * are compared exactly, down to the bits of a double or the bytes of a text, wherever the
 * arithmetic allows it. State lives in the parameter under test, so tables whose rows must not
 * influence one another build a new one per row.
 */
#include "framework/IParameter.h"

#include "testing/CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// With isNormalized true, x is a position in 0..1 that goes through the curve first; otherwise it
// is the plain value. The text is returned as a string, so it outlives the local buffer.
std::string Format(const IParameter& p, double x, bool isNormalized, bool useValueTexts = true) {
  char out[64];
  p.FormatValue(x, isNormalized, out, sizeof out, useValueTexts);
  return out;
}

// The exponent has to be set after DefineDouble, whose own nonzero exponent argument, 1.0 here,
// replaces the curve. In the other order the delay would end up linear.
void DefineDelay(IParameter& p) {
  p.DefineDouble("Delay", 1.0, 0.1, 1000.0, 0.1, "ms", "", 1.0);
  p.SetCurveExponent(2.0);
}

TEST(Parameter, FreshParameterHasTheInitialShape) {
  IParameter p;
  EXPECT_EQ(p.GetKind(), KindNone);
  EXPECT_EQ(p.GetValue(), 0.0);
  EXPECT_EQ(p.GetMinimum(), 0.0);
  EXPECT_EQ(p.GetMaximum(), 1.0);
  EXPECT_EQ(p.GetStep(), 1.0);
  EXPECT_EQ(p.GetCurveExponent(), 1.0);
  EXPECT_EQ(p.GetDisplayPrecision(), 0);
  EXPECT_STREQ(p.GetName(), "");
  EXPECT_TRUE(p.IsAutomatable());
  EXPECT_FALSE(p.GetNegateDisplay());
  EXPECT_EQ(p.ValueTextCount(), 0);
}

// The stored maximum is at least minimum + step, so the row 5.0..2.0 with step 0.5 ends at 5.5.
// The display precision is the number of decimals needed to write the step, 2 for 0.25, with 6 as
// the ceiling: 1e-7 would need 7.
TEST(Parameter, DefineDoubleRaisesMaximumAndDerivesPrecision) {
  struct Row {
    double minimum, maximum, step, expectedMaximum;
    int expectedPrecision;
  } rows[] = {
      {0.0, 0.0, 1.0, 1.0, 0},  // maximum raised to minimum + step
      {0.0, 1.0, 1.0, 1.0, 0},  // maximum == minimum + step stays
      {0.0, 100.0, 0.1, 100.0, 1},  {0.0, 100.0, 0.01, 100.0, 2}, {0.0, 100.0, 0.05, 100.0, 2},
      {0.0, 100.0, 0.25, 100.0, 2}, {0.0, 100.0, 1e-7, 100.0, 6}, {5.0, 2.0, 0.5, 5.5, 1},
  };
  for (const Row& r : rows) {
    IParameter p;
    p.DefineDouble("x", 0.5, r.minimum, r.maximum, r.step, "u", "g", 1.0);
    SCOPED_TRACE("step " + std::to_string(r.step) + " max " + std::to_string(r.maximum));
    EXPECT_EQ(p.GetMaximum(), r.expectedMaximum);
    EXPECT_EQ(p.GetDisplayPrecision(), r.expectedPrecision);
    EXPECT_EQ(p.GetKind(), KindDouble);
    // The initial value is stored as given, not clamped: in the last row 0.5 lies below the
    // minimum of 5.0.
    EXPECT_EQ(p.GetValue(), 0.5);
    EXPECT_EQ(p.GetDefaultValue(), 0.5);
  }
}

// DefineDouble sets the kind only where none was set before, so a parameter first defined as an
// int goes on rounding to its step. An exponent of 0.0 means "leave the curve alone"; another
// value replaces it.
TEST(Parameter, DefineDoubleKeepsAnEarlierKindAndAZeroExponentKeepsTheCurve) {
  IParameter p;
  p.DefineInt("n", 1, 0, 10, "", "");
  p.SetCurveExponent(3.0);
  p.DefineDouble("n", 2.0, 0.0, 4.0, 1.0, "", "", 0.0);
  EXPECT_EQ(p.GetKind(), KindInt);
  EXPECT_EQ(p.GetCurveExponent(), 3.0);
  p.DefineDouble("n", 2.0, 0.0, 4.0, 1.0, "", "", 2.0);
  EXPECT_EQ(p.GetCurveExponent(), 2.0);
}

TEST(Parameter, TextsAreCutToTheirFields) {
  // Longer than each field on purpose: 31 of the 40 characters survive, in name, unit and group
  // alike.
  const std::string longText(40, 'a');
  IParameter p;
  p.DefineDouble(longText.c_str(), 0.0, 0.0, 1.0, 1.0, longText.c_str(), longText.c_str(), 1.0);
  EXPECT_EQ(std::string(p.GetName()), std::string(31, 'a'));
  EXPECT_EQ(std::string(p.GetUnitLabel()), std::string(31, 'a'));
  EXPECT_EQ(std::string(p.GetGroup()), std::string(31, 'a'));
  // Null texts are accepted, and the earlier name must not survive the new definition.
  p.DefineDouble(nullptr, 0.0, 0.0, 1.0, 1.0, nullptr, nullptr, 1.0);
  EXPECT_STREQ(p.GetName(), "");
}

// The mapping is minimum + range * n^exponent. For the delay, 0.5 gives 0.1 + 999.9 * 0.25 =
// 250.075. The way back takes the root: 1.0 ms gives sqrt(0.9 / 999.9), about 0.0300015.
TEST(Parameter, CurveMapsBothWaysAsInTheWorkedExample) {
  IParameter delay;
  DefineDelay(delay);
  EXPECT_DOUBLE_EQ(delay.DenormalizeValue(0.5), 250.075);
  EXPECT_DOUBLE_EQ(delay.NormalizeValue(250.075), 0.5);
  EXPECT_NEAR(delay.NormalizeValue(1.0), 0.0300015, 1e-7);
  EXPECT_NEAR(delay.GetNormalizedValue(), 0.0300015, 1e-7);
  EXPECT_EQ(Format(delay, 0.5, true), "250.1");
  EXPECT_EQ(Format(delay, 0.0, true), "0.1");
  EXPECT_EQ(Format(delay, 1.0, true), "1000.0");

  IParameter linear;
  linear.DefineDouble("FF", 50.0, -100.0, 100.0, 0.01, "%", "", 1.0);
  // Without a curve the position is the share of the range: (50 + 100) / 200 = 0.75.
  EXPECT_DOUBLE_EQ(linear.NormalizeValue(50.0), 0.75);
  EXPECT_EQ(Format(linear, 50.0, false), "50.00");
}

// The curve skips pow where its answer is known (exponent 1, and exponent 2 away from ties): the
// result must be the one pow gives, bit for bit, on every platform's library (this runs under the
// Windows build too). Among a million random positions about a thousand have a square that pow
// rounds the other way from n * n; the listed ones are such squares on glibc.
TEST(Parameter, TheCurveMapsExactlyAsPowDoes) {
  // The fixed seed makes a failure repeatable with the same standard library; the distribution's
  // algorithm is left to the library, so another one may draw other positions. The interval
  // reaches past 0..1 on both sides because DenormalizeValue does not clamp its input.
  std::mt19937_64 random(77);
  std::uniform_real_distribution<double> position(-0.5, 1.5);
  // The extremes test the square itself: those of 0x1p-1074 and 0x1p-600 underflow to zero, that
  // of 0x1p-440 is still a normal number, and those of 1e200 and beyond overflow to infinity.
  std::vector<double> positions = {0.0,
                                   -0.0,
                                   1.0,
                                   0x1p-1074,
                                   0x1p-600,
                                   0x1p-440,
                                   0.1,
                                   0.5,
                                   0x1p-26,
                                   1e200,
                                   1e300,
                                   -1e300,
                                   0x1.b54d7f285031ap-1,
                                   0x1.dea0cb6945329p-1,
                                   0x1.0e8524b5d055p-5,
                                   0x1.3836ca5e3fbaap-2,
                                   0x1.2bcbc392d491p-2};
  for (int i = 0; i < 1000000; ++i)
    positions.push_back(position(random));
  for (double exponent : {1.0, 2.0}) {
    IParameter curve;  // 0 + 1 * c: the parameter's value is the curve, but for a zero's sign
    curve.DefineDouble("Curve", 0.0, 0.0, 1.0, 0.01, "", "", exponent);
    IParameter delay;
    DefineDelay(delay);
    delay.SetCurveExponent(exponent);
    for (double n : positions) {
      // The addition and multiplication look redundant but mirror the mapping: with exponent 1 and
      // n = -0.0, pow gives -0.0, and adding 0.0 turns it into +0.0. The byte comparison below
      // tells the two zeros apart, where == would not.
      const double expected = 0.0 + 1.0 * std::pow(n, exponent);
      const double got = curve.DenormalizeValue(n);
      ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
          << std::hexfloat << n << "^" << exponent;
      // The same positions with a real offset and scale, so the rounding of the whole expression
      // is compared too, not just that of the curve.
      const double plain = 0.1 + 999.9 * std::pow(n, exponent);
      const double gotPlain = delay.DenormalizeValue(n);
      ASSERT_EQ(std::memcmp(&gotPlain, &plain, sizeof plain), 0) << std::hexfloat << n;
    }
  }
}

TEST(Parameter, NormalizeClampsIntoTheRange) {
  IParameter p;
  p.DefineDouble("FB", 0.0, -90.0, 90.0, 0.01, "%", "", 1.0);
  EXPECT_EQ(p.NormalizeValue(500.0), 1.0);
  EXPECT_EQ(p.NormalizeValue(-500.0), 0.0);
  EXPECT_EQ(p.NormalizeValue(kInf), 1.0);
  // NaN compares false with both bounds, so comparisons alone do not place it; the result is fixed
  // as position 0.
  EXPECT_EQ(p.NormalizeValue(kNaN), 0.0);
  EXPECT_EQ(p.GetValue(), 0.0);  // unchanged by the queries
}

TEST(Parameter, SetNormalizedValueLimitsAboveOnly) {
  IParameter delay, feedback;
  DefineDelay(delay);
  feedback.DefineDouble("FB", 0.0, -90.0, 90.0, 0.01, "%", "", 1.0);

  delay.SetNormalizedValue(1.0);
  EXPECT_EQ(delay.GetValue(), 1000.0);
  delay.SetNormalizedValue(0.5);
  EXPECT_DOUBLE_EQ(delay.GetValue(), 250.075);  // continuous: not rounded to the step
  // Unlimited, position 7 would give 0.1 + 999.9 * 49, about 48995; it stops at the maximum
  // instead.
  delay.SetNormalizedValue(7.0);
  EXPECT_EQ(delay.GetValue(), 1000.0);

  feedback.SetNormalizedValue(-1.0);
  // -90 + 180 * -1 = -270. Only the upper end is limited on this path, unlike in SetValue.
  EXPECT_EQ(feedback.GetValue(), -270.0);  // no lower clamp
  feedback.SetNormalizedValue(1.0);
  EXPECT_EQ(feedback.GetValue(), 90.0);
}

TEST(Parameter, SetNormalizedValueRoundsOtherKindsToTheStepButNotAboveTheMaximum) {
  IParameter p;
  p.DefineInt("n", 0, 0, 10, "", "");
  p.DefineDouble("n", 0.0, 0.0, 3.5, 2.0, "", "", 1.0);  // stays KindInt, step 2
  // The mapped value is rounded to a multiple of the step and only then limited. Position 0.3
  // gives 1.05, which is 0.525 steps and so rounds to 2; position 0.9 gives 3.15, which rounds to
  // 4 and is cut to 3.5, a value that is no multiple of the step.
  struct Row {
    double n, expected;
  } rows[] = {{0.0, 0.0}, {0.2, 0.0}, {0.3, 2.0}, {0.5, 2.0}, {0.9, 3.5}, {1.0, 3.5}};
  for (const Row& r : rows) {
    p.SetNormalizedValue(r.n);
    EXPECT_EQ(p.GetValue(), r.expected) << "n = " << r.n;
  }
  IParameter fresh;  // KindNone also rounds: halves go up
  fresh.SetNormalizedValue(0.5);
  EXPECT_EQ(fresh.GetValue(), 1.0);
  fresh.SetNormalizedValue(0.49);
  EXPECT_EQ(fresh.GetValue(), 0.0);
}

// The two setters differ on infinity: SetNormalizedValue ignores it, while SetValue clamps it to
// the nearer bound. Both ignore NaN. The starting value 10.0 equals neither bound nor zero, so a
// kept value cannot be mistaken for a clamped one.
TEST(Parameter, NonFiniteInputKeepsOrClampsTheValue) {
  struct Row {
    const char* what;
    bool normalized;
    double input, expected;
  } rows[] = {
      {"normalized NaN", true, kNaN, 10.0},
      {"normalized +Inf", true, kInf, 10.0},
      {"normalized -Inf", true, -kInf, 10.0},
      {"plain NaN", false, kNaN, 10.0},
      {"plain +Inf", false, kInf, 90.0},
      {"plain -Inf", false, -kInf, -90.0},
      // A finite position so far below 0 that the mapping overflows must not store -Inf
      // (it would be saved with the state); ordinary positions below 0 still go below the range.
      {"normalized -1.77e308", true, -1.77e308, 10.0},
      {"normalized -1", true, -1.0, -270.0},
  };
  for (const Row& r : rows) {
    IParameter p;
    p.DefineDouble("FB", 10.0, -90.0, 90.0, 0.01, "%", "", 1.0);
    if (r.normalized) {
      p.SetNormalizedValue(r.input);
    } else {
      p.SetValue(r.input);
    }
    EXPECT_EQ(p.GetValue(), r.expected) << r.what;
  }
}

TEST(Parameter, SetValueClamps) {
  IParameter p;
  p.DefineDouble("Blend", 100.0, 0.0, 100.0, 0.01, "%", "", 1.0);
  p.SetValue(150.0);
  EXPECT_EQ(p.GetValue(), 100.0);
  p.SetValue(-3.0);
  EXPECT_EQ(p.GetValue(), 0.0);
  // 42.125 is no multiple of the step 0.01: SetValue clamps a double but does not round it.
  p.SetValue(42.125);
  EXPECT_EQ(p.GetValue(), 42.125);
}

TEST(Parameter, FormatValueNumbers) {
  // The bounds are this wide so that 1e300 lies inside the range. The width itself, 2e308, exceeds
  // the largest double, so these parameters are formatted from plain values only.
  IParameter integer;  // precision 0
  integer.DefineDouble("i", 0.0, -1e308, 1e308, 1.0, "", "", 1.0);
  IParameter oneDecimal;
  oneDecimal.DefineDouble("d", 0.0, -1e308, 1e308, 0.1, "", "", 1.0);
  IParameter negated;
  negated.DefineDouble("n", 0.0, -10.0, 10.0, 0.1, "", "", 1.0);
  negated.SetNegateDisplay(true);
  // At precision 0 the value is truncated toward zero and held to the limits of int, with NaN
  // shown as 0. Negating changes the sign of the text only.
  struct Row {
    const IParameter* p;
    double x;
    const char* expected;
  } rows[] = {
      {&integer, 2.7, "2"},
      {&integer, -2.7, "-2"},
      {&integer, 1e300, "2147483647"},
      {&integer, -1e300, "-2147483648"},
      {&integer, kNaN, "0"},
      {&integer, kInf, "2147483647"},
      {&oneDecimal, 2.25, "2.2"},
      {&negated, 5.0, "-5.0"},
      {&negated, -2.5, "2.5"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(Format(*r.p, r.x, false), r.expected) << "x = " << r.x;
}

// The text is what "%d" (of the value truncated) and "%.*f" write in the C locale, byte for byte
// at every precision, halves rounded as printf rounds the exact binary value (but for the sign of
// a zero, below); and it stays so under a locale with a decimal comma.
TEST(Parameter, FormatValueIsThePrintfTextOfTheCLocaleInAnyLocale) {
  struct Row {
    double x;
    int precision;
    const char* expected;  // null: only compared with printf
  } rows
      [] =
          {
              {250.075, 1, "250.1"},  // the worked example: just above the half in binary
              {2.25, 1, "2.2"},       // an exact half: to even
              {0.125, 2, "0.12"},        {0.375, 2, "0.38"},
              {2.675, 2, "2.67"},                             // just below the half in binary
              {1.0005, 3, nullptr},      {-0.05, 1, "-0.1"},  // -0.05000000000000000277
              {1234567.891, 6, nullptr}, {0.5, 0, "0"},
              {-2.7, 0, "-2"},           {99999.5, 0, "99999"},
              {1e300, 1, nullptr},  // cut to the buffer
              {kNaN, 2, nullptr},        {kInf, 3, "inf"},
              {-kInf, 1, "-inf"},
          };
  // Indexed by precision: steps[2] is 0.01, which makes DefineDouble derive two decimals. The
  // check inside the lambda confirms that pairing.
  const double steps[] = {1.0, 0.1, 0.01, 0.001, 1e-4, 1e-5, 1e-6};
  // Formats every row with new parameters, so the same work can run once in the starting locale
  // and again under the decimal comma.
  const auto texts = [&] {
    std::vector<std::string> out;
    for (const Row& r : rows) {
      IParameter p;
      p.DefineDouble("x", 0.0, -1e308, 1e308, steps[r.precision], "", "", 1.0);
      EXPECT_EQ(p.GetDisplayPrecision(), r.precision);
      char text[32];
      p.FormatValue(r.x, false, text, sizeof text, true);
      out.push_back(text);
    }
    return out;
  };
  const std::vector<std::string> plain = texts();
  for (size_t i = 0; i < plain.size(); ++i) {
    const Row& r = rows[i];
    // The same size as the buffer in the lambda, so 1e300 is cut to the same 31 characters on both
    // sides.
    char printed[32];
    // The cast is defined only for values that fit an int, so rows with precision 0 must stay
    // within that range.
    if (r.precision == 0)
      std::snprintf(printed, sizeof printed, "%d", static_cast<int>(r.x));
    else
      std::snprintf(printed, sizeof printed, "%.*f", r.precision, r.x);
    EXPECT_EQ(plain[i], printed) << r.x << " at precision " << r.precision;
    if (r.expected) {
      EXPECT_EQ(plain[i], r.expected) << r.x << " at precision " << r.precision;
    }
  }

  // snprintf follows the locale, so the comparisons with printf have to come before this point.
  // Afterwards the reference is the texts collected earlier.
  testsupport::CommaLocale comma;
  ASSERT_TRUE(comma.Active()) << "no locale with a decimal comma (" << comma.Name()
                              << "); scripts/setup.sh generates one";
  char printed[32];
  std::snprintf(printed, sizeof printed, "%.1f", 250.075);
  ASSERT_STREQ(printed, "250,1");  // the locale is in force
  EXPECT_EQ(texts(), plain);
}

// A value whose text rounds to zero is written as zero, without the sign printf gives it.
TEST(Parameter, AValueThatRoundsToZeroIsWrittenWithoutASign) {
  // The rounded digits decide about the sign, not the value: at two decimals -0.0049 becomes 0.00,
  // while -0.0051 keeps its sign as -0.01. At precision 0 truncation applies, so even -0.7 is
  // written as 0.
  const struct {
    double x;
    int precision;
    const char* expected;
  } rows[] = {{-1e-7, 6, "0.000000"}, {-0.004, 2, "0.00"},  {-0.0, 2, "0.00"},
              {-0.04, 1, "0.0"},      {-0.06, 1, "-0.1"},   {-0.7, 0, "0"},
              {-0.0, 0, "0"},         {-0.0049, 2, "0.00"}, {-0.0051, 2, "-0.01"}};
  const double steps[] = {1.0, 0.1, 0.01, 0.001, 1e-4, 1e-5, 1e-6};
  for (const auto& r : rows) {
    IParameter p;
    p.DefineDouble("x", 0.0, -10.0, 10.0, steps[r.precision], "", "", 1.0);
    char text[32];
    p.FormatValue(r.x, false, text, sizeof text, true);
    EXPECT_STREQ(text, r.expected) << r.x << " at precision " << r.precision;
  }
}

TEST(Parameter, FormatValueNeverOverrunsTheBuffer) {
  IParameter p;
  p.DefineDouble("d", 0.0, -1e308, 1e308, 0.1, "", "", 1.0);
  // Large enough for the whole text, which then serves as the reference for the cut ones.
  char large[400];
  p.FormatValue(1e300, false, large, sizeof large, true);
  const std::string full = large;
  ASSERT_EQ(full.size(), 303u);  // 301 digits, the point and one decimal
  for (size_t size : {size_t{24}, size_t{8}, size_t{1}}) {
    char buffer[40];
    // The filler makes a write past the given size visible. Each size is below 40, so buffer[size]
    // is still inside the array.
    std::memset(buffer, 'X', sizeof buffer);
    p.FormatValue(1e300, false, buffer, size, true);
    EXPECT_EQ(std::strlen(buffer), size - 1) << "size " << size;
    EXPECT_EQ(buffer[size], 'X') << "size " << size;
    EXPECT_EQ(std::string(buffer), full.substr(0, size - 1)) << "size " << size;
  }
  p.FormatValue(1.0, false, nullptr, 32, true);  // no buffer: nothing happens
  char untouched = 'X';
  // With size 0 there is no room even for the terminator, so the byte must stay as it was.
  p.FormatValue(1.0, false, &untouched, 0, true);
  EXPECT_EQ(untouched, 'X');
}

// Value 1 is given two texts so that the order of adding matters, and 4 and 5 get none. SetUp runs
// on a new fixture for each test, so a value set in one test does not reach the next.
class ValueTexts : public ::testing::Test {
protected:
  void SetUp() override {
    p.DefineInt("Mode", 0, 0, 5, "dB", "");
    p.AddValueText(0, "off");
    p.AddValueText(1, "on");
    p.AddValueText(1, "shadowed");
    p.AddValueText(2, "");
    p.AddValueText(2, "two");
    p.AddValueText(3, "Fine");
  }
  IParameter p;
};

TEST_F(ValueTexts, FormatUsesTheFirstMatchingText) {
  // The value is truncated before its text is looked up: 1.9 finds the text of 1, and -0.5 that of
  // 0.
  struct Row {
    double x;
    bool useTexts;
    const char* expected;
  } rows[] = {
      {1.0, true, "on"}, {1.9, true, "on"}, {-0.5, true, "off"},
      {1.0, false, "1"}, {2.0, true, "2"},  // the first entry for 2 is empty: the number is shown
      {4.0, true, "4"},                     // no entry
  };
  for (const Row& r : rows)
    EXPECT_EQ(Format(p, r.x, false, r.useTexts), r.expected) << "x = " << r.x;
  EXPECT_EQ(Format(p, 0.2, true), "on");  // normalised 0.2 of 0..5 is 1
}

// The unit belongs to a number, so "dB" disappears while value 1 shows its text and returns for
// value 4, which has none.
TEST_F(ValueTexts, DisplayLabelGivesWayToAValueText) {
  p.SetValue(1.0);
  EXPECT_STREQ(p.GetDisplayLabel(), "");
  p.SetValue(2.0);
  EXPECT_STREQ(p.GetDisplayLabel(), "dB");
  p.SetValue(4.0);
  EXPECT_STREQ(p.GetDisplayLabel(), "dB");
}

TEST_F(ValueTexts, LookUpIsExactAndCaseSensitive) {
  int v = -7;
  EXPECT_TRUE(p.LookUpValueText("on", &v));
  EXPECT_EQ(v, 1);
  EXPECT_TRUE(p.LookUpValueText("Fine", &v));
  EXPECT_EQ(v, 3);
  // A value no entry has, so a failed lookup that wrote to its output would be noticed. The misses
  // are a wrong case, a mere prefix and a trailing space.
  v = -7;
  for (const char* miss : {"On", "fine", "o", "off "}) {
    EXPECT_FALSE(p.LookUpValueText(miss, &v)) << miss;
  }
  EXPECT_FALSE(p.LookUpValueText(nullptr, &v));
  EXPECT_EQ(v, -7);
  EXPECT_TRUE(p.LookUpValueText("", &v));  // the empty text of value 2
  EXPECT_EQ(v, 2);
}

TEST_F(ValueTexts, TextForAValue) {
  // Each AddValueText call counts, including those for a value that already had a text.
  EXPECT_EQ(p.ValueTextCount(), 6);
  EXPECT_STREQ(p.GetValueText(1), "on");
  EXPECT_STREQ(p.GetValueText(2), "");
  EXPECT_STREQ(p.GetValueText(9), "");
}

TEST(Parameter, IntegralKindsHaveStepOne) {
  IParameter b, e;
  b.DefineBool("On", true, "");
  EXPECT_EQ(b.GetKind(), KindBool);
  EXPECT_EQ(b.GetValue(), 1.0);
  EXPECT_EQ(b.GetMaximum(), 1.0);
  // The arguments are the initial value 2 and the number of choices 4; values run from 0, so the
  // maximum is 3.
  e.DefineEnum("Shape", 2, 4, "g");
  EXPECT_EQ(e.GetKind(), KindEnum);
  EXPECT_EQ(e.GetMaximum(), 3.0);
  e.SetNormalizedValue(0.6);  // 1.8 rounds to 2
  EXPECT_EQ(e.GetValue(), 2.0);
}

}  // namespace

/*
 * Pins how preset and parameter texts from a user become indices and checked values, using
 * TestEngine's two presets and two parameters as the known table. Refusals must be RenderErrors of
 * the Usage kind with an exact message.
 */
#include "tests/tools/TestEngine.h"
#include "tools/render/RenderError.h"
#include "tools/render/SettingsResolver.h"

#include <gtest/gtest.h>

#include <vector>

namespace VelmoraRender {
namespace {

// An engine whose preset names look like numbers, to pin that names win over numbers.
class NumberNamedEngine : public TestEngine {
public:
  int PresetCount() const override { return 3; }
  std::string PresetName(int index) const override {
    // Preset 0 is named "2", so looking up numbers first would give 2 instead of 0. The other two
    // names differ only in case.
    return index == 0 ? "2" : index == 1 ? "Delay" : "delay";
  }
};

// Returns the refusal's message, or an empty string if the text was accepted, which then fails the
// caller's comparison.
std::string PresetError(const RenderEngine& engine, const std::string& text) {
  try {
    ResolvePreset(engine, text);
  } catch (const RenderError& e) {
    EXPECT_EQ(e.kind(), RenderError::Usage);
    return e.what();
  }
  return "";
}

TEST(SettingsResolver, FindsPresetsByExactNameThenByNumber) {
  TestEngine engine;
  EXPECT_EQ(ResolvePreset(engine, "Unity echo"), 0);
  EXPECT_EQ(ResolvePreset(engine, "Comb 1/2"), 1);
  EXPECT_EQ(ResolvePreset(engine, "1"), 1);
  EXPECT_EQ(ResolvePreset(engine, "00"), 0);
  // Refused are a wrong case, a trailing space, the first number past the two presets, signs, a
  // fraction, and digits too large for a 64-bit integer.
  for (const char* bad :
       {"unity echo", "Unity echo ", "2", "-1", "+1", "1.0", "99999999999999999999"})
    EXPECT_EQ(PresetError(engine, bad), std::string("unknown preset \"") + bad + "\"") << bad;

  NumberNamedEngine named;
  EXPECT_EQ(ResolvePreset(named, "2"), 0);  // the name "2", not preset number 2
  EXPECT_EQ(ResolvePreset(named, "delay"), 2);
  EXPECT_EQ(ResolvePreset(named, "1"), 1);
}

TEST(SettingsResolver, MapsParametersToIndicesAndChecksTheirRanges) {
  TestEngine engine;
  // Three arguments give two ramps, in the order of first mention rather than of index: "Dry" is
  // index 1 yet comes first.
  const auto ramps =
      ResolveParameters(engine, {{"Dry", 0.25, 0.25}, {"Gain", -2.0, 2.0}, {"Dry", 1.0, 0.0}});
  ASSERT_EQ(ramps.size(), 2u);
  EXPECT_EQ(ramps[0].index, 1);  // first mention keeps its place, the later setting wins
  EXPECT_EQ(ramps[0].from, 1.0);
  EXPECT_EQ(ramps[0].to, 0.0);
  EXPECT_EQ(ramps[1].index, 0);
  EXPECT_EQ(ramps[1].from, -2.0);
  EXPECT_EQ(ramps[1].to, 2.0);

  const struct {
    const char* name;
    double from, to;
    const char* message;
  } rows[] = {
      {"Gian", 1.0, 1.0, "unknown parameter \"Gian\""},
      {"gain", 1.0, 1.0, "unknown parameter \"gain\""},
      {"Gain", 2.5, 2.5, "value 2.5 of parameter \"Gain\" is out of range (-2 to 2)"},
      {"Gain", -2.0000001, 0.0, "value -2.0000001 of parameter \"Gain\" is out of range (-2 to 2)"},
      {"Dry", 0.0, 1.5, "value 1.5 of parameter \"Dry\" is out of range (0 to 1)"},
  };
  // Both ends of a ramp are checked: -2.0000001 fails as a start, 1.5 as an end. The message must
  // show enough digits to tell the value from the limit.
  for (const auto& row : rows) {
    try {
      ResolveParameters(engine, {ParameterArgument{row.name, row.from, row.to}});
      ADD_FAILURE() << row.message << ": accepted";
    } catch (const RenderError& e) {
      EXPECT_EQ(e.kind(), RenderError::Usage);
      EXPECT_STREQ(e.what(), row.message);
    }
  }
}

}  // namespace
}  // namespace VelmoraRender

/*
 * Turns the names and numbers of the command line into engine indices. Both resolvers search the
 * engine's own lists with exact, case-sensitive comparison and throw a usage error for anything
 * unknown or out of range, so their results hold valid indices.
 */
#include "tools/render/SettingsResolver.h"

#include "tools/render/NumberText.h"
#include "tools/render/QuotedText.h"
#include "tools/render/RenderError.h"

namespace VelmoraRender {

namespace {

int FindParameter(const RenderEngine& engine, const std::string& name) {
  for (int i = 0; i < engine.ParameterCount(); ++i)
    if (engine.ParameterName(i) == name)
      return i;
  throw UsageError("unknown parameter " + Quoted(name));
}

void CheckRange(const RenderEngine& engine, int index, double value) {
  const double low = engine.ParameterMinimum(index);
  const double high = engine.ParameterMaximum(index);
  // Written as a negated test so that a NaN, for which every comparison is false, is rejected too.
  if (!(value >= low && value <= high))
    throw UsageError("value " + FormatNumber(value) + " of parameter " +
                     Quoted(engine.ParameterName(index)) + " is out of range (" +
                     FormatNumber(low) + " to " + FormatNumber(high) + ")");
}

}  // namespace

int ResolvePreset(const RenderEngine& engine, const std::string& nameOrNumber) {
  const int count = engine.PresetCount();
  // Names are tried first, so a preset called 3 is found by name before 3 is read as an index.
  for (int i = 0; i < count; ++i)
    if (engine.PresetName(i) == nameOrNumber)
      return i;
  const bool digits =
      !nameOrNumber.empty() && nameOrNumber.find_first_not_of("0123456789") == std::string::npos;
  long long number = 0;
  // Digits too large for long long make ParseInteger fail and so end as an unknown preset; the
  // comparison with count also makes the cast to int lossless.
  if (digits && ParseInteger(nameOrNumber, number) && number < count)
    return static_cast<int>(number);
  throw UsageError("unknown preset " + Quoted(nameOrNumber));
}

std::vector<ParameterRamp> ResolveParameters(const RenderEngine& engine,
                                             const std::vector<ParameterArgument>& args) {
  std::vector<ParameterRamp> ramps;
  for (const auto& arg : args) {
    const int index = FindParameter(engine, arg.name);
    // Checking both ends is enough, because a ramp stays between them.
    CheckRange(engine, index, arg.from);
    CheckRange(engine, index, arg.to);
    const ParameterRamp ramp{index, arg.from, arg.to};
    bool replaced = false;
    // A repeated parameter replaces the earlier ramp in its old position, so each index appears
    // once: A=1, B=2, A=3 gives A=3, B=2.
    for (auto& existing : ramps) {
      if (existing.index == index) {
        existing = ramp;
        replaced = true;
      }
    }
    if (!replaced)
      ramps.push_back(ramp);
  }
  return ramps;
}

}  // namespace VelmoraRender

#pragma once

#include "framework/IValueText.h"
#include "framework/ParameterKind.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// One automatable value of a plug-in: its range in the plug-in's units, the power
// curve between the host's normalised position (0..1) and that range, and the rules
// by which a value becomes display text. Owned by the plug-in base, never copied.
//
// `value` is read without a lock by the editor and the host's queries while the
// audio thread may write it, hence an atomic (relaxed: one plain store/load).
class IParameter {
public:
  static constexpr int kTextSize = 32;  // name, unit label and group hold at most 31 characters

  IParameter() = default;
  IParameter(const IParameter&) = delete;
  IParameter& operator=(const IParameter&) = delete;

  // Defines a continuous parameter. A curve exponent of 0.0 keeps the current exponent.
  // maximum is raised to minimum + step when it is smaller; the display precision
  // follows from the step (0.1 -> 1, 0.25 -> 2, 1 -> 0, at most 6).
  void DefineDouble(const char* name, double defaultValue, double minimum, double maximum,
                    double step, const char* unitLabel, const char* group, double curveExponent);
  // Integer-valued kinds: step 1, precision 0, curve exponent 1.
  void DefineBool(const char* name, bool defaultValue, const char* group);
  void DefineInt(const char* name, int defaultValue, int minimum, int maximum,
                 const char* unitLabel, const char* group);
  void DefineEnum(const char* name, int defaultValue, int valueCount, const char* group);
  // Appends a value text (kept in the order added). False when the list cannot grow.
  bool AddValueText(int value, const char* text);

  void SetCurveExponent(double e);
  void SetNegateDisplay(bool negate);
  void SetAutomatable(bool automatable);

  // value = v clamped into [minimum, maximum]. NaN keeps the current value.
  void SetValue(double v);
  double GetValue() const { return value.load(std::memory_order_relaxed); }
  // value = DenormalizeValue(n), rounded to the step unless KindDouble, limited above
  // to maximum; there is no lower clamp. A non-finite n, or one whose value overflows to -Inf, keeps the current value.
  void SetNormalizedValue(double n);
  double GetNormalizedValue() const;
  // ((clamp(v) - minimum) / (maximum - minimum))^(1/e); the parameter is not changed.
  // A NaN (input, or an empty range) gives 0.0.
  double NormalizeValue(double v) const;
  // minimum + (maximum - minimum) * n^e, neither rounded nor clamped.
  double DenormalizeValue(double n) const;

  // Writes the display text of x into out (outSize bytes, always NUL-terminated when
  // outSize > 0, never overrun). Precision 0 prints x truncated toward zero (clamped
  // into the 32-bit range first; NaN prints 0).
  void FormatValue(double x, bool isNormalized, char* out, size_t outSize,
                   bool useValueTexts) const;
  // The unit text to show beside the current value; empty when a value text stands for it.
  const char* GetDisplayLabel() const;
  // Exact, case-sensitive match against the value texts in list order.
  bool LookUpValueText(const char* text, int* outValue) const;

  ParameterKind GetKind() const { return kind; }
  const char* GetName() const { return name; }
  const char* GetUnitLabel() const { return unitLabel; }
  const char* GetGroup() const { return group; }
  double GetMinimum() const { return minimum; }
  double GetMaximum() const { return maximum; }
  double GetStep() const { return step; }
  double GetCurveExponent() const { return curveExponent; }
  double GetDefaultValue() const { return defaultValue; }
  int GetDisplayPrecision() const { return displayPrecision; }
  bool IsAutomatable() const { return automatable; }
  bool GetNegateDisplay() const { return negateDisplay; }
  int ValueTextCount() const { return static_cast<int>(valueTexts.size()); }
  // The text of the first value text for `value`, or "" when there is none.
  const char* GetValueText(int value) const;

private:
  void DefineRange(ParameterKind newKind, const char* newName, double defaultV, double minimumV,
                   double maximumV, double stepV, const char* newUnitLabel, const char* newGroup);
  void DefineIntegral(ParameterKind newKind, const char* newName, double defaultV, double minimumV,
                      double maximumV, const char* newUnitLabel, const char* newGroup);
  const IValueText* FindValueText(double x) const;

  ParameterKind kind = KindNone;
  std::atomic<double> value{0.0};
  double minimum = 0.0;
  double maximum = 1.0;
  double step = 1.0;
  double curveExponent = 1.0;
  double defaultValue = 0.0;
  int32_t displayPrecision = 0;
  char name[kTextSize] = {};
  char unitLabel[kTextSize] = {};
  char group[kTextSize] = {};
  bool negateDisplay = false;
  bool automatable = true;
  std::vector<IValueText> valueTexts;
};

/*
 * Converts between logical and device pixels in integers: products are formed in 64 bits, divided
 * rounding down, then limited to the int range.
 */
#include "graphics/IScale.h"

#include <algorithm>
#include <cmath>

namespace {

// Division rounding toward minus infinity, for negative positions (a pointer left of the window).
int64_t FloorDivide(int64_t a, int64_t b) {
  const int64_t q = a / b;
  // Built-in division truncates toward zero, so an inexact negative quotient is one too high: -1 /
  // 100 gives 0, corrected to -1.
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int Limited(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

IScale::IScale(int value) : percent(std::clamp(value, kMinimum, kMaximum)) {}

IScale IScale::FromFactor(double factor) {
  // Only NaN differs from itself; lround has no defined result for it.
  if (!(factor == factor))
    return IScale();
  return IScale(static_cast<int>(std::lround(std::clamp(factor, 0.0, 10.0) * 100.0)));
}

int IScale::Device(int logical) const {
  // At 150, 1 gives 200 / 100 = 2, and -1 gives -100 / 100 = -1.
  return Limited(FloorDivide(static_cast<int64_t>(logical) * percent + 50, 100));
}

int IScale::Logical(int device) const {
  return Limited(FloorDivide(static_cast<int64_t>(device) * 100, percent));
}

IRectangle IScale::DeviceCover(const IRectangle& r) const {
  if (r.IsEmpty() || IsOne())
    return r;
  auto floor = [this](int v) {
    return Limited(FloorDivide(static_cast<int64_t>(v) * percent, 100));
  };
  auto ceil = [this](int v) {
    // Negating around the floor gives a ceiling: at 150, 3 becomes -floor(-4.5) = 5. Widening
    // first lets INT32_MIN be negated.
    return Limited(-FloorDivide(-static_cast<int64_t>(v) * percent, 100));
  };
  return IRectangle(floor(r.left), floor(r.top), ceil(r.right), ceil(r.bottom));
}

IRectangle IScale::LogicalCover(const IRectangle& r) const {
  if (r.IsEmpty() || IsOne())
    return r;
  auto floor = [this](int v) {
    return Limited(FloorDivide(static_cast<int64_t>(v) * 100, percent));
  };
  auto ceil = [this](int v) {
    return Limited(-FloorDivide(-static_cast<int64_t>(v) * 100, percent));
  };
  return IRectangle(floor(r.left), floor(r.top), ceil(r.right), ceil(r.bottom));
}

IRectangle IScale::DevicePlace(const IRectangle& r) const {
  if (r.IsEmpty() || IsOne())
    return r;
  // Rounding right edges instead would vary sizes: at 150, one-pixel widths at 0 and 1 would
  // become 2 and 1.
  const int left = Device(r.left), top = Device(r.top);
  return IRectangle(left, top, left + Device(r.Width()), top + Device(r.Height()));
}

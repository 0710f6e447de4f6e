#pragma once

#include "graphics/IRectangle.h"

#include <cstdint>

// The editor's drawing scale, in hundredths (100 = 1, 150 = 1.5), from 1 to 4. Controls, hit
// testing, drags and dirty areas are in logical pixels, the editor's units at scale 1; the
// back buffer and the window are in device pixels, logical ones times the scale. At 100 every
// mapping is the identity.
class IScale {
public:
  static constexpr int kMinimum = 100;
  static constexpr int kMaximum = 400;

  // Limited to [kMinimum, kMaximum].
  explicit IScale(int percent = kMinimum);
  // From a factor (2.0f is 200): rounded to hundredths, limited; NaN gives 1.
  static IScale FromFactor(double factor);

  int Percent() const { return percent; }
  bool IsOne() const { return percent == kMinimum; }
  float Factor() const { return static_cast<float>(percent) / 100.0f; }

  // A logical length or position in device pixels, rounded (halves up).
  int Device(int logical) const;
  // The device pixel (x or y) that lies in logical pixel Logical(device).
  int Logical(int device) const;
  // The device pixels that cover a logical rectangle (outward); empty stays empty.
  IRectangle DeviceCover(const IRectangle& logical) const;
  // The logical pixels that cover a device rectangle (outward); empty stays empty.
  IRectangle LogicalCover(const IRectangle& device) const;
  // Where a logical rectangle lands: its corner rounded, its size rounded, so two rectangles of
  // one size land in device rectangles of one size.
  IRectangle DevicePlace(const IRectangle& logical) const;

  bool operator==(const IScale& other) const { return percent == other.percent; }
  bool operator!=(const IScale& other) const { return percent != other.percent; }

private:
  int32_t percent;
};

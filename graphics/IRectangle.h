#pragma once

#include <cstdint>

// A rectangle of editor pixels: left and top inclusive, right and bottom exclusive.
// All four 0 is the empty rectangle, which contains no point and meets nothing.
struct IRectangle {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  IRectangle() = default;
  IRectangle(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

  bool IsEmpty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // Sizes are computed in 64 bits and limited to the 32-bit range, so far-off edges never overflow.
  int32_t Width() const;
  int32_t Height() const;
  bool Contains(int x, int y) const;
  // Deliberately lopsided: a rectangle whose right or bottom edge only touches `other`'s left or
  // top edge still meets it (the intersection is then zero pixels wide or high).
  bool Meets(const IRectangle& other) const;
  // The common part when the two meet, otherwise the empty rectangle.
  IRectangle Intersection(const IRectangle& other) const;
  // The bounding box; an empty side gives the other side unchanged.
  IRectangle Union(const IRectangle& other) const;

  bool operator==(const IRectangle& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const IRectangle& o) const { return !(*this == o); }
};

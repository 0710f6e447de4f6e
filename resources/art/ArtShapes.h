#pragma once

#include <algorithm>
#include <cmath>

// Signed distances (negative inside, pixels) of the shapes the pictures are
// made of. Angles are radians clockwise from twelve o'clock, within (-pi, pi].
namespace art {

constexpr float kPi = 3.14159265358979f;

inline float Degrees(float d) {
  return d * kPi / 180.0f;
}

// Angle of (x, y) around (cx, cy), y pointing down.
inline float AngleOf(float x, float y, float cx, float cy) {
  return std::atan2(x - cx, cy - y);
}

inline float Circle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}

// A line from (ax, ay) to (bx, by) with round ends, halfWidth either side.
inline float Capsule(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  const float t = len2 > 0.0f ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

// The arc of radius r from angle a0 to a1 (a0 <= a1, not crossing six
// o'clock), halfWidth either side of it, with round ends.
inline float Arc(float x, float y, float cx, float cy, float r, float halfWidth, float a0,
                 float a1) {
  const float a = AngleOf(x, y, cx, cy);
  if (a >= a0 && a <= a1)
    return std::fabs(std::hypot(x - cx, y - cy) - r) - halfWidth;
  const float e0 = std::hypot(x - (cx + r * std::sin(a0)), y - (cy - r * std::cos(a0)));
  const float e1 = std::hypot(x - (cx + r * std::sin(a1)), y - (cy - r * std::cos(a1)));
  return std::min(e0, e1) - halfWidth;
}

inline float RoundedBox(float x, float y, float x0, float y0, float x1, float y1, float radius) {
  const float hx = (x1 - x0) / 2.0f - radius, hy = (y1 - y0) / 2.0f - radius;
  const float qx = std::fabs(x - (x0 + x1) / 2.0f) - hx, qy = std::fabs(y - (y0 + y1) / 2.0f) - hy;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A repeatable pseudo-random value in [-1, 1] for integer coordinates.
inline float Hash(int x, int y, unsigned seed) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}

}  // namespace art

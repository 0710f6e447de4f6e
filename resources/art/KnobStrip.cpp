/*
 * Paints a column of knob frames, one for each step of the value from 0 to 1. The strip painter
 * shifts the canvas for each frame and passes on the frame's logical top and value; the frame
 * painter turns the value into an angle and lays shapes over one another from back to front:
 * groove, lit arc, body, indicator. That order matters, since later shapes cover earlier ones.
 */
#include "resources/art/KnobStrip.h"

#include "resources/art/ArtShapes.h"

#include <cmath>

using namespace art;

namespace {

// The sweep runs from -135 to +135 degrees, clockwise through twelve o'clock. The 90 degree gap at
// the bottom keeps it clear of six o'clock, where AngleOf jumps between -pi and pi and Arc would
// fail.
const float kMinAngle = Degrees(-135.0f);
const float kSweep = Degrees(270.0f);

const float kTrackRadius = 17.5f, kTrackHalf = 1.7f;
const float kRimRadius = 13.6f, kFaceRadius = 12.6f, kCapRadius = 10.0f;

// Everything stays within 21.5 pixels of the centre, so a frame's edges and
// corners are transparent and the frames never bleed into one another.
void PaintFrame(ArtCanvas& c, int top, float value, bool bipolar) {
  const float cx = kKnobSide / 2.0f, cy = top + kKnobSide / 2.0f;
  const int x0 = 0, y0 = top, x1 = kKnobSide, y1 = top + kKnobSide;
  // Value 0 points to -135 degrees, 0.5 straight up and 1 to +135.
  const float angle = kMinAngle + kSweep * value;
  // The colour is captured by value, because the returned function outlives the reference passed
  // in.
  auto solid = [](const ArtColor& colour) {
    return [colour](float, float) {
      return colour;
    };
  };
  auto vertical = [cy](const ArtColor& upper, const ArtColor& lower, float radius) {
    return [=](float, float y) {
      // Runs from upper at the top of a circle of this radius to lower at its bottom.
      return Mix(upper, lower, (y - (cy - radius)) / (2.0f * radius));
    };
  };

  // Track: a groove around the whole sweep.
  c.Shape(
      x0, y0, x1, y1,
      [&](float x, float y) {
        return Arc(x, y, cx, cy, kTrackRadius, kTrackHalf + 0.6f, kMinAngle, kMinAngle + kSweep);
      },
      solid(Hex(0x0c0d0f, 0.55f)), 1.6f);
  c.Shape(
      x0, y0, x1, y1,
      [&](float x, float y) {
        return Arc(x, y, cx, cy, kTrackRadius, kTrackHalf, kMinAngle, kMinAngle + kSweep);
      },
      solid(Hex(0x2c3036)));
  c.Shape(
      x0, y0, x1, y1,
      [&](float x, float y) {
        return Arc(x, y, cx, cy, kTrackRadius - kTrackHalf + 0.4f, 0.4f, kMinAngle,
                   kMinAngle + kSweep);
      },
      solid(Hex(0x121417, 0.7f)));
  if (bipolar) {
    // The zero mark at twelve o'clock.
    c.Shape(
        x0, y0, x1, y1,
        [&](float x, float y) { return Capsule(x, y, cx, cy - 16.4f, cx, cy - 19.2f, 0.55f); },
        solid(Hex(0x6a707a)));
  }

  // Lit part, warmer towards the far end, with a soft glow.
  float a0 = kMinAngle, a1 = angle;
  if (bipolar) {
    // Arc needs its angles in ascending order, so zero is the end below the middle and the start
    // above it: value 0.25 lights -67.5 to 0 degrees, 0.75 lights 0 to 67.5.
    a0 = std::fmin(0.0f, angle);
    a1 = std::fmax(0.0f, angle);
  }
  // An empty arc must be skipped, as its round ends would still paint a dot.
  if (a1 - a0 > 1e-4f) {
    auto lit = [&](float x, float y) {
      const float a = AngleOf(x, y, cx, cy);
      // The colour depends on the place on the ring, not on the value, so lit parts keep their
      // colour from frame to frame. At +67.5 degrees t is 0.5 when bipolar and 0.75 when unipolar.
      const float t = bipolar ? std::fabs(a) / (kSweep / 2.0f) : (a - kMinAngle) / kSweep;
      return Mix(Hex(0xd96a1e), Hex(0xffc552), t);
    };
    c.Shape(
        x0, y0, x1, y1,
        [&](float x, float y) {
          return Arc(x, y, cx, cy, kTrackRadius, kTrackHalf + 1.0f, a0, a1);
        },
        [&](float x, float y) {
          ArtColor g = lit(x, y);
          g.a = 0.32f;
          return g;
        },
        2.2f);
    // Slightly narrower than the track, which leaves 0.15 pixels of groove visible on either side.
    c.Shape(
        x0, y0, x1, y1,
        [&](float x, float y) {
          return Arc(x, y, cx, cy, kTrackRadius, kTrackHalf - 0.15f, a0, a1);
        },
        lit);
    // A brighter core line gives the ring some depth.
    c.Shape(
        x0, y0, x1, y1,
        [&](float x, float y) { return Arc(x, y, cx, cy, kTrackRadius - 0.3f, 0.45f, a0, a1); },
        solid(Hex(0xffe2a6, 0.45f)));
  }

  // Body: soft shadow, bevelled rim, face, slightly dished cap.
  c.Shape(
      x0, y0, x1, y1,
      [&](float x, float y) { return Circle(x, y, cx, cy + 1.3f, kRimRadius + 0.4f); },
      solid(Hex(0x000000, 0.6f)), 2.6f);
  c.Shape(
      x0, y0, x1, y1, [&](float x, float y) { return Circle(x, y, cx, cy, kRimRadius); },
      vertical(Hex(0x9aa1ab), Hex(0x1a1c20), kRimRadius));
  // Each smaller circle leaves a ring of the one below: 1 pixel of rim here, then 2.6 pixels of
  // face around the cap.
  c.Shape(
      x0, y0, x1, y1, [&](float x, float y) { return Circle(x, y, cx, cy, kFaceRadius); },
      vertical(Hex(0x5c636d), Hex(0x2a2e34), kFaceRadius));
  // Dark above and light below, the reverse of the rim and face, which makes the cap look hollow.
  c.Shape(
      x0, y0, x1, y1, [&](float x, float y) { return Circle(x, y, cx, cy, kCapRadius); },
      vertical(Hex(0x353a41), Hex(0x4a5059), kCapRadius));
  c.Shape(
      x0, y0, x1, y1,
      [&](float x, float y) { return std::fabs(Circle(x, y, cx, cy, kCapRadius)) - 0.35f; },
      vertical(Hex(0x1e2125, 0.8f), Hex(0x7c838d, 0.6f), kCapRadius));

  // Indicator line at the value's angle, lifted by a faint shadow.
  const float sx = std::sin(angle), sy = -std::cos(angle);
  // The 0.7 is added to y at any angle, so the shadow falls downwards and does not turn with the
  // knob.
  c.Shape(
      x0, y0, x1, y1,
      [&](float x, float y) {
        return Capsule(x, y, cx + 4.2f * sx, cy + 4.2f * sy + 0.7f, cx + 11.4f * sx,
                       cy + 11.4f * sy + 0.7f, 1.25f);
      },
      solid(Hex(0x000000, 0.45f)), 1.4f);
  c.Shape(
      x0, y0, x1, y1,
      [&](float x, float y) {
        return Capsule(x, y, cx + 4.2f * sx, cy + 4.2f * sy, cx + 11.4f * sx, cy + 11.4f * sy,
                       1.1f);
      },
      solid(Hex(0xf6f1e6)));
}

}  // namespace

int KnobFrameSide(float scale) {
  // Halves round up: 43 x 1.5 is 64.5 and gives 65. The canvas must be sized with this same
  // function, or the frames would not line up with it.
  return static_cast<int>(std::lround(kKnobSide * scale));
}

void PaintKnobStrip(ArtCanvas& canvas, bool bipolar) {
  // Each frame is painted in its own logical square, centred in its whole-pixel device square.
  const float scale = canvas.Scale();
  const int side = KnobFrameSide(scale);
  // Half the rounding difference, in device pixels: 0.25 at scale 1.5, and negative where the side
  // was rounded down.
  const float margin = (static_cast<float>(side) - kKnobSide * scale) / 2.0f;
  for (int frame = 0; frame < kKnobFrames; ++frame) {
    // The offset makes up for whole-pixel frames drifting from the scaled logical ones. At 1.5,
    // frame 2 starts at device row 130 but scales to 129, so it moves by 1 plus the 0.25 margin.
    // At scale 1 every offset would be 0.
    if (scale != 1.0f)
      canvas.SetOffset(margin, static_cast<float>(frame * side) + margin -
                                   static_cast<float>(frame * kKnobSide) * scale);
    // Dividing by one less than the frame count makes the last frame exactly 1 and frame 21
    // exactly 0.5, the empty bipolar ring.
    PaintFrame(canvas, frame * kKnobSide, static_cast<float>(frame) / (kKnobFrames - 1), bipolar);
  }
  // Later drawing on this canvas must not inherit the last frame's shift.
  canvas.SetOffset(0.0f, 0.0f);
}

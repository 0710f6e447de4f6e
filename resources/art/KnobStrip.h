#pragma once

#include "resources/art/ArtCanvas.h"

// The knob strips: kFrames frames of kSide x kSide stacked top to bottom.
// Unipolar: the lit ring grows clockwise from the lower-left minimum, empty at
// frame 1, full at the last frame. Bipolar: empty at the middle frame, growing
// from twelve o'clock to the left below it and to the right above it.
constexpr int kKnobSide = 43;
constexpr int kKnobFrames = 43;

// Device side of one frame at a scale: kKnobSide x scale, rounded to whole pixels.
int KnobFrameSide(float scale);
// The canvas is KnobFrameSide x (KnobFrameSide x kKnobFrames) device pixels at its scale.
void PaintKnobStrip(ArtCanvas& canvas, bool bipolar);

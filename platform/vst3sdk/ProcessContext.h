// Transport and time information a host may pass with each block (optional, may be null).
#pragma once

#include <cstddef>

#include "platform/vst3sdk/VstTypes.h"

namespace vst {

struct Chord {
  uint8 keyNote;
  uint8 rootNote;
  int16 chordMask;
};

struct FrameRate {
  uint32 framesPerSecond;
  uint32 flags;
};

struct ProcessContext {
  // Bits 1 to 3 are transport states; bits 8 and up tell which fields hold data, so test a field's
  // bit before reading it. A state of 0x402 (2 + 1024) means playing with a valid tempo.
  enum StatesAndFlags : uint32 {
    kPlaying = 1 << 1,
    // Tells only that looping is on; the cycle's start and end are covered by kCycleValid.
    kCycleActive = 1 << 2,
    kRecording = 1 << 3,
    kSystemTimeValid = 1 << 8,
    kProjectTimeMusicValid = 1 << 9,
    kTempoValid = 1 << 10,
    kBarPositionValid = 1 << 11,
    kCycleValid = 1 << 12,
    kTimeSigValid = 1 << 13,
    kSmpteValid = 1 << 14,
    kClockValid = 1 << 15,
    kContTimeValid = 1 << 17,
    kChordValid = 1 << 18,
  };
  // Four bytes of padding follow, because sampleRate needs 8-byte alignment and so starts at
  // offset 8.
  uint32 state;
  double sampleRate;
  TSamples projectTimeSamples;
  int64 systemTime;
  TSamples continousTimeSamples;
  TQuarterNotes projectTimeMusic;
  TQuarterNotes barPositionMusic;
  TQuarterNotes cycleStartMusic;
  TQuarterNotes cycleEndMusic;
  double tempo;
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  Chord chord;
  int32 smpteOffsetSubframes;
  FrameRate frameRate;
  // Ends at byte 108; the struct is padded to 112, a multiple of its alignment of 8.
  int32 samplesToNextClock;
};

static_assert(sizeof(Chord) == 4 && sizeof(FrameRate) == 8, "Chord and FrameRate layout");
// Stops the build on an ABI that aligns these 8-byte members to 4, where host and plug-in would
// disagree on the layout.
static_assert(sizeof(ProcessContext) == 112 && alignof(ProcessContext) == 8,
              "ProcessContext layout");
// The size alone would miss two swapped fields of equal width, such as tempo and cycleEndMusic, so
// the offsets are checked too.
static_assert(offsetof(ProcessContext, sampleRate) == 8 &&
                  offsetof(ProcessContext, projectTimeSamples) == 16 &&
                  offsetof(ProcessContext, systemTime) == 24 &&
                  offsetof(ProcessContext, continousTimeSamples) == 32 &&
                  offsetof(ProcessContext, projectTimeMusic) == 40 &&
                  offsetof(ProcessContext, barPositionMusic) == 48 &&
                  offsetof(ProcessContext, cycleStartMusic) == 56 &&
                  offsetof(ProcessContext, cycleEndMusic) == 64 &&
                  offsetof(ProcessContext, timeSigDenominator) == 84 &&
                  offsetof(ProcessContext, tempo) == 72 &&
                  offsetof(ProcessContext, timeSigNumerator) == 80 &&
                  offsetof(ProcessContext, chord) == 88 &&
                  offsetof(ProcessContext, smpteOffsetSubframes) == 92 &&
                  offsetof(ProcessContext, frameRate) == 96 &&
                  offsetof(ProcessContext, samplesToNextClock) == 104,
              "ProcessContext offsets");

}  // namespace vst

// One event of an IEventList: a common header and a 24-byte payload union.
#pragma once

#include <cstddef>

#include "platform/vst3sdk/VstTypes.h"

namespace vst {

struct NoteOnEvent {
  int16 channel;
  int16 pitch;
  float tuning;
  float velocity;
  int32 length;
  int32 noteId;
};

struct NoteOffEvent {
  int16 channel;
  int16 pitch;
  float velocity;
  int32 noteId;
  float tuning;
};

// The event holds only a pointer to the data, so the bytes must outlive every reader of the event.
struct DataEvent {
  enum DataTypes : uint32 { kMidiSysEx = 0 };
  uint32 size;
  uint32 type;
  const uint8* bytes;
};

struct PolyPressureEvent {
  int16 channel;
  int16 pitch;
  float pressure;
  int32 noteId;
};

struct NoteExpressionValueEvent {
  uint32 typeId;
  int32 noteId;
  double value;
};

// The largest payload: three 4-byte fields end at 12, padding moves the pointer to 16, and the
// total is 24. It sets the size of the union in Event.
struct NoteExpressionTextEvent {
  uint32 typeId;
  int32 noteId;
  uint32 textLen;
  const TChar* text;
};

struct ChordEvent {
  int16 root;
  int16 bassNote;
  int16 mask;
  uint16 textLen;
  const TChar* text;
};

// Three 16-bit fields take 6 bytes, and 2 bytes of padding put the pointer at 8.
struct ScaleEvent {
  int16 root;
  int16 mask;
  uint16 textLen;
  const TChar* text;
};

struct LegacyMIDICCOutEvent {
  uint8 controlNumber;
  int8 channel;
  int8 value;
  int8 value2;
};

// The type field tells which union member is valid; reading another one misreads the payload.
struct Event {
  // Flags are single bits and can be combined; the highest, 1 << 15, still fits the 16-bit field.
  enum EventFlags : uint16 { kIsLive = 1 << 0, kUserReserved1 = 1 << 14, kUserReserved2 = 1 << 15 };
  enum EventTypes : uint16 {
    kNoteOnEvent = 0,
    kNoteOffEvent = 1,
    kDataEvent = 2,
    kPolyPressureEvent = 3,
    kNoteExpressionValueEvent = 4,
    kNoteExpressionTextEvent = 5,
    kChordEvent = 6,
    kScaleEvent = 7,
    kLegacyMIDICCOutEvent = 65535,
  };
  int32 busIndex;
  int32 sampleOffset;
  TQuarterNotes ppqPosition;
  uint16 flags;
  uint16 type;
  // The fields above end at byte 20. The union needs 8-byte alignment for its double and pointers,
  // so it starts at 24 and ends at 48.
  union {
    NoteOnEvent noteOn;
    NoteOffEvent noteOff;
    DataEvent data;
    PolyPressureEvent polyPressure;
    NoteExpressionValueEvent noteExpressionValue;
    NoteExpressionTextEvent noteExpressionText;
    ChordEvent chord;
    ScaleEvent scale;
    LegacyMIDICCOutEvent midiCCOut;
  };
};

// These sizes assume 8-byte pointers; with 4-byte pointers DataEvent would be 12 bytes and the
// build would stop here.
static_assert(sizeof(NoteOnEvent) == 20 && sizeof(NoteOffEvent) == 16 && sizeof(DataEvent) == 16 &&
                  sizeof(PolyPressureEvent) == 12 && sizeof(NoteExpressionValueEvent) == 16 &&
                  sizeof(NoteExpressionTextEvent) == 24 && sizeof(ChordEvent) == 16 &&
                  sizeof(ScaleEvent) == 16 && sizeof(LegacyMIDICCOutEvent) == 4,
              "event payload sizes");
static_assert(sizeof(Event) == 48 && alignof(Event) == 8 && offsetof(Event, sampleOffset) == 4 &&
                  offsetof(Event, ppqPosition) == 8 && offsetof(Event, flags) == 16 &&
                  offsetof(Event, type) == 18 && offsetof(Event, noteOn) == 24,
              "Event layout");

}  // namespace vst

// The processing set-up and the per-block data of IAudioProcessor.
#pragma once

#include <cstddef>

#include "platform/vst3sdk/ProcessContext.h"

namespace vst {

// Forward declarations are enough because ProcessData holds only pointers to these; code that
// calls them must include their headers.
class IParameterChanges;
class IEventList;

enum ProcessModes : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 = 1 };

// Agreed before processing starts; maxSamplesPerBlock is the upper limit for numSamples in each
// later block.
struct ProcessSetup {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  SampleRate sampleRate;
};

// Buffers of one bus, one pointer per channel.
struct AudioBusBuffers {
  int32 numChannels;
  uint64 silenceFlags;  // bit n: channel n is all zeros
  // symbolicSampleSize decides which member is valid: channelBuffers32 for kSample32,
  // channelBuffers64 for kSample64. Reading the other would misinterpret the samples.
  union {
    float** channelBuffers32;
    double** channelBuffers64;
  };
};

// Everything for one process call. `inputs` and `outputs` point to arrays of numInputs and
// numOutputs buses. numSamples can be 0 when a host only flushes parameter changes, so audio
// buffers must not be assumed then.
struct ProcessData {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 numSamples;
  int32 numInputs;
  int32 numOutputs;
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;  // optional
  IEventList* inputEvents;                    // optional
  IEventList* outputEvents;                   // optional
  ProcessContext* processContext;             // optional
};

// Three int32 fields end at 12, and four padding bytes put the double at 16.
static_assert(sizeof(ProcessSetup) == 24 && alignof(ProcessSetup) == 8 &&
                  offsetof(ProcessSetup, symbolicSampleSize) == 4 &&
                  offsetof(ProcessSetup, maxSamplesPerBlock) == 8 &&
                  offsetof(ProcessSetup, sampleRate) == 16,
              "ProcessSetup layout");
static_assert(sizeof(AudioBusBuffers) == 24 && offsetof(AudioBusBuffers, silenceFlags) == 8 &&
                  offsetof(AudioBusBuffers, channelBuffers32) == 16,
              "AudioBusBuffers layout");
// Five int32 fields end at 20 and are padded to 24; seven 8-byte pointers then give 24 + 56 = 80.
// A build with 4-byte pointers fails here.
static_assert(sizeof(ProcessData) == 80 && alignof(ProcessData) == 8 &&
                  offsetof(ProcessData, numSamples) == 8 &&
                  offsetof(ProcessData, numInputs) == 12 &&
                  offsetof(ProcessData, numOutputs) == 16 && offsetof(ProcessData, inputs) == 24 &&
                  offsetof(ProcessData, outputs) == 32 &&
                  offsetof(ProcessData, inputParameterChanges) == 40 &&
                  offsetof(ProcessData, outputParameterChanges) == 48 &&
                  offsetof(ProcessData, inputEvents) == 56 &&
                  offsetof(ProcessData, outputEvents) == 64 &&
                  offsetof(ProcessData, processContext) == 72,
              "ProcessData layout");

}  // namespace vst

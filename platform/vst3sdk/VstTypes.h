// Fixed-width types, characters and the calling convention of the VST 3 binary interface.
// Everything is sized explicitly: `long` differs between Win64 and Linux.
#pragma once

#include "platform/target/TargetPlatform.h"

#include <cstdint>

#if VELMORA_PLATFORM_WINDOWS
#define PLUGIN_API __stdcall
#else
#define PLUGIN_API
#endif

namespace vst {

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;

using char8 = char;
using char16 = char16_t;  // UTF-16 unit on every OS; never wchar_t
using TChar = char16;
using TBool = uint8;  // any non-zero value is true
using tresult = int32;
using FIDString = const char8*;  // also used for 16 raw ID bytes: never treat as a C string
using CString = const char8*;
using TUID = char8[16];
using String128 = TChar[128];

using ParamID = uint32;
using ParamValue = double;
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using UnitID = int32;
using ProgramListID = int32;
using CtrlNumber = int16;
using TSamples = int64;
using TQuarterNotes = double;
using SampleRate = double;
using SpeakerArrangement = uint64;
using Speaker = uint64;
using UCoord = int32;
using KnobMode = int32;

constexpr ParamID kNoParamId = 0xFFFFFFFFu;
constexpr uint32 kNoTail = 0;
constexpr uint32 kInfiniteTail = 0xFFFFFFFFu;

static_assert(sizeof(char16) == 2, "char16 must be a 16-bit unit");
static_assert(sizeof(String128) == 256, "String128 is 128 UTF-16 units");
static_assert(sizeof(TUID) == 16, "TUID is 16 bytes");
static_assert(sizeof(void*) == 8, "only the x86_64 ABI is declared here");

}  // namespace vst

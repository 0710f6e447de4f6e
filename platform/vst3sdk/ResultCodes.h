// tresult values. They follow the OS, not the compiler: a mingw build is a Windows build.
#pragma once

#include "platform/target/TargetPlatform.h"
#include "platform/vst3sdk/VstTypes.h"

namespace vst {

#if VELMORA_PLATFORM_WINDOWS
enum : tresult {
  kNoInterface = static_cast<tresult>(0x80004002u),
  kResultOk = 0,
  kResultTrue = kResultOk,
  kResultFalse = 1,
  kInvalidArgument = static_cast<tresult>(0x80070057u),
  kNotImplemented = static_cast<tresult>(0x80004001u),
  kInternalError = static_cast<tresult>(0x80004005u),
  kNotInitialized = static_cast<tresult>(0x8000FFFFu),
  kOutOfMemory = static_cast<tresult>(0x8007000Eu),
};
#else
enum : tresult {
  kNoInterface = -1,
  kResultOk = 0,
  kResultTrue = kResultOk,
  kResultFalse = 1,
  kInvalidArgument = 2,
  kNotImplemented = 3,
  kInternalError = 4,
  kNotInitialized = 5,
  kOutOfMemory = 6,
};
#endif

}  // namespace vst

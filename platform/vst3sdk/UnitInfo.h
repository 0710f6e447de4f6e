// Units (parameter groups) and program lists of IUnitInfo.
#pragma once

#include <cstddef>

#include "platform/vst3sdk/VstTypes.h"

namespace vst {

constexpr UnitID kRootUnitId = 0;
// 0 is already the root unit, so "no parent" needs a value of its own.
constexpr UnitID kNoParentUnitId = -1;
constexpr ProgramListID kNoProgramListId = -1;

struct UnitInfo {
  UnitID id;
  UnitID parentUnitId;
  String128 name;
  ProgramListID programListId;
};

struct ProgramListInfo {
  ProgramListID id;
  String128 name;
  int32 programCount;
};

// These structs cross the binary interface, so offsets are fixed: name fills 256 bytes from 8,
// putting programListId at 264.
static_assert(sizeof(UnitInfo) == 268 && offsetof(UnitInfo, parentUnitId) == 4 &&
                  offsetof(UnitInfo, name) == 8 && offsetof(UnitInfo, programListId) == 264,
              "UnitInfo layout");
// With one id ahead of it, name runs from 4 to 260.
static_assert(sizeof(ProgramListInfo) == 264 && offsetof(ProgramListInfo, name) == 4 &&
                  offsetof(ProgramListInfo, programCount) == 260,
              "ProgramListInfo layout");

}  // namespace vst

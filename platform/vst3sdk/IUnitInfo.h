/*
 * Binary interface through which a host explores a plug-in's units and program lists. Units and
 * lists are enumerated by index, but the program calls take the list's ID from ProgramListInfo,
 * not its index. The unit selection and the bus-to-unit lookup work with unit IDs in the same way.
 */
#pragma once

#include "platform/vst3sdk/BusTypes.h"
#include "platform/vst3sdk/IBStream.h"
#include "platform/vst3sdk/UnitInfo.h"

namespace vst {

// Derives from FUnknown directly.
class IUnitInfo : public FUnknown {
public:
  virtual int32 PLUGIN_API getUnitCount() = 0;
  virtual tresult PLUGIN_API getUnitInfo(int32 unitIndex, UnitInfo& info) = 0;
  virtual int32 PLUGIN_API getProgramListCount() = 0;
  virtual tresult PLUGIN_API getProgramListInfo(int32 listIndex, ProgramListInfo& info) = 0;
  virtual tresult PLUGIN_API getProgramName(ProgramListID listId, int32 programIndex,
                                            String128 name) = 0;
  virtual tresult PLUGIN_API getProgramInfo(ProgramListID listId, int32 programIndex,
                                            CString attributeId, String128 attributeValue) = 0;
  // The answer is a tresult, where kResultTrue is zero, so compare it explicitly instead of using
  // it as a bool.
  virtual tresult PLUGIN_API hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
  virtual tresult PLUGIN_API getProgramPitchName(ProgramListID listId, int32 programIndex,
                                                 int16 midiPitch, String128 name) = 0;
  virtual UnitID PLUGIN_API getSelectedUnit() = 0;
  virtual tresult PLUGIN_API selectUnit(UnitID unitId) = 0;
  virtual tresult PLUGIN_API getUnitByBus(MediaType type, BusDirection dir, int32 busIndex,
                                          int32 channel, UnitID& unitId) = 0;
  // The first argument is a program list ID when programIndex is 0 or more, and a unit ID when
  // programIndex is negative.
  virtual tresult PLUGIN_API setUnitProgramData(int32 listOrUnitId, int32 programIndex,
                                                IBStream* data) = 0;

  static constexpr FUID iid{0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1};
};

}  // namespace vst

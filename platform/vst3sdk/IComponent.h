#pragma once

#include "platform/vst3sdk/BusTypes.h"
#include "platform/vst3sdk/IBStream.h"
#include "platform/vst3sdk/IPluginBase.h"

namespace vst {

class IComponent : public IPluginBase {
public:
  virtual tresult PLUGIN_API getControllerClassId(TUID classId) = 0;
  virtual tresult PLUGIN_API setIoMode(IoMode mode) = 0;
  virtual int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) = 0;
  virtual tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index,
                                        BusInfo& bus) = 0;
  virtual tresult PLUGIN_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
  virtual tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index,
                                         TBool state) = 0;
  virtual tresult PLUGIN_API setActive(TBool state) = 0;
  // Slots 12 and 13 (the component state). They carry names of their own so that one
  // object that is also an IEditController can answer the controller state separately.
  virtual tresult PLUGIN_API setProcessorState(IBStream* state) = 0;
  virtual tresult PLUGIN_API getProcessorState(IBStream* state) = 0;

  static constexpr FUID iid{0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802};
};

}  // namespace vst

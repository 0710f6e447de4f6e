/*
 * Binary interface of the controller half of a plug-in: it describes parameters, converts their
 * values and texts, keeps state and makes the editor view. Hosts enumerate parameters by index
 * through getParameterInfo, then use the ID found there for the other parameter calls. The methods
 * are called by vtable slot, so their order and signatures are fixed.
 */
#pragma once

#include "platform/vst3sdk/IBStream.h"
#include "platform/vst3sdk/IComponentHandler.h"
#include "platform/vst3sdk/IPlugView.h"
#include "platform/vst3sdk/IPluginBase.h"
#include "platform/vst3sdk/ParameterInfo.h"

namespace vst {

class IEditController : public IPluginBase {
public:
  // Receives the processor component's state so the controller can match it; setState and getState
  // carry the controller's own data.
  virtual tresult PLUGIN_API setComponentState(IBStream* state) = 0;
  virtual tresult PLUGIN_API setState(IBStream* state) = 0;
  virtual tresult PLUGIN_API getState(IBStream* state) = 0;
  virtual int32 PLUGIN_API getParameterCount() = 0;
  virtual tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
  virtual tresult PLUGIN_API getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                   String128 string) = 0;
  virtual tresult PLUGIN_API getParamValueByString(ParamID id, TChar* string,
                                                   ParamValue& valueNormalized) = 0;
  // Normalized values lie in 0..1, plain values in the parameter's own units.
  virtual ParamValue PLUGIN_API normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue PLUGIN_API plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue PLUGIN_API getParamNormalized(ParamID id) = 0;
  virtual tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) = 0;
  virtual tresult PLUGIN_API setComponentHandler(IComponentHandler* handler) = 0;
  // The caller owns the view; null means no editor of that name.
  virtual IPlugView* PLUGIN_API createView(FIDString name) = 0;

  static constexpr FUID iid{0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E};
};

}  // namespace vst

#pragma once

#include "platform/vst3sdk/IParamValueQueue.h"

namespace vst {

// All parameter queues of one block. Queues handed out are borrowed (not addRef'd).
class IParameterChanges : public FUnknown {
public:
  virtual int32 PLUGIN_API getParameterCount() = 0;
  virtual IParamValueQueue* PLUGIN_API getParameterData(int32 index) = 0;
  virtual IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) = 0;

  static constexpr FUID iid{0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D};
};

}  // namespace vst

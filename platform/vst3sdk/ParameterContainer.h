// The controller's parameters, in the order they were added, found by index or by ID.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/vst3sdk/Parameter.h"

namespace vst {

class ParameterContainer {
public:
  // Takes ownership. Null (and the parameter is destroyed) if it is null or its ID is taken.
  Parameter* addParameter(std::unique_ptr<Parameter> parameter);
  // A plain Parameter built from the record.
  Parameter* addParameter(const ParameterInfo& info);

  Parameter* getParameter(ParamID id) const;  // null when absent
  Parameter* getParameterByIndex(int32 index) const;
  int32 getParameterCount() const { return static_cast<int32>(parameters_.size()); }
  void removeAll();

private:
  std::vector<std::unique_ptr<Parameter>> parameters_;
  std::unordered_map<ParamID, Parameter*> byId_;
};

}  // namespace vst

/*
 * Owns the parameters in a vector and indexes them by ID with raw pointers into it. The objects
 * live on the heap, so returned pointers survive vector growth and stay valid until removeAll or
 * destruction.
 */
#include "platform/vst3sdk/ParameterContainer.h"

namespace vst {

Parameter* ParameterContainer::addParameter(std::unique_ptr<Parameter> parameter) {
  // The ID is indexed as it stands now; changing it later through getInfo() would not update the
  // map.
  if (!parameter || byId_.count(parameter->getId()) != 0)
    return nullptr;
  Parameter* p = parameter.get();
  parameters_.reserve(parameters_.size() + 1);  // so that neither container is left half-updated
  byId_.emplace(p->getId(), p);
  parameters_.push_back(std::move(parameter));
  return p;
}

Parameter* ParameterContainer::addParameter(const ParameterInfo& info) {
  return addParameter(std::make_unique<Parameter>(info));
}

Parameter* ParameterContainer::getParameter(ParamID id) const {
  const auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

Parameter* ParameterContainer::getParameterByIndex(int32 index) const {
  if (index < 0 || index >= getParameterCount())
    return nullptr;
  return parameters_[static_cast<size_t>(index)].get();
}

void ParameterContainer::removeAll() {
  byId_.clear();
  parameters_.clear();
}

}  // namespace vst

/*
 * Hands out queues from a fixed pool whose first used_ entries belong to the current block.
 * addParameterData finds a parameter's queue or takes the next spare one, and addChange builds on
 * it to add a point. clear only sets used_ to zero; a queue's old points go when it is taken
 * again.
 */
#include "tools/vst3host/ParameterChanges.h"

namespace vst::host {

ParameterChanges::ParameterChanges(int32 maxParameters, int32 maxPointsPerQueue) {
  // The queues get this object as owner but hold no reference at construction, since a counted one
  // would keep it alive forever.
  for (int32 i = 0; i < maxParameters; ++i)
    queues_.push_back(
        std::make_unique<ParamValueQueue>(maxPointsPerQueue, static_cast<FObject*>(this)));
}

void ParameterChanges::clear() {
  used_ = 0;
}

bool ParameterChanges::addChange(ParamID id, int32 sampleOffset, ParamValue value) {
  int32 index = -1;
  IParamValueQueue* queue = addParameterData(id, index);
  int32 pointIndex = -1;
  return queue != nullptr && queue->addPoint(sampleOffset, value, pointIndex) == kResultOk;
}

tresult PLUGIN_API ParameterChanges::queryInterface(const TUID queriedIid, void** obj) {
  if (obj == nullptr)
    return kInvalidArgument;
  if (answerQuery<IParameterChanges>(queriedIid, this, obj))
    return kResultOk;
  return FObject::queryInterface(queriedIid, obj);
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index) {
  if (index < 0 || index >= used_)
    return nullptr;
  return queues_[static_cast<size_t>(index)].get();
}

// With room for two queues, IDs 7 and 9 get indexes 0 and 1, a second 7 gets 0 again, and 11 gets
// null. The search precedes the capacity test, so known IDs still work when the pool is full.
IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID& id, int32& index) {
  for (int32 i = 0; i < used_; ++i) {
    if (queues_[static_cast<size_t>(i)]->getParameterId() == id) {
      index = i;
      return queues_[static_cast<size_t>(i)].get();
    }
  }
  if (used_ == capacity()) {
    index = -1;
    return nullptr;
  }
  ParamValueQueue* queue = queues_[static_cast<size_t>(used_)].get();
  // A spare queue may still hold the ID and points of an earlier block.
  queue->reset(id);
  index = used_++;
  return queue;
}

}  // namespace vst::host

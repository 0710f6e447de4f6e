// The parameter changes of one block. All queues are made at construction; filling and
// clearing allocate nothing, so a block's process call can be checked for allocations.
#pragma once

#include <memory>
#include <vector>

#include "platform/vst3sdk/FObject.h"
#include "platform/vst3sdk/IParameterChanges.h"
#include "tools/vst3host/ParamValueQueue.h"

namespace vst::host {

class ParameterChanges : public FObject, public IParameterChanges {
public:
  explicit ParameterChanges(int32 maxParameters = 64, int32 maxPointsPerQueue = 32);

  void clear();  // no queues in use; the next block starts empty
  // Adds one point to the queue of `id` (made on first use). False when either is full.
  bool addChange(ParamID id, int32 sampleOffset, ParamValue value);
  int32 capacity() const { return static_cast<int32>(queues_.size()); }

  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) override;
  VST_REFCOUNT_METHODS(FObject)

  int32 PLUGIN_API getParameterCount() override { return used_; }
  IParamValueQueue* PLUGIN_API
  getParameterData(int32 index) override;  // null outside the queues in use
  // The queue of `id`, existing or new; null (index -1) when every queue is taken.
  IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) override;

private:
  std::vector<std::unique_ptr<ParamValueQueue>> queues_;
  int32 used_ = 0;
};

}  // namespace vst::host

// One parameter's points for a block, with a fixed capacity so that filling it allocates nothing.
// Points stay ordered by sample offset; a point at an offset already present replaces it.
// Owned by a ParameterChanges, whose reference count it shares.
#pragma once

#include <vector>

#include "platform/vst3sdk/IParamValueQueue.h"

namespace vst::host {

class ParamValueQueue final : public IParamValueQueue {
public:
  explicit ParamValueQueue(int32 maxPoints, FUnknown* owner = nullptr);

  void reset(ParamID id);  // empties the queue and gives it a new ID
  int32 capacity() const { return static_cast<int32>(points_.size()); }

  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) override;
  uint32 PLUGIN_API addRef() override;
  uint32 PLUGIN_API release() override;

  ParamID PLUGIN_API getParameterId() override { return id_; }
  int32 PLUGIN_API getPointCount() override { return count_; }
  tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
  // kResultFalse when full; a negative offset is kInvalidArgument. Any value is accepted,
  // so that a plug-in can be fed hostile values.
  tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) override;

private:
  struct Point {
    int32 offset;
    ParamValue value;
  };
  FUnknown* owner_;
  ParamID id_ = kNoParamId;
  std::vector<Point> points_;  // sized once; count_ of them are in use
  int32 count_ = 0;
};

}  // namespace vst::host

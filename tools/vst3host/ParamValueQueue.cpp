/*
 * Stores one parameter's points in a vector sized at construction, of which the first count_ are
 * live and sorted by offset. reset only moves that count back, so old points stay in memory but
 * cannot be read through getPoint. Reference calls go to the owner, so holding a queue keeps the
 * whole ParameterChanges alive.
 */
#include "tools/vst3host/ParamValueQueue.h"

#include "platform/vst3sdk/FObject.h"

namespace vst::host {

// A negative capacity becomes zero, and addPoint then finds the queue full from the start.
ParamValueQueue::ParamValueQueue(int32 maxPoints, FUnknown* owner)
    : owner_(owner), points_(static_cast<size_t>(maxPoints > 0 ? maxPoints : 0)) {}

void ParamValueQueue::reset(ParamID id) {
  id_ = id;
  count_ = 0;
}

tresult PLUGIN_API ParamValueQueue::queryInterface(const TUID queriedIid, void** obj) {
  if (obj == nullptr)
    return kInvalidArgument;
  if (answerQuery<IParamValueQueue>(queriedIid, this, obj) ||
      answerQuery<FUnknown>(queriedIid, static_cast<IParamValueQueue*>(this), obj))
    return kResultOk;
  *obj = nullptr;
  return kNoInterface;
}

// Without an owner nothing is counted: the answer is a constant 1 and whoever made the queue
// decides its lifetime.
uint32 PLUGIN_API ParamValueQueue::addRef() {
  return owner_ != nullptr ? owner_->addRef() : 1;
}

uint32 PLUGIN_API ParamValueQueue::release() {
  return owner_ != nullptr ? owner_->release() : 1;
}

tresult PLUGIN_API ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value) {
  if (index < 0 || index >= count_)
    return kInvalidArgument;
  sampleOffset = points_[static_cast<size_t>(index)].offset;
  value = points_[static_cast<size_t>(index)].value;
  return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index) {
  index = -1;
  if (sampleOffset < 0)
    return kInvalidArgument;
  int32 at = 0;
  while (at < count_ && points_[static_cast<size_t>(at)].offset < sampleOffset)
    ++at;
  // Tested before the capacity, so a full queue still takes a new value at an offset it already
  // has.
  if (at < count_ && points_[static_cast<size_t>(at)].offset == sampleOffset) {
    points_[static_cast<size_t>(at)].value = value;
    index = at;
    return kResultOk;
  }
  if (count_ == capacity())
    return kResultFalse;
  // Shifts from the back so that no point is overwritten before it is copied. With offsets 0 and
  // 64, adding 32 finds at = 1, moves 64 to slot 2 and puts 32 in slot 1.
  for (int32 i = count_; i > at; --i)
    points_[static_cast<size_t>(i)] = points_[static_cast<size_t>(i - 1)];
  points_[static_cast<size_t>(at)] = Point{sampleOffset, value};
  ++count_;
  index = at;
  return kResultOk;
}

}  // namespace vst::host

/*
 * Answers queries for IEventList and leaves other IDs to FObject, after refusing a null result
 * pointer.
 */
#include "tools/vst3host/EventList.h"

namespace vst::host {

tresult PLUGIN_API EventList::queryInterface(const TUID queriedIid, void** obj) {
  if (obj == nullptr)
    return kInvalidArgument;
  if (answerQuery<IEventList>(queriedIid, this, obj))
    return kResultOk;
  return FObject::queryInterface(queriedIid, obj);
}

}  // namespace vst::host

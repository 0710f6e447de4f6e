/*
 * Implements the reference count and the final fallback for interface and class name queries that
 * subclasses pass down.
 */
#include "platform/vst3sdk/FObject.h"

#include <cstring>

namespace vst {

tresult PLUGIN_API FObject::queryInterface(const TUID queriedIid, void** obj) {
  if (obj == nullptr)
    return kInvalidArgument;
  if (answerQuery<FUnknown>(queriedIid, this, obj))
    return kResultOk;
  *obj = nullptr;
  return kNoInterface;
}

uint32 PLUGIN_API FObject::addRef() {
  return refCount_.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32 PLUGIN_API FObject::release() {
  // fetch_sub returns the old count, so the last release gets 1 - 1 = 0. Acquire-release order
  // makes other threads' earlier writes visible before the delete.
  const uint32 count = refCount_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (count == 0)
    delete this;
  // Returns the local copy, since the member may already be destroyed.
  return count;
}

bool FObject::isTypeOf(const char8* name, bool /*askBaseClass*/) const {
  return namesEqual(name, "FObject");
}

bool FObject::namesEqual(const char8* a, const char8* b) {
  return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

}  // namespace vst

/*
 * Answers what a plug-in asks of its host context: the interfaces it offers, its name, and
 * requests for new objects, which are turned down.
 */
#include "tools/vst3host/HostApplication.h"

#include "platform/vst3sdk/StringConvert.h"

namespace vst::host {

tresult PLUGIN_API HostApplication::queryInterface(const TUID queriedIid, void** obj) {
  if (obj == nullptr)
    return kInvalidArgument;
  if (answerQuery<IHostApplication>(queriedIid, this, obj))
    return kResultOk;
  return FObject::queryInterface(queriedIid, obj);
}

tresult PLUGIN_API HostApplication::getName(String128 name) {
  if (name == nullptr)
    return kInvalidArgument;
  copyToString128(name, name_.c_str());
  return kResultOk;
}

// The result is cleared before the refusal, so a caller that tests only the pointer sees null.
tresult PLUGIN_API HostApplication::createInstance(TUID, TUID, void** obj) {
  if (obj == nullptr)
    return kInvalidArgument;
  *obj = nullptr;
  return kNoInterface;
}

}  // namespace vst::host

#include "tools/vst3host/PlugFrame.h"

namespace vst::host {

tresult PLUGIN_API PlugFrame::queryInterface(const TUID queriedIid, void** obj) {
  if (obj == nullptr)
    return kInvalidArgument;
  if (answerQuery<IPlugFrame>(queriedIid, this, obj))
    return kResultOk;
  if (runLoop_ && answerQuery<IRunLoop>(queriedIid, runLoop_.get(), obj))
    return kResultOk;
  return FObject::queryInterface(queriedIid, obj);
}

tresult PLUGIN_API PlugFrame::resizeView(IPlugView* /*view*/, ViewRect* /*newSize*/) {
  return kResultFalse;
}

}  // namespace vst::host

/*
 * Keeps the sizes a view asks for under a mutex, and passes granted ones back to the view. The run
 * loop is answered as its own object, not as the frame.
 */
#include "tools/vst3host/PlugFrame.h"

#include "platform/vst3sdk/IPlugView.h"

namespace vst::host {

std::vector<ViewRect> PlugFrame::resizeRequests() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return requests_;
}

tresult PLUGIN_API PlugFrame::queryInterface(const TUID queriedIid, void** obj) {
  if (obj == nullptr)
    return kInvalidArgument;
  if (answerQuery<IPlugFrame>(queriedIid, this, obj))
    return kResultOk;
  if (runLoop_ && answerQuery<IRunLoop>(queriedIid, runLoop_.get(), obj))
    return kResultOk;
  return FObject::queryInterface(queriedIid, obj);
}

tresult PLUGIN_API PlugFrame::resizeView(IPlugView* view, ViewRect* newSize) {
  if (view == nullptr || newSize == nullptr)
    return kInvalidArgument;
  {
    // The lock ends before onSize: a view that calls resizeView again from there would otherwise
    // lock the mutex twice.
    std::lock_guard<std::mutex> guard(mutex_);
    requests_.push_back(*newSize);
  }
  if (refuses_)
    return kResultFalse;
  return view->onSize(newSize);
}

}  // namespace vst::host

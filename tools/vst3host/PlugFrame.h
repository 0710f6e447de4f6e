// The host's frame around a plug-in's view: records the sizes the view asks for and grants them,
// and offers the host's run loop, when it has one, through queryInterface, as Linux hosts do.
#pragma once

#include <mutex>
#include <vector>

#include "platform/vst3sdk/FObject.h"
#include "platform/vst3sdk/IPlugFrame.h"
#include "platform/vst3sdk/IPtr.h"
#include "tools/vst3host/RunLoop.h"

namespace vst::host {

class PlugFrame : public FObject, public IPlugFrame {
public:
  explicit PlugFrame(IPtr<RunLoop> runLoop = nullptr) : runLoop_(std::move(runLoop)) {}

  std::vector<ViewRect> resizeRequests() const;
  // A refusing frame records a request and answers kResultFalse without resizing the view.
  void setRefusesResize(bool refuses) { refuses_ = refuses; }

  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) override;
  VST_REFCOUNT_METHODS(FObject)

  // Granted: recorded, then the view's onSize with the new size.
  tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override;

private:
  IPtr<RunLoop> runLoop_;
  mutable std::mutex mutex_;
  std::vector<ViewRect> requests_;
  bool refuses_ = false;
};

}  // namespace vst::host

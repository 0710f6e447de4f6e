// A host's frame for an editor view: refuses resizing (Velmora's editor is fixed) and offers
// the host's run loop, when it has one, through queryInterface, as Linux hosts do.
#pragma once

#include "platform/vst3sdk/FObject.h"
#include "platform/vst3sdk/IPlugFrame.h"
#include "platform/vst3sdk/IPtr.h"
#include "tools/vst3host/RunLoop.h"

namespace vst::host {

class PlugFrame : public FObject, public IPlugFrame {
public:
  explicit PlugFrame(IPtr<RunLoop> runLoop = nullptr) : runLoop_(std::move(runLoop)) {}

  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) override;
  VST_REFCOUNT_METHODS(FObject)
  tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override;

private:
  IPtr<RunLoop> runLoop_;
};

}  // namespace vst::host

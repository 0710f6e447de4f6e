// The host's frame around a plug-in's view: records the sizes the view asks for and grants them.
#pragma once

#include <mutex>
#include <vector>

#include "platform/vst3sdk/FObject.h"
#include "platform/vst3sdk/IPlugFrame.h"

namespace vst::host {

class PlugFrame : public FObject, public IPlugFrame {
public:
  std::vector<ViewRect> resizeRequests() const;

  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) override;
  VST_REFCOUNT_METHODS(FObject)

  // Granted: recorded, then the view's onSize with the new size.
  tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override;

private:
  mutable std::mutex mutex_;
  std::vector<ViewRect> requests_;
};

}  // namespace vst::host

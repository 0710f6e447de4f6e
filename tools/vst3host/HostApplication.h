// The host context handed to initialize: answers IHostApplication with a fixed name.
#pragma once

#include <string>

#include "platform/vst3sdk/FObject.h"
#include "platform/vst3sdk/IHostApplication.h"

namespace vst::host {

class HostApplication : public FObject, public IHostApplication {
public:
  explicit HostApplication(std::u16string name = u"Velmora Test Host") : name_(std::move(name)) {}

  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) override;
  VST_REFCOUNT_METHODS(FObject)

  // The name, truncated to 127 units and terminated.
  tresult PLUGIN_API getName(String128 name) override;
  // This host makes no objects for plug-ins: kNoInterface with a null result.
  tresult PLUGIN_API createInstance(TUID cid, TUID iid, void** obj) override;

private:
  std::u16string name_;
};

}  // namespace vst::host

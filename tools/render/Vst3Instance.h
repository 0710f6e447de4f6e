#pragma once
#include "platform/vst3sdk/IAudioProcessor.h"
#include "platform/vst3sdk/IComponent.h"
#include "platform/vst3sdk/IEditController.h"
#include "platform/vst3sdk/IPtr.h"
#include "platform/vst3sdk/IUnitInfo.h"
#include "tools/vst3host/ComponentHandler.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/Module.h"

#include <memory>
#include <string>

namespace VelmoraRender {

// One VST 3 effect instance made from a module as a host makes it: the factory's first
// "Audio Module Class" class is created as an IComponent and initialised with a host context;
// its audio processor and its edit controller are asked of the same object (single-component
// effects only), and the controller gets a component handler. Torn down in reverse when destroyed:
// processing and activity off, handler cleared, terminate, every reference released, module
// unloaded.
class Vst3Instance {
public:
  // Throws a failure RenderError saying what is missing (no module, no audio class, no processor,
  // a separate controller class, a refused initialize).
  explicit Vst3Instance(const std::string& modulePath);
  ~Vst3Instance();
  Vst3Instance(const Vst3Instance&) = delete;
  Vst3Instance& operator=(const Vst3Instance&) = delete;

  vst::IComponent& Component() const { return *component_; }
  vst::IAudioProcessor& Processor() const { return *processor_; }
  vst::IEditController& Controller() const { return *controller_; }
  vst::IUnitInfo* UnitInfo() const { return unitInfo_.get(); }  // null when not offered
  const std::string& ClassName() const { return className_; }

  // Switches processing on or off as a host does around set-up: setActive, then setProcessing
  // (off: the reverse). False when the component refuses to become active.
  bool SetRunning(bool running);

private:
  void Open(const std::string& modulePath);
  void TearDown();

  std::unique_ptr<vst::host::Module> module_;
  vst::IPtr<vst::host::HostApplication> host_;
  vst::IPtr<vst::host::ComponentHandler> handler_;
  vst::IPtr<vst::IComponent> component_;
  vst::IPtr<vst::IAudioProcessor> processor_;
  vst::IPtr<vst::IEditController> controller_;
  vst::IPtr<vst::IUnitInfo> unitInfo_;
  std::string className_;
  bool initialized_ = false;
  bool running_ = false;
};

}  // namespace VelmoraRender

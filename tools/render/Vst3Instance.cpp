/*
 * Takes a plug-in from a module path to an initialised component with its processor and
 * controller, and undoes this in a fixed order. Open fills the members step by step and throws at
 * the first thing missing; TearDown accepts whatever stage was reached, so the constructor and the
 * destructor share it. SetRunning remembers its state in running_, so repeated calls cost nothing.
 */
#include "tools/render/Vst3Instance.h"

#include "tools/render/QuotedText.h"
#include "tools/render/RenderError.h"

#include "platform/vst3sdk/PluginFactoryInfo.h"

#include <cstring>
#include <filesystem>

namespace VelmoraRender {

using namespace vst;

namespace {

// The text of a fixed-size character field, which need not be terminated.
std::string FieldText(const char8* field, size_t size) {
  // strnlen stops at size, so a completely filled field is not read past its end.
  return std::string(field, strnlen(field, size));
}

}  // namespace

Vst3Instance::Vst3Instance(const std::string& modulePath) {
  try {
    Open(modulePath);
  } catch (...) {
    // The destructor does not run when a constructor throws, so without this call an initialised
    // component would miss its terminate.
    TearDown();
    throw;
  }
}

void Vst3Instance::Open(const std::string& modulePath) {
  std::string error;
  // "x/Name.vst3/Contents/x86_64-linux/../.." is the bundle, too.
  module_ =
      host::Module::load(std::filesystem::u8path(modulePath).lexically_normal().u8string(), error);
  if (!module_)
    throw Failure("cannot load the VST 3 module " + Quoted(modulePath) + ": " + error);
  IPluginFactory& factory = *module_->factory();

  PClassInfo info{};
  int32 index = 0;
  const int32 classes = factory.countClasses();
  for (; index < classes; ++index) {
    // Cleared on each round so that no text of the previous class remains.
    std::memset(&info, 0, sizeof info);
    if (factory.getClassInfo(index, &info) == kResultOk &&
        FieldText(info.category, sizeof info.category) == kVstAudioEffectClass)
      break;
  }
  if (index >= classes)
    throw Failure("the module " + Quoted(modulePath) + " offers no \"Audio Module Class\" class");
  className_ = FieldText(info.name, sizeof info.name);
  const std::string what = "the plug-in " + Quoted(className_);

  void* object = nullptr;
  if (factory.createInstance(info.cid, IComponent::iid, &object) != kResultOk || object == nullptr)
    throw Failure(what + " could not be created");
  // adopt takes over the reference that createInstance handed out instead of adding one.
  component_ = IPtr<IComponent>::adopt(static_cast<IComponent*>(object));

  host_ = IPtr<host::HostApplication>::adopt(new host::HostApplication(u"Velmora Render"));
  if (component_->initialize(host_->asUnknown()) != kResultOk)
    throw Failure(what + " refused to initialise");
  // Set after initialize has succeeded, because TearDown calls terminate only when this is true.
  initialized_ = true;

  processor_ = queryPtr<IAudioProcessor>(component_.get());
  if (!processor_)
    throw Failure(what + " has no audio processor");
  controller_ = queryPtr<IEditController>(component_.get());
  if (!controller_)
    throw Failure(what + " has a separate edit controller, which this program does not host");
  handler_ = IPtr<host::ComponentHandler>::adopt(new host::ComponentHandler);
  controller_->setComponentHandler(handler_.get());
  unitInfo_ = queryPtr<IUnitInfo>(controller_.get());
}

Vst3Instance::~Vst3Instance() {
  TearDown();
}

void Vst3Instance::TearDown() {
  if (component_) {
    // Does nothing unless processing was switched on, which needs a finished Open; a half-opened
    // instance therefore does not reach its null processor_ here.
    SetRunning(false);
    if (controller_)
      controller_->setComponentHandler(nullptr);
    if (initialized_)
      component_->terminate();
  }
  initialized_ = false;
  // Every interface goes before the module that holds its code.
  unitInfo_.reset();
  controller_.reset();
  processor_.reset();
  component_.reset();
  module_.reset();
}

bool Vst3Instance::SetRunning(bool running) {
  if (running == running_)
    return true;
  if (running) {
    // On refusal running_ stays false, so a later call tries again.
    if (component_->setActive(true) != kResultOk)
      return false;
    processor_->setProcessing(true);  // optional for a plug-in: kNotImplemented is fine
  } else {
    processor_->setProcessing(false);
    component_->setActive(false);
  }
  running_ = running;
  return true;
}

}  // namespace VelmoraRender

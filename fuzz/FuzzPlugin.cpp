/*
 * Drives one plug-in instance through its host-side interfaces and aborts at the first broken
 * expectation. The constructor initialises it and saves its fresh state; Setup can then run
 * repeatedly, each time deactivating, negotiating buses and activating again. active_ carries that
 * state from Setup to the destructor, so setActive(false) is sent only after a successful
 * activation.
 */
#include "fuzz/FuzzPlugin.h"

#include "effect/Velmora.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace vst;

// Unlike assert, this still checks when NDEBUG is defined.
void FuzzCheck(bool condition, const char* what) {
  if (condition)
    return;
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

FuzzPlugin::FuzzPlugin() {
  Velmora* effect = new Velmora;  // one reference, handed to component_ below
  // Adopting takes over the reference that new created; adding another would keep the effect alive
  // after the last pointer goes.
  component_ = IPtr<IComponent>::adopt(static_cast<IComponent*>(effect));
  processor_ = queryPtr<IAudioProcessor>(component_.get());
  controller_ = queryPtr<IEditController>(component_.get());
  FuzzCheck(processor_ && controller_, "the effect offers IAudioProcessor and IEditController");
  host_ = IPtr<host::HostApplication>::adopt(new host::HostApplication);
  FuzzCheck(component_->initialize(host_->asUnknown()) == kResultOk,
            "initialize answers kResultOk");
  component_->activateBus(kAudio, kInput, 0, true);
  component_->activateBus(kAudio, kOutput, 0, true);
  auto saved = IPtr<host::MemoryStream>::adopt(new host::MemoryStream);
  FuzzCheck(controller_->getState(saved.get()) == kResultOk, "getState answers kResultOk");
  // Copied before any input has run, so every later restore starts from the same bytes.
  freshState_ = saved->bytes();
  stream_ = IPtr<host::MemoryStream>::adopt(new host::MemoryStream);
}

void FuzzPlugin::RestoreFreshState() {
  stream_->assign(freshState_.data(), freshState_.size());
  FuzzCheck(controller_->setState(stream_.get()) == kResultOk, "setState takes the fresh state");
}

FuzzPlugin::~FuzzPlugin() {
  if (active_)
    component_->setActive(false);
  // Runs while the interface pointers are still held; host_ is declared first and so released
  // last, after the component that was given it.
  component_->terminate();
}

namespace {

// Gives -1 when the bus cannot be described, which matches neither 1 nor 2 channels.
int32 BusChannels(IComponent& component, BusDirection direction) {
  BusInfo info{};
  return component.getBusInfo(kAudio, direction, 0, info) == kResultOk ? info.channelCount : -1;
}

}  // namespace

void FuzzPlugin::Setup(double sampleRate, int32 maxBlockSize, bool doublePrecision, int channels,
                       bool tryRefused) {
  // Bus arrangements and processing set-up may change only while the component is inactive.
  if (active_)
    component_->setActive(false);
  if (tryRefused) {
    // Read before the refused call, because the buses may still carry the previous Setup's
    // arrangement, not a fixed default.
    const int32 in = BusChannels(*component_, kInput), out = BusChannels(*component_, kOutput);
    SpeakerArrangement mono = SpeakerArr::kMono, stereo = SpeakerArr::kStereo;
    FuzzCheck(processor_->setBusArrangements(&stereo, 1, &mono, 1) == kResultFalse,
              "stereo in with mono out is refused");
    FuzzCheck(BusChannels(*component_, kInput) == in && BusChannels(*component_, kOutput) == out,
              "a refused arrangement keeps the buses");
  }
  // Any count but 2 asks for mono, yet the bus check below compares with channels itself: 3 would
  // abort there.
  SpeakerArrangement arrangement = channels == 2 ? SpeakerArr::kStereo : SpeakerArr::kMono;
  FuzzCheck(processor_->setBusArrangements(&arrangement, 1, &arrangement, 1) == kResultTrue,
            "mono and stereo arrangements are accepted");
  FuzzCheck(
      BusChannels(*component_, kInput) == channels && BusChannels(*component_, kOutput) == channels,
      "the buses carry the channels accepted");
  ProcessSetup setup{kRealtime, doublePrecision ? kSample64 : kSample32, maxBlockSize, sampleRate};
  FuzzCheck(processor_->setupProcessing(setup) == kResultOk, "setupProcessing answers kResultOk");
  FuzzCheck(component_->setActive(true) == kResultOk, "setActive answers kResultOk");
  active_ = true;
}

void FuzzPlugin::CheckParameters() const {
  const int32 count = controller_->getParameterCount();
  for (int32 i = 0; i < count; ++i) {
    ParameterInfo info{};
    FuzzCheck(controller_->getParameterInfo(i, info) == kResultOk,
              "getParameterInfo answers every index");
    const double normalized = controller_->getParamNormalized(info.id);
    FuzzCheck(std::isfinite(normalized) && normalized >= 0.0 && normalized <= 1.0,
              "a parameter's normalised value is finite and in [0, 1]");
    // The range is taken from the mapping's own ends, so a plain value passes only if it lies
    // between those of 0 and 1. A NaN at either end fails the comparison as well.
    const double plain = controller_->normalizedParamToPlain(info.id, normalized);
    const double low = controller_->normalizedParamToPlain(info.id, 0.0);
    const double high = controller_->normalizedParamToPlain(info.id, 1.0);
    FuzzCheck(std::isfinite(plain) && plain >= low && plain <= high,
              "a parameter's plain value is in its range");
  }
}

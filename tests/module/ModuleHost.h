#pragma once

// What the module tests share: the module loaded with the host library, an instance made by
// its factory and seen only through its interfaces, and a small host for blocks and state.

#include "platform/vst3sdk/IPtr.h"
#include "platform/vst3sdk/VstInterfaces.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/Module.h"
#include "tools/vst3host/ParameterChanges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace moduletest {

using namespace vst;

// The plug-in as its documentation gives it.
inline const FUID kVelmoraCid{0xF2AEE70D, 0x00DE4F4E, 0x5665786F /* Vexo */, 0x4B71377A /* Kq7z */};
constexpr ParamID kBypassId = 0x62706173;  // "bpas"
constexpr ParamID kPresetId = 0x70727374;  // "prst"
constexpr ParamID kDelay = 0, kBlend = 1, kFeedforward = 2, kFeedback = 3;
constexpr int kParameters = 4;
constexpr int32 kStateSize = 36;

// One instance's interfaces; they are all the same object.
struct Plugin {
  IPtr<IComponent> component;
  IPtr<IAudioProcessor> processor;
  IPtr<IEditController> controller;
  IPtr<IUnitInfo> units;
};

// Loads the module for each test and unloads it after (instances must be gone by then).
class ModuleTest : public ::testing::Test {
protected:
  static const char* ModulePath();
  void SetUp() override;
  void TearDown() override { module.reset(); }

  IPluginFactory& Factory() const { return *module->factory(); }
  // Made by the factory for IComponent and queried for the rest.
  Plugin Create();
  // Created, initialised with a host context, both buses activated, set up and active.
  Plugin CreateReady(int32 sampleSize = kSample64, double sampleRate = 44100.0,
                     int32 maxBlock = 512);

  std::unique_ptr<host::Module> module;
  IPtr<host::HostApplication> host =
      IPtr<host::HostApplication>::adopt(new host::HostApplication(u"Test Host"));
};

// One block of mono audio; `in` or `out` may be null (that bus then carries no channel array).
template <class Sample>
tresult ProcessMono(IAudioProcessor& processor, Sample* in, Sample* out, int32 frames,
                    IParameterChanges* changes = nullptr);
// A parameter flush: a block of no frames and no buses.
tresult Flush(IAudioProcessor& processor, IParameterChanges* changes);
// `input` through the processor in blocks of `blockSize` frames at the given precision;
// `firstChanges` comes with the first block.
std::vector<double> Render(IAudioProcessor& processor, const std::vector<double>& input,
                           int32 sampleSize, int32 blockSize,
                           IParameterChanges* firstChanges = nullptr);

// Parameter changes with one point per given (ID, value).
IPtr<host::ParameterChanges> Changes(std::initializer_list<std::pair<ParamID, double>> points);

std::vector<uint8> GetState(IEditController& controller);
tresult SetState(IEditController& controller, const std::vector<uint8>& bytes);
double StateValue(const std::vector<uint8>& state, int index);
int32 StateBypass(const std::vector<uint8>& state);

std::vector<double> Impulse(size_t length);
uint32 RefCount(FUnknown* object);  // the count after an addRef/release pair
std::string Narrow(const char16* text);
// Runs `work` on another thread; a thread that does not finish in time (a lock left held)
// fails the test program at once instead of hanging it.
void RunOnAnotherThread(const std::function<void()>& work);

}  // namespace moduletest

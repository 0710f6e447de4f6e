/*
 * Loads the plug-in binary for each test and drives it as a small host would, through its
 * interfaces. SetUp loads the module, Create asks its factory for an instance, and CreateReady
 * takes that instance on to the active state. Audio goes in through ProcessMono, with Render
 * cutting longer signals into blocks for it, while Flush carries parameter changes without audio.
 * State travels as raw bytes, which StateValue and StateBypass decode.
 */
#include "tests/module/ModuleHost.h"

#include "tools/vst3host/MonoBlock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>

namespace moduletest {

// VELMORA_TEST_MODULE names another build of the module to run the same tests on.
const char* ModuleTest::ModulePath() {
  const char* other = std::getenv("VELMORA_TEST_MODULE");
  // A variable that is set but empty counts as not set.
  return other && *other ? other : VELMORA_MODULE_PATH;
}

void ModuleTest::SetUp() {
  std::string error;
  module = host::Module::load(ModulePath(), error);
  // A fatal failure in SetUp makes GoogleTest skip the test body, so Factory() is not reached with
  // a null module.
  ASSERT_TRUE(module) << error;
}

Plugin ModuleTest::Create() {
  Plugin p;
  void* obj = nullptr;
  EXPECT_EQ(Factory().createInstance(kVelmoraCid, IComponent::iid, &obj), kResultOk);
  // The reference handed out by createInstance is taken over here, so it must not be released
  // separately.
  p.component = IPtr<IComponent>::adopt(static_cast<IComponent*>(obj));
  p.processor = queryPtr<IAudioProcessor>(p.component.get());
  p.controller = queryPtr<IEditController>(p.component.get());
  p.units = queryPtr<IUnitInfo>(p.component.get());
  EXPECT_TRUE(p.component && p.processor && p.controller && p.units);
  return p;
}

Plugin ModuleTest::CreateReady(int32 sampleSize, double sampleRate, int32 maxBlock) {
  Plugin p = Create();
  if (!p.component)
    return p;
  EXPECT_EQ(p.component->initialize(host->asUnknown()), kResultOk);
  EXPECT_EQ(p.component->activateBus(kAudio, kInput, 0, 1), kResultOk);
  EXPECT_EQ(p.component->activateBus(kAudio, kOutput, 0, 1), kResultOk);
  // VST 3 sets precision, block size and rate while the component is inactive, hence setActive(1)
  // comes last.
  ProcessSetup setup{kRealtime, sampleSize, maxBlock, sampleRate};
  EXPECT_EQ(p.processor->setupProcessing(setup), kResultOk);
  EXPECT_EQ(p.component->setActive(1), kResultOk);
  return p;
}

template <class Sample>
tresult ProcessMono(IAudioProcessor& processor, Sample* in, Sample* out, int32 frames,
                    IParameterChanges* changes) {
  // The temporary MonoBlock lives until the end of this full expression, so its data outlasts the
  // process call.
  return processor.process(host::MonoBlock(in, out, frames, changes).data());
}

// The template body is in this source file, so other files can link only against the precisions
// instantiated here.
template tresult ProcessMono<float>(IAudioProcessor&, float*, float*, int32, IParameterChanges*);
template tresult ProcessMono<double>(IAudioProcessor&, double*, double*, int32, IParameterChanges*);

tresult Flush(IAudioProcessor& processor, IParameterChanges* changes) {
  ProcessData data{};
  data.symbolicSampleSize = kSample64;
  data.inputParameterChanges = changes;
  return processor.process(data);
}

std::vector<double> Render(IAudioProcessor& processor, const std::vector<double>& input,
                           int32 sampleSize, int32 blockSize, IParameterChanges* firstChanges) {
  std::vector<double> output(input.size(), 0.0);
  // 300 samples in blocks of 128 give 128, 128 and 44 frames. blockSize must be above 0, or start
  // would not advance.
  for (size_t start = 0; start < input.size(); start += static_cast<size_t>(blockSize)) {
    const int32 frames =
        static_cast<int32>(std::min<size_t>(static_cast<size_t>(blockSize), input.size() - start));
    IParameterChanges* changes = start == 0 ? firstChanges : nullptr;
    if (sampleSize == kSample64) {
      std::vector<double> in(input.begin() + start, input.begin() + start + frames);
      EXPECT_EQ(ProcessMono<double>(processor, in.data(), output.data() + start, frames, changes),
                kResultOk);
    } else {
      std::vector<float> in(input.begin() + start, input.begin() + start + frames);
      // A sample the processor fails to write comes out as -99 and not as a plausible silence.
      std::vector<float> out(static_cast<size_t>(frames), -99.0f);
      EXPECT_EQ(ProcessMono<float>(processor, in.data(), out.data(), frames, changes), kResultOk);
      std::copy(out.begin(), out.end(), output.begin() + start);
    }
  }
  return output;
}

IPtr<host::ParameterChanges> Changes(std::initializer_list<std::pair<ParamID, double>> points) {
  auto changes = IPtr<host::ParameterChanges>::adopt(new host::ParameterChanges);
  int32 offset = 0;
  for (const auto& [id, value] : points)
    EXPECT_TRUE(changes->addChange(id, offset++, value));
  return changes;
}

std::vector<uint8> GetState(IEditController& controller) {
  auto stream = IPtr<host::MemoryStream>::adopt(new host::MemoryStream);
  EXPECT_EQ(controller.getState(stream.get()), kResultOk);
  return stream->bytes();
}

tresult SetState(IEditController& controller, const std::vector<uint8>& bytes) {
  auto stream = IPtr<host::MemoryStream>::adopt(new host::MemoryStream(bytes));
  return controller.setState(stream.get());
}

double StateValue(const std::vector<uint8>& state, int index) {
  uint64_t bits = 0;
  // Doubles are stored low byte first, so reading runs from the highest byte down: index 1 takes
  // bytes 15 to 8. Shifting keeps this independent of the machine's byte order, and at() throws if
  // the state is too short.
  for (int b = 7; b >= 0; --b)
    bits = bits << 8 | state.at(static_cast<size_t>(8 * index + b));
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

int32 StateBypass(const std::vector<uint8>& state) {
  uint32_t v = 0;
  // The flag follows the four doubles, at bytes 32 to 35; 1, 0, 0, 0 reads as 1.
  for (int b = 3; b >= 0; --b)
    v = v << 8 | state.at(static_cast<size_t>(32 + b));
  return static_cast<int32>(v);
}

std::vector<double> Impulse(size_t length) {
  std::vector<double> signal(length, 0.0);
  signal[0] = 1.0;
  return signal;
}

uint32 RefCount(FUnknown* object) {
  // Adding first keeps the count from touching zero, and release returns what is left.
  object->addRef();
  return object->release();
}

std::string Narrow(const char16* text) {
  std::string out;
  for (; text && *text; ++text)
    out.push_back(static_cast<char>(*text & 0xFF));
  return out;
}

void RunOnAnotherThread(const std::function<void()>& work) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  std::thread thread([&] {
    work();
    done.set_value();
  });
  // The wait comes before join, which would block for good on a stuck thread. _Exit runs no
  // destructors, so the references that thread holds into this stack frame stay valid to the end.
  if (finished.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    std::fprintf(stderr, "a call on another thread did not finish: the plug-in lock is held\n");
    std::fflush(stderr);
    std::_Exit(1);
  }
  thread.join();
}

}  // namespace moduletest

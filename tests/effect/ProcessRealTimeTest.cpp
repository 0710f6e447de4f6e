// The effect as a real-time host drives it through its interfaces: a feedback tail ends in exact
// silence (and says so in the silence flags), and the audio thread never waits for the host's
// slow calls made from the user-interface thread.
#include "effect/Velmora.h"
#include "framework/FourCharCode.h"
#include "framework/IEffectLock.h"
#include "platform/vst3sdk/IPtr.h"
#include "testing/Noise.h"
#include "tools/vst3host/ComponentHandler.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/MonoBlock.h"
#include "tools/vst3host/ParameterChanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace vst;

// A Velmora made, initialised and set up as a host does it, seen through its interfaces.
struct Hosted {
  explicit Hosted(int32 precision, int32 maxBlock = 512) {
    effect = new Velmora;
    component = IPtr<IComponent>::adopt(static_cast<IComponent*>(effect));
    processor = queryPtr<IAudioProcessor>(component.get());
    controller = queryPtr<IEditController>(component.get());
    EXPECT_EQ(component->initialize(host->asUnknown()), kResultOk);
    component->activateBus(kAudio, kInput, 0, 1);
    component->activateBus(kAudio, kOutput, 0, 1);
    ProcessSetup setup{kRealtime, precision, maxBlock, 44100.0};
    EXPECT_EQ(processor->setupProcessing(setup), kResultOk);
    component->setActive(1);
  }
  ~Hosted() {
    component->setActive(0);
    component->terminate();
  }

  IPtr<host::HostApplication> host = IPtr<host::HostApplication>::adopt(new host::HostApplication);
  Velmora* effect = nullptr;
  IPtr<IComponent> component;
  IPtr<IAudioProcessor> processor;
  IPtr<IEditController> controller;
};

// With 90 % feedback the echoes of a burst fall by 0.9 every 1 ms; the line used to settle into a
// cycle of the smallest subnormal values and never reach zero. Flushed, the echoes reach +0.0
// once they fall below the normal range (about 6700 echoes, 6.7 s), and the output is exactly
// zero from there on; the silence flag follows once the whole line holds only zeros.
template <class Sample>
void TailEndsInSilence() {
  const int32 frames = 512;
  Hosted hosted(sizeof(Sample) == 8 ? kSample64 : kSample32, frames);
  auto feedback = IPtr<host::ParameterChanges>::adopt(new host::ParameterChanges);
  feedback->addChange(3, 0, 1.0);  // "Feedback" at its maximum, 90 %
  std::vector<Sample> noise = Noise<Sample>(frames, 9), quiet(frames, Sample(0)), out(frames);
  for (int b = 0; b < 100; ++b) {
    host::MonoBlock block(noise.data(), out.data(), frames, b == 0 ? feedback.get() : nullptr);
    ASSERT_EQ(hosted.processor->process(block.data()), kResultOk);
    EXPECT_EQ(block.output().silenceFlags, 0u);
  }

  // 6700 echoes of 44 samples and the 192000 samples of the line: about 1000 blocks.
  int firstZero = -1, firstFlagged = -1;
  for (int b = 0; b < 1400 && firstFlagged < 0; ++b) {
    host::MonoBlock block(quiet.data(), out.data(), frames);
    block.input().silenceFlags = 1;
    ASSERT_EQ(hosted.processor->process(block.data()), kResultOk);
    const bool zero = std::all_of(out.begin(), out.end(), [](Sample y) { return y == 0; });
    for (Sample y : out)
      ASSERT_NE(std::fpclassify(y), FP_SUBNORMAL) << "block " << b;
    if (block.output().silenceFlags != 0) {
      ASSERT_TRUE(zero) << "flagged silent while the line still holds an echo, block " << b;
      firstFlagged = b;
    }
    if (zero && firstZero < 0)
      firstZero = b;
    if (!zero)
      firstZero = -1;
  }
  EXPECT_GE(firstZero, 0) << "the tail never reached exact zero";
  EXPECT_LT(firstZero, 700) << "the echoes took longer than their fall below the normal range";
  EXPECT_GE(firstFlagged, firstZero + 192000 / frames - 1) << "flagged before the line was empty";
  EXPECT_GE(firstFlagged, 0) << "never flagged silent";

  // Sound again: no longer silent, and the line computes as before.
  host::MonoBlock block(noise.data(), out.data(), frames);
  block.input().silenceFlags = 1;  // a host's wrong flag does not make the output silent
  ASSERT_EQ(hosted.processor->process(block.data()), kResultOk);
  EXPECT_EQ(block.output().silenceFlags, 0u);
  EXPECT_NE(out[0], Sample(0));
}

TEST(ProcessRealTime, AFeedbackTailEndsInExactSilenceAt32Bits) {
  TailEndsInSilence<float>();
}

TEST(ProcessRealTime, AFeedbackTailEndsInExactSilenceAt64Bits) {
  TailEndsInSilence<double>();
}

// A host whose streams and edit handler take 1 ms per call, as a slow disk or a busy host can.
class SlowStream : public host::MemoryStream {
public:
  using MemoryStream::MemoryStream;
  tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return MemoryStream::read(buffer, numBytes, numBytesRead);
  }
  tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return MemoryStream::write(buffer, numBytes, numBytesWritten);
  }
};

class SlowHandler : public host::ComponentHandler {
public:
  tresult PLUGIN_API performEdit(ParamID id, ParamValue value) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ComponentHandler::performEdit(id, value);
  }
};

// The user-interface thread loads and saves the state and turns a knob, each through a host call
// of 1 ms, while the audio thread processes. The audio thread's wait for the plug-in lock is
// measured where it takes it (spinning, so a wait is not lengthened by waking up). Held across a
// host call, the lock would make most blocks wait about a millisecond; held only for the copies,
// a wait lasts microseconds. A loaded machine may preempt the holder now and then, so the test
// allows a rare long wait but not a pattern of them.
TEST(ProcessRealTime, TheAudioThreadNeverWaitsForTheHostsSlowCalls) {
  Hosted hosted(kSample32, 256);
  auto handler = IPtr<SlowHandler>::adopt(new SlowHandler);
  ASSERT_EQ(hosted.controller->setComponentHandler(handler.get()), kResultOk);
  const std::vector<uint8> state = [&] {
    auto stream = IPtr<host::MemoryStream>::adopt(new host::MemoryStream);
    EXPECT_EQ(hosted.controller->getState(stream.get()), kResultOk);
    return stream->bytes();
  }();
  ASSERT_EQ(state.size(), 36u);

  std::atomic<bool> stop{false};
  std::atomic<int> rounds{0};
  std::thread ui([&] {
    for (int k = 0; !stop.load(); ++k) {
      auto in = IPtr<SlowStream>::adopt(new SlowStream(state));
      EXPECT_EQ(hosted.controller->setState(in.get()), kResultOk);
      auto out = IPtr<SlowStream>::adopt(new SlowStream);
      EXPECT_EQ(hosted.controller->getState(out.get()), kResultOk);
      hosted.effect->SetParameterFromEditor(1, (k % 10) / 10.0);
      rounds.fetch_add(1);
    }
  });

  using Clock = std::chrono::steady_clock;
  std::vector<float> in = Noise<float>(256, 4), out(256);
  std::vector<double> waits;
  while (rounds.load() < 30) {  // some 150 ms of the host's slow calls
    host::MonoBlock block(in.data(), out.data(), 256);
    const Clock::time_point start = Clock::now();
    while (!hosted.effect->TryLock()) {
    }
    waits.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    EXPECT_EQ(hosted.processor->process(block.data()), kResultOk);  // takes the lock once more
    hosted.effect->Unlock();
    std::this_thread::sleep_for(std::chrono::microseconds(100));  // the rest of the audio period
  }
  stop = true;
  ui.join();

  const double longest = *std::max_element(waits.begin(), waits.end());
  const auto stalled =
      std::count_if(waits.begin(), waits.end(), [](double w) { return w > 500.0; });
  std::printf("%zu blocks, longest wait for the lock %.1f us, %ld waits over 500 us\n",
              waits.size(), longest, static_cast<long>(stalled));
  EXPECT_LE(stalled, static_cast<long>(waits.size() / 100))
      << "the audio thread waited for the host's calls; longest wait " << longest << " us";
}

// State transfers while the audio thread processes: a getState right after a setState answers
// that very state, whole (never half of one and half of the other), block or no block between.
TEST(ProcessRealTime, AGetStateRightAfterASetStateAnswersThatState) {
  Hosted hosted(kSample32, 64);
  std::vector<uint8> states[2];
  for (int k = 0; k < 2; ++k) {
    hosted.effect->SetParameterFromEditor(0, 0.2 + 0.5 * k);
    hosted.effect->SetParameterFromEditor(2, 0.7 - 0.5 * k);
    auto saved = IPtr<host::MemoryStream>::adopt(new host::MemoryStream);
    ASSERT_EQ(hosted.controller->getState(saved.get()), kResultOk);
    states[k] = saved->bytes();
  }
  ASSERT_NE(states[0], states[1]);
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    std::vector<float> in = Noise<float>(64, 5), out(64);
    while (!stop.load()) {
      host::MonoBlock block(in.data(), out.data(), 64);
      hosted.processor->process(block.data());
    }
  });
  for (int n = 0; n < 20000; ++n) {
    auto in = IPtr<host::MemoryStream>::adopt(new host::MemoryStream(states[n % 2]));
    ASSERT_EQ(hosted.controller->setState(in.get()), kResultOk);
    auto out = IPtr<host::MemoryStream>::adopt(new host::MemoryStream);
    ASSERT_EQ(hosted.controller->getState(out.get()), kResultOk);
    ASSERT_EQ(out->bytes(), states[n % 2]) << "round " << n;
  }
  stop = true;
  audio.join();
  EXPECT_EQ(hosted.effect->AudioWatch().Waits(), 0);
}

// The host's changes of a block that finds the plug-in lock held by another thread are not
// lost and not waited for: the block goes on with the settings it has, and the next one publishes
// them. A program change then reports the preset's four values in that block's output queues.
TEST(ProcessRealTime, HostChangesWaitForAFreeLockAndAPresetReportsItsValues) {
  Hosted hosted(kSample32, 64);
  std::vector<float> in = Noise<float>(64, 6), out(64);
  const auto process = [&](host::ParameterChanges* changes, host::ParameterChanges* reported) {
    host::MonoBlock block(in.data(), out.data(), 64, changes);
    block.data().outputParameterChanges = reported;
    EXPECT_EQ(hosted.processor->process(block.data()), kResultOk);
  };
  auto changes = IPtr<host::ParameterChanges>::adopt(new host::ParameterChanges);
  auto reported = IPtr<host::ParameterChanges>::adopt(new host::ParameterChanges);
  changes->addChange(FourCharCode("prst"), 0, 2 / 3.0);  // "All pass"
  std::atomic<bool> held{false}, release{false};
  std::thread other([&] {
    IEffectLock guard(*hosted.effect);
    held = true;
    while (!release)
      std::this_thread::yield();
  });
  while (!held)
    std::this_thread::yield();
  process(changes.get(), reported.get());
  EXPECT_EQ(hosted.effect->GetCurrentPreset(), 0) << "published while another thread held the lock";
  EXPECT_EQ(reported->getParameterCount(), 0);
  EXPECT_EQ(hosted.effect->DeferredPublishes(), 1);
  release = true;
  other.join();
  process(nullptr, reported.get());
  EXPECT_EQ(hosted.effect->GetCurrentPreset(), 2);
  EXPECT_EQ(hosted.effect->DelayFilter().GetFeedback(), -0.1);
  ASSERT_EQ(reported->getParameterCount(), 4);
  for (int32 q = 0; q < 4; ++q) {
    IParamValueQueue* queue = reported->getParameterData(q);
    ASSERT_NE(queue, nullptr);
    const ParamID id = queue->getParameterId();
    ASSERT_EQ(queue->getPointCount(), 1) << id;
    int32 offset = -1;
    ParamValue value = -1.0;
    ASSERT_EQ(queue->getPoint(0, offset, value), kResultOk);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(value, hosted.controller->getParamNormalized(id)) << id;
  }
  EXPECT_EQ(hosted.controller->normalizedParamToPlain(1, hosted.controller->getParamNormalized(1)),
            10.0);  // "Blend" of "All pass"
  EXPECT_EQ(hosted.effect->AudioWatch().Waits(), 0);
  EXPECT_EQ(hosted.effect->RefusedBlocks(), 0);
}

}  // namespace

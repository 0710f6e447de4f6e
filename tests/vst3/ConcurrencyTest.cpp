// The audio thread and the editor's thread meet only through the plug-in's lock, which the binding
// takes for every block it processes. The plug-in's hooks keep plain (non-atomic) state, so under
// the thread sanitizer any path that skips the lock is a reported race.
#include "tests/vst3/TestPlugin.h"

#include "framework/IEffectLock.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/MonoBlock.h"
#include "tools/vst3host/ParameterChanges.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace vst;

namespace {

class SharedStatePlugin : public TestPlugin {
public:
  void ParameterChanged(int index) override {
    TestPlugin::ParameterChanged(index);
    ++changes;
    applied.fetch_add(1);
    lastValue = GetParameter(index)->GetValue();
  }
  void ProcessBlock(double** inputs, double** outputs, int frames) override {
    TestPlugin::ProcessBlock(inputs, outputs, frames);
    for (int s = 0; s < frames; ++s)
      outputs[0][s] *= lastValue;
  }
  long changes = 0;
  double lastValue = 0.0;
  // The same count for the test's thread to watch while blocks run; `changes` stays plain, so
  // the sanitizer still sees every unlocked touch of the processing state.
  std::atomic<long> applied{0};
};

TEST(Concurrency, BlocksEditorChangesAndStateTransfersExcludeEachOther) {
  auto plugin = MakePlugin<SharedStatePlugin>();
  auto host = IPtr<host::HostApplication>::adopt(new host::HostApplication);
  ASSERT_EQ(plugin->initialize(host->asUnknown()), kResultOk);
  ProcessSetup setup{kRealtime, kSample64, 64, 44100.0};
  ASSERT_EQ(plugin->setupProcessing(setup), kResultOk);
  ASSERT_EQ(plugin->setActive(true), kResultOk);

  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::atomic<int> failedBlocks{0};
  std::thread audio([&] {  // the host's audio thread: only process(), which takes the lock
    host::ParameterChanges changes;
    double in[64] = {}, out[64] = {};
    for (int n = 0; !stop.load() || n < 200; ++n) {
      changes.clear();
      changes.addChange(0, 0, (n % 10) / 10.0);  // a host change inside the block
      if (plugin->process(host::MonoBlock(in, out, 64, &changes).data()) != kResultOk)
        failedBlocks.fetch_add(1);
      blocks.fetch_add(1);
    }
  });
  std::atomic<long> reads{0};
  std::atomic<long> outOfRange{0};
  std::thread reader([&] {  // the host's queries read values without the lock
    while (!stop.load()) {
      const double v = plugin->getParamNormalized(0);
      if (!(v >= 0.0 && v <= 1.0))
        outOfRange.fetch_add(1);
      reads.fetch_add(1);
    }
  });

  // Runs until every side has done plenty of work, so they really overlap. The audio path only
  // tries the locks: a host change waits for a block that finds the model free, and editor
  // changes between two blocks reach the effect as one. On a loaded machine this thread may be
  // descheduled holding the model while the audio thread runs hundreds of blocks that apply
  // nothing, so the loop waits for the changes themselves, within a generous limit.
  auto state = IPtr<host::MemoryStream>::adopt(new host::MemoryStream);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  const auto enough = [&] {
    return blocks.load() >= 200 && reads.load() >= 200 && plugin->applied.load() >= 200;
  };
  for (int i = 0; i < 2000 || !enough(); ++i) {
    if (std::chrono::steady_clock::now() > limit) {
      stop.store(true);
      audio.join();
      reader.join();
      FAIL() << "within 60 s: " << blocks.load() << " blocks, " << reads.load() << " reads, "
             << plugin->applied.load() << " changes applied";
    }
    plugin->SetParameterFromEditor(i % 4, (i % 100) / 100.0);
    state->assign(nullptr, 0);
    ASSERT_EQ(plugin->getState(state.get()), kResultOk);
    if (i % 10 == 0) {
      state->rewind();
      ASSERT_EQ(plugin->setState(state.get()), kResultOk);
    }
  }
  stop.store(true);
  audio.join();
  reader.join();

  EXPECT_EQ(failedBlocks.load(), 0);
  EXPECT_EQ(outOfRange.load(), 0) << "a query read a value no writer wrote";
  IEffectLock guard(*plugin);
  EXPECT_EQ(plugin->changes, plugin->applied.load());
  EXPECT_GE(plugin->changes, 200);
  EXPECT_GE(plugin->blocks, 200);
}

}  // namespace

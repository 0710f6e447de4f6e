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
#include <thread>

using namespace vst;

namespace {

class SharedStatePlugin : public TestPlugin {
public:
  void ParameterChanged(int index) override {
    TestPlugin::ParameterChanged(index);
    ++changes;
    lastValue = GetParameter(index)->GetValue();
  }
  void ProcessBlock(double** inputs, double** outputs, int frames) override {
    TestPlugin::ProcessBlock(inputs, outputs, frames);
    for (int s = 0; s < frames; ++s)
      outputs[0][s] *= lastValue;
  }
  long changes = 0;
  double lastValue = 0.0;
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

  // Runs until both sides have done plenty of work, so they really overlap.
  auto state = IPtr<host::MemoryStream>::adopt(new host::MemoryStream);
  for (int i = 0; i < 2000 || blocks.load() < 200 || reads.load() < 200; ++i) {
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
  EXPECT_GE(plugin->changes, 200);  // at least the host's change of every block
  EXPECT_GE(plugin->blocks, 200);
}

}  // namespace

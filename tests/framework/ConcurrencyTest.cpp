// The editor thread and the audio thread meet only through the plug-in's lock. The
// hooks of TestEffect take no lock of their own and keep plain (non-atomic) state, so
// under the thread sanitizer any path of the base that skips the lock is a reported race.
#include "tests/framework/TestEffect.h"

#include "framework/IEffectLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class SharedStateEffect : public TestEffect {
public:
  void ParameterChanged(int index) override {
    ++changes;
    lastValue = GetParameter(index)->GetValue();
  }
  void PerformParameterEdit(int, double normalized) override { lastReported = normalized; }
  void ProcessBlock(double** in, double** out, int frames) override {
    for (int s = 0; s < frames; ++s)
      out[0][s] = in[0][s] * lastValue;
    ++blocks;
    (void)lastReported;
  }
  long changes = 0;
  long blocks = 0;
  double lastValue = 0.0;
  double lastReported = 0.0;
};

TEST(Concurrency, EditorChangesAndSerializationExcludeAudioBlocks) {
  SharedStateEffect e;
  e.DefineDelayParameters();
  e.SetMaxBlockSize(64);
  e.ConnectInputChannels(0, 1, true);
  e.ConnectOutputChannels(0, 1, true);
  std::atomic<bool> stop{false};
  std::atomic<int> audioBlocks{0};

  std::thread audio([&] {
    float in[64] = {}, out[64] = {};
    float* ins[] = {in};
    float* outs[] = {out};
    while (!stop.load()) {
      IEffectLock guard(e);                         // as the binding holds it for a whole block
      e.GetParameter(1)->SetNormalizedValue(0.25);  // a host change inside the block
      e.ParameterChanged(1);
      e.AttachInputs(0, 1, ins, 64);
      e.AttachOutputs(0, 1, outs);
      e.ProcessSingleBlock(64);
      audioBlocks.fetch_add(1);
    }
  });
  std::thread reader([&] {  // the host's queries read values without the lock
    double sum = 0.0;
    while (!stop.load())
      sum += e.GetParameter(1)->GetNormalizedValue();
    EXPECT_GE(sum, 0.0);
  });

  // Runs until both sides have done plenty of work, so they really overlap.
  for (int i = 0; i < 2000 || audioBlocks.load() < 200; ++i) {
    e.SetParameterFromEditor(i % 4, (i % 100) / 100.0);
    IStateChunk chunk;
    ASSERT_TRUE(e.SerializeParams(chunk));
    ASSERT_EQ(chunk.Size(), 32);
    if (i % 10 == 0)
      e.UnserializeParams(chunk, 0);
  }
  stop.store(true);
  audio.join();
  reader.join();

  IEffectLock guard(e);
  EXPECT_GT(e.changes, 2000);
  EXPECT_GT(e.blocks, 0);
}

}  // namespace

// The per-block operations of the base allocate nothing once the buffers are sized.
#include "tests/framework/TestEffect.h"

#include "framework/IEffectLock.h"

#include <gtest/gtest.h>

#include "testing/AllocationCounter.h"

namespace {

// Whatever has to size memory (scratch buffers, bypass line, state chunk, log) runs before the
// count is read. The loop then mixes both precisions, processing, bypass, reconnection, presets
// and state loads, so one allocation in any of them shows in the difference.
TEST(Allocation, BlocksPresetsAndStateLoadsAllocateNothing) {
  TestEffect e("2-2", 4, 4);
  e.DefineDelayParameters();
  e.DefinePreset("A", 1.0, 100.0, 50.0, 0.0);
  e.DefinePreset("B", 10.0, 50.0, 25.0, 10.0);
  e.SetMaxBlockSize(256);
  e.CreateBypassDelayLine();
  e.SetLatencySamples(7);
  IStateChunk state;
  ASSERT_TRUE(e.SaveState(state));
  e.log.reserve(1000);  // the recorder itself must not allocate while counting

  float inF[2][256] = {}, outF[2][256] = {};
  double inD[2][256] = {}, outD[2][256] = {};
  float* insF[] = {inF[0], inF[1]};
  float* outsF[] = {outF[0], outF[1]};
  double* insD[] = {inD[0], inD[1]};
  double* outsD[] = {outD[0], outD[1]};

  const long long before = AllocationCount();
  for (int block = 0; block < 50; ++block) {
    // Gives lengths from 1 to 256, the maximum block size, in scattered order: block 0 has 1
    // frame, block 1 has 38, block 7 has 4.
    const int frames = 1 + (block * 37) % 256;
    IEffectLock guard(e);
    e.ConnectInputChannels(0, 1 + block % 2, true);
    // Even blocks disconnect input 1 here; on odd blocks the range starts past the last channel
    // and changes nothing.
    e.ConnectInputChannels(1 + block % 2, 2, false);
    e.ConnectOutputChannels(0, 2, true);
    if (block % 3 == 0) {
      e.AttachInputs(0, 2, insD);
      e.AttachOutputs(0, 2, outsD);
      e.ProcessBlock(e.GetInputs(), e.GetOutputs(), frames);
      e.BypassBlock(e.GetInputs(), e.GetOutputs(), frames);
    } else {
      e.AttachInputs(0, 2, insF, frames);
      e.AttachOutputs(0, 2, outsF);
      if (block % 2) {
        e.ProcessSingleBlock(frames);
      } else {
        e.BypassSingleBlock(frames);
      }
    }
    e.GetParameter(block % 4)->SetNormalizedValue(0.3);
    e.LoadPreset(block % 2);
    e.LoadState(state, 0);
    if (block == 10)
      e.LoadPreset(3);  // capture into an undefined slot
  }
  EXPECT_EQ(AllocationCount() - before, 0);
  // Shows that the capture at block 10 took place, so its cost was inside the count.
  EXPECT_STREQ(e.GetPresetName(3), "user preset 1");
}

}  // namespace

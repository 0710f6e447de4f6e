/*
 * Checks how the effect base turns a channel text into configurations and binds host sample arrays
 * to its channels, then how bypass carries audio past the effect. Most binding tests follow the
 * order a host needs: size the scratch buffers, connect channels, attach arrays, process. Double
 * arrays are used where they lie, while float arrays go through each channel's double scratch
 * buffer and are converted back after processing. The bypass tests cover the delay line first by
 * itself and then inside the effect, where its length follows the reported latency.
 */
#include "tests/framework/TestEffect.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// The expected inputs and outputs are the largest count on each side over all pairs, taken
// separately and not below 0: "2-2 1-4" gives 2 and 4, although no single pair has both, and
// "-1-2" gives 0 and 2.
struct ConfigCase {
  const char* text;
  std::vector<std::pair<int, int>> configs;
  int inputs, outputs;
};

TEST(Channels, ChannelTextParsing) {
  // A side that can't be read counts as 0, so even an empty text yields one 0-0 pair. A minus
  // before a number is its sign, which is why "-1-2" reads as -1 and 2.
  const ConfigCase rows[] = {
      {"1-1", {{1, 1}}, 1, 1},
      {"2-2 1-4", {{2, 2}, {1, 4}}, 2, 4},
      {"", {{0, 0}}, 0, 0},
      {"x", {{0, 0}}, 0, 0},
      {"3", {{3, 0}}, 3, 0},
      {"2-x 0-2", {{2, 0}, {0, 2}}, 2, 2},
      {"-1-2", {{-1, 2}}, 0, 2},
      {"1-1 ", {{1, 1}, {0, 0}}, 1, 1},          // a trailing space adds an unreadable pair
      {"-99999999999-1", {{INT_MIN, 1}}, 0, 1},  // saturates instead of overflowing
  };
  for (const ConfigCase& r : rows) {
    TestEffect e(r.text, 0, 0);
    SCOPED_TRACE(r.text);
    ASSERT_EQ(e.ChannelConfigCount(), static_cast<int>(r.configs.size()));
    for (size_t i = 0; i < r.configs.size(); ++i) {
      EXPECT_EQ(e.GetChannelConfig(static_cast<int>(i))->numInputs, r.configs[i].first);
      EXPECT_EQ(e.GetChannelConfig(static_cast<int>(i))->numOutputs, r.configs[i].second);
    }
    EXPECT_EQ(e.NumInputChannels(), r.inputs);
    EXPECT_EQ(e.NumOutputChannels(), r.outputs);
  }
  // A null text differs from an empty one: it gives no configuration at all, and asking for one
  // returns null.
  TestEffect e(nullptr, 0, 0);
  EXPECT_EQ(e.ChannelConfigCount(), 0);
  EXPECT_EQ(e.GetChannelConfig(0), nullptr);
}

// A negative count leaves that side open. The other side, or both when neither is open, must match
// within one pair: 2-4 fails for "2-2 1-4" because 2 and 4 come from different pairs.
TEST(Channels, LegalIO) {
  TestEffect mono("1-1", 0, 0);
  TestEffect multi("2-2 1-4", 0, 0);
  struct Row {
    const TestEffect* e;
    int in, out;
    bool legal;
  } rows[] = {
      {&mono, 1, 1, true},   {&mono, -1, 1, true},  {&mono, 1, -1, true},  {&mono, -1, -1, true},
      {&mono, 2, 2, false},  {&mono, 0, 1, false},  {&mono, 1, 0, false},  {&multi, 1, 4, true},
      {&multi, 2, 4, false}, {&multi, -1, 4, true}, {&multi, 2, -5, true},
  };
  for (const Row& r : rows)
    EXPECT_EQ(r.e->LegalIO(r.in, r.out), r.legal) << r.in << "-" << r.out;
}

TEST(Channels, PassThroughCopiesAndZerosTheRest) {
  TestEffect e("1-2", 0, 0);
  double in[3] = {1, 2, 3}, out0[3] = {9, 9, 9}, out1[3] = {9, 9, 9};
  double* ins[] = {in};
  double* outs[] = {out0, out1};
  e.PassThrough(ins, outs, 3);
  EXPECT_EQ(std::vector<double>(out0, out0 + 3), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(std::vector<double>(out1, out1 + 3), (std::vector<double>{0, 0, 0}));
  // Restores a non-zero value, so that the zeroing in the in-place run can be seen.
  out1[0] = 9;
  double* io[] = {in, out1};
  e.PassThrough(io, io, 3);  // in place
  EXPECT_EQ(in[2], 3.0);
  EXPECT_EQ(out1[0], 0.0);
}

// A plug-in with N inputs and M outputs whose scratch buffers hold `block` frames.
class Attached : public ::testing::Test {
protected:
  // Has to come first in each test, since the effect doesn't exist before it. GoogleTest builds a
  // new fixture per test, so connections and buffers don't carry over.
  void Make(const char* text, int block) {
    e = std::make_unique<TestEffect>(text, 0, 0);
    e->SetMaxBlockSize(block);
  }
  std::unique_ptr<TestEffect> e;
};

TEST_F(Attached, UnconnectedInputsReadZerosEvenAfterSinglePrecisionUse) {
  Make("1-1", 4);
  e->ConnectInputChannels(0, 1, true);
  float host[4] = {0.5f, 0.25f, -1.0f, 2.0f};
  float* hosts[] = {host};
  e->AttachInputs(0, 1, hosts, 4);
  EXPECT_EQ(e->GetInputs()[0][1], 0.25);
  // The scratch buffer still holds the widened host samples here. Disconnecting has to clear it as
  // well as point the slot at it, or the effect would go on hearing the last block.
  e->ConnectInputChannels(0, 1, false);
  const double* in = e->GetInputs()[0];
  EXPECT_EQ(in, e->GetInputChannel(0)->Scratch());
  for (int s = 0; s < 4; ++s)
    EXPECT_EQ(in[s], 0.0) << s;
}

TEST_F(Attached, KthConnectedChannelTakesTheKthArray) {
  Make("3-3", 2);
  e->ConnectInputChannels(0, 3, true);
  // The host passes arrays for connected channels only. With channel 1 out, channel 2 is the
  // second connected one and takes arrays[1], not arrays[2], which doesn't exist.
  e->ConnectInputChannels(1, 1, false);
  double a[2] = {1, 1}, b[2] = {2, 2};
  double* arrays[] = {a, b};
  e->AttachInputs(0, 3, arrays);
  EXPECT_EQ(e->GetInputs()[0], a);
  EXPECT_EQ(e->GetInputs()[1], e->GetInputChannel(1)->Scratch());
  EXPECT_EQ(e->GetInputs()[2], b);

  // Ranges are cut at the channels that exist, also far out.
  e->ConnectOutputChannels(-5, 7, true);
  // Start -5 with count 7 covers -5 to 1, so only channels 0 and 1 are reached.
  EXPECT_TRUE(e->GetOutputChannel(0)->IsConnected());
  EXPECT_TRUE(e->GetOutputChannel(1)->IsConnected());
  EXPECT_FALSE(e->GetOutputChannel(2)->IsConnected());
  // Start plus count exceeds the int range here and in the next call, so the end of the range must
  // be found without overflowing. A negative count is an empty range.
  e->ConnectOutputChannels(2, INT_MAX, true);
  e->ConnectOutputChannels(INT_MAX, INT_MAX, false);
  e->ConnectOutputChannels(0, -3, false);
  EXPECT_TRUE(e->GetOutputChannel(2)->IsConnected());
  EXPECT_TRUE(e->GetOutputChannel(0)->IsConnected());
}

TEST_F(Attached, NullHostArraysReadAsZerosAndAreNotWritten) {
  Make("1-1", 3);
  e->ConnectInputChannels(0, 1, true);
  e->ConnectOutputChannels(0, 1, true);
  // The array of pointers is valid and only its entry is null.
  double* none[] = {nullptr};
  float* noneF[] = {nullptr};
  e->AttachInputs(0, 1, none);
  e->AttachOutputs(0, 1, noneF);
  e->gain = 2.0;
  e->ProcessSingleBlock(3);
  EXPECT_EQ(e->GetInputs()[0][2], 0.0);
  EXPECT_EQ(e->GetOutputChannel(0)->SingleDestination(), nullptr);
  e->AttachInputs(0, 1, noneF, 3);
  EXPECT_EQ(e->GetInputs()[0], e->GetInputChannel(0)->Scratch());
}

TEST_F(Attached, SinglePrecisionHostRoundTrip) {
  Make("1-2", 4);
  e->ConnectInputChannels(0, 1, true);
  e->ConnectOutputChannels(0, 2, true);
  float in[4] = {0.1f, -0.7f, 1e-3f, 3.0f};
  // Output 1 has no matching input and must come back silent; the 9s make a missing write visible.
  float out0[4] = {}, out1[4] = {9, 9, 9, 9};
  float* ins[] = {in};
  float* outs[] = {out0, out1};
  e->AttachInputs(0, 1, ins, 4);
  e->AttachOutputs(0, 2, outs);
  e->gain = 1.0 / 3.0;
  e->ProcessSingleBlock(4);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(e->GetInputs()[0][s], static_cast<double>(in[s])) << s;  // exact widening
    EXPECT_EQ(out0[s], static_cast<float>(static_cast<double>(in[s]) / 3.0)) << s;  // rounded once
    EXPECT_EQ(out1[s], 0.0f) << s;
  }
}

TEST_F(Attached, FramesBeyondTheScratchBuffersAreCut) {
  Make("1-1", 4);
  e->ConnectInputChannels(0, 1, true);
  e->ConnectOutputChannels(0, 1, true);
  float in[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  float out[8] = {};
  float* ins[] = {in};
  float* outs[] = {out};
  e->AttachInputs(0, 1, ins, 8);
  e->AttachOutputs(0, 1, outs);
  // Only the 4 frames that fit are processed, and the rest of the host's output keeps its zeros. A
  // negative count becomes 0.
  e->ProcessSingleBlock(8);
  EXPECT_EQ(e->lastFrames, 4);
  EXPECT_EQ(std::vector<float>(out, out + 8), (std::vector<float>{1, 2, 3, 4, 0, 0, 0, 0}));
  e->ProcessSingleBlock(-3);
  EXPECT_EQ(e->lastFrames, 0);

  // A long block in pieces of at most the block size, through startFrame.
  for (int start = 0; start < 8; start += 4) {
    // The start frame moves the position in the host arrays, while the scratch buffers are filled
    // from their beginning each time.
    e->AttachInputs(0, 1, ins, 4, start);
    e->AttachOutputs(0, 1, outs, start);
    e->ProcessSingleBlock(4);
  }
  EXPECT_EQ(std::vector<float>(out, out + 8), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(Attached, SetMaxBlockSize) {
  Make("1-1", 4);
  e->ConnectInputChannels(0, 1, true);
  float in[4] = {1, 2, 3, 4};
  float* ins[] = {in};
  e->AttachInputs(0, 1, ins, 4);
  e->SetMaxBlockSize(4);  // unchanged: the buffers keep their contents
  EXPECT_EQ(e->GetInputChannel(0)->Scratch()[3], 4.0);

  e->ConnectOutputChannels(0, 1, false);  // slot at the output scratch buffer
  // Growing replaces the buffers and zeroes them, so samples attached earlier are gone. The slots
  // must move too, or they would point at freed memory.
  e->SetMaxBlockSize(16);
  ASSERT_EQ(e->GetInputChannel(0)->ScratchSize(), 16);
  ASSERT_EQ(e->GetOutputChannel(0)->ScratchSize(), 16);
  for (int s = 0; s < 16; ++s)
    EXPECT_EQ(e->GetInputChannel(0)->Scratch()[s], 0.0) << s;
  // Slots that pointed at the old scratch buffers follow the new ones.
  EXPECT_EQ(e->GetInputs()[0], e->GetInputChannel(0)->Scratch());
  EXPECT_EQ(e->GetOutputs()[0], e->GetOutputChannel(0)->Scratch());
  e->ProcessSingleBlock(16);  // reads and writes only live buffers (checked by the sanitizers)
  EXPECT_EQ(e->lastFrames, 16);

  e->SetMaxBlockSize(-5);
  EXPECT_EQ(e->GetMaxBlockSize(), 0);
}

TEST_F(Attached, DoublePrecisionHostArraysAreUsedInPlace) {
  Make("1-1", 4);
  e->ConnectInputChannels(0, 1, true);
  e->ConnectOutputChannels(0, 1, true);
  double in[4] = {1, 2, 3, 4}, out[4] = {};
  double* ins[] = {in};
  double* outs[] = {out};
  e->AttachInputs(0, 1, ins);
  e->AttachOutputs(0, 1, outs);
  EXPECT_EQ(e->GetInputs()[0], in);
  EXPECT_EQ(e->GetOutputs()[0], out);
  // For double arrays the fourth argument is the start frame; for float arrays it is the frame
  // count, and the start frame comes fifth. Nothing is copied here, so a start of 2 just shifts
  // the pointer.
  e->AttachInputs(0, 1, ins, 2);
  EXPECT_EQ(e->GetInputs()[0], in + 2);
}

TEST(BypassDelayLine, DelaysByItsLengthAcrossBlocksAndInPlace) {
  IBypassDelayLine line(1, 1);
  ASSERT_TRUE(line.SetLength(3));
  double block[5] = {1, 2, 3, 4, 5};
  double* io[] = {block};
  line.Process(io, io, 5);  // the same array in and out
  EXPECT_EQ(std::vector<double>(block, block + 5), (std::vector<double>{0, 0, 0, 1, 2}));
  // The line still holds 3, 4 and 5 from the first block, so 3 and 4 come out while 6 and 7 go in.
  double next[2] = {6, 7};
  double* io2[] = {next};
  line.Process(io2, io2, 2);
  EXPECT_EQ(std::vector<double>(next, next + 2), (std::vector<double>{3, 4}));

  // This happens even at the same length, unlike SetMaxBlockSize, which keeps its buffers when the
  // size is unchanged.
  line.SetLength(3);  // resizing clears
  double again[3] = {8, 8, 8};
  double* io3[] = {again};
  line.Process(io3, io3, 3);
  EXPECT_EQ(std::vector<double>(again, again + 3), (std::vector<double>{0, 0, 0}));
}

TEST(BypassDelayLine, ChannelCountsAndZeroLength) {
  IBypassDelayLine line(2, 3);  // input 1 delayed too; output 2 has no input
  line.SetLength(1);
  double in0[2] = {1, 2}, in1[2] = {3, 4}, out0[2], out1[2], out2[2] = {9, 9};
  double* ins[] = {in0, in1};
  double* outs[] = {out0, out1, out2};
  line.Process(ins, outs, 2);
  EXPECT_EQ(std::vector<double>(out0, out0 + 2), (std::vector<double>{0, 1}));
  EXPECT_EQ(std::vector<double>(out1, out1 + 2), (std::vector<double>{0, 3}));
  EXPECT_EQ(std::vector<double>(out2, out2 + 2), (std::vector<double>{0, 0}));

  // A negative length is taken as 0 and still reported as success.
  EXPECT_TRUE(line.SetLength(-4));
  EXPECT_EQ(line.Length(), 0);
  line.Process(ins, outs, 2);  // length 0 copies
  EXPECT_EQ(out1[1], 4.0);
}

TEST(Bypass, DelayLineOnlyWithALatencyAndNeverTheEffect) {
  TestEffect e("1-1", 0, 0);
  e.SetMaxBlockSize(5);
  e.CreateBypassDelayLine();
  ASSERT_NE(e.GetBypassDelayLine(), nullptr);
  e.ConnectInputChannels(0, 1, true);
  e.ConnectOutputChannels(0, 1, true);
  float in[5] = {1, 2, 3, 4, 5}, out[5] = {};
  float* ins[] = {in};
  float* outs[] = {out};
  // Any run of the effect would double the samples, so the plain values below show that bypass
  // goes around it.
  e.gain = 2.0;

  e.AttachInputs(0, 1, ins, 5);
  e.AttachOutputs(0, 1, outs);
  e.BypassSingleBlock(5);  // latency 0: PassThrough
  EXPECT_EQ(std::vector<float>(out, out + 5), (std::vector<float>{1, 2, 3, 4, 5}));

  // The existing line is resized along with the latency, with no second call to create it.
  e.SetLatencySamples(3);
  EXPECT_EQ(e.GetBypassDelayLine()->Length(), 3);
  e.AttachInputs(0, 1, ins, 5);
  e.AttachOutputs(0, 1, outs);
  e.BypassSingleBlock(5);
  EXPECT_EQ(std::vector<float>(out, out + 5), (std::vector<float>{0, 0, 0, 1, 2}));
  EXPECT_EQ(e.processCalls, 0);

  e.SetLatencySamples(-2);
  EXPECT_EQ(e.GetLatencySamples(), 0);
}

TEST(Bypass, DelayLineTakesALatencyGivenAtConstruction) {
  // Passes a latency of 2 through the base constructor, before any delay line exists, so creating
  // the line must pick up the value already set.
  struct Latent : IEffectBase {
    Latent() : IEffectBase(0, "1-1", 0, "p", "", "v", 0, 0, 0, 2, false, false, 1) {}
  } e;
  TestEffect none("0-1", 0, 0);
  none.CreateBypassDelayLine();
  EXPECT_EQ(none.GetBypassDelayLine(), nullptr);  // no input channels: no line
  e.CreateBypassDelayLine();
  ASSERT_NE(e.GetBypassDelayLine(), nullptr);
  EXPECT_EQ(e.GetBypassDelayLine()->Length(), 2);
  double block[3] = {1, 2, 3};
  double* io[] = {block};
  // Double arrays are handed over directly, so this needs no attached channels and no block size.
  // A length of 2 turns 1, 2, 3 into 0, 0, 1.
  e.BypassBlock(io, io, 3);
  EXPECT_EQ(std::vector<double>(block, block + 3), (std::vector<double>{0, 0, 1}));
}

}  // namespace

// The stereo layout through the module's interfaces: offered beside mono, which stays the
// default; each channel through its own line with the same settings, never mixed; the same
// state in both layouts; the silence flags of the instance; a layout asked for while active.
#include "tests/module/ModuleHost.h"

#include "testing/Noise.h"
#include "tools/vst3host/StereoBlock.h"

#include <algorithm>
#include <array>

namespace moduletest {
namespace {

constexpr SpeakerArrangement kMonoArr = 0x80000, kStereoArr = 0x3;

using Channels = std::array<std::vector<double>, 2>;

// Both channels through the processor in blocks of `blockSize` frames at the given precision,
// in place when asked; `firstChanges` comes with the first block.
Channels RenderStereo(IAudioProcessor& processor, const Channels& input, int32 sampleSize,
                      int32 blockSize, bool inPlace = false,
                      IParameterChanges* firstChanges = nullptr) {
  const size_t length = input[0].size();
  Channels output{std::vector<double>(length), std::vector<double>(length)};
  for (size_t start = 0; start < length; start += static_cast<size_t>(blockSize)) {
    const int32 frames =
        static_cast<int32>(std::min<size_t>(static_cast<size_t>(blockSize), length - start));
    IParameterChanges* changes = start == 0 ? firstChanges : nullptr;
    const auto run = [&](auto zero) {
      using Sample = decltype(zero);
      std::array<std::vector<Sample>, 2> in, out;
      for (size_t c = 0; c < 2; ++c) {
        in[c].assign(input[c].begin() + start, input[c].begin() + start + frames);
        out[c].assign(static_cast<size_t>(frames), Sample(-99));
      }
      Sample* ins[] = {in[0].data(), in[1].data()};
      Sample* outs[] = {out[0].data(), out[1].data()};
      host::StereoBlock block(ins, inPlace ? ins : outs, frames, changes);
      EXPECT_EQ(processor.process(block.data()), kResultOk);
      for (size_t c = 0; c < 2; ++c)
        std::copy_n((inPlace ? in : out)[c].begin(), frames, output[c].begin() + start);
    };
    if (sampleSize == kSample64)
      run(0.0);
    else
      run(0.0f);
  }
  return output;
}

tresult Arrange(IAudioProcessor& processor, SpeakerArrangement in, SpeakerArrangement out) {
  return processor.setBusArrangements(&in, 1, &out, 1);
}

int32 BusChannels(IComponent& component, BusDirection direction) {
  BusInfo info{};
  EXPECT_EQ(component.getBusInfo(kAudio, direction, 0, info), kResultOk);
  return info.channelCount;
}

std::vector<double> Pulses(size_t length, std::initializer_list<std::pair<size_t, double>> at) {
  std::vector<double> signal(length, 0.0);
  for (const auto& [where, height] : at)
    signal[where] = height;
  return signal;
}

class StereoTest : public ModuleTest {
protected:
  // Initialised, buses activated, asked for stereo while inactive, set up and active.
  Plugin CreateStereo(int32 sampleSize, double sampleRate = 44100.0, int32 maxBlock = 512) {
    Plugin p = Create();
    EXPECT_EQ(p.component->initialize(host->asUnknown()), kResultOk);
    EXPECT_EQ(p.component->activateBus(kAudio, kInput, 0, 1), kResultOk);
    EXPECT_EQ(p.component->activateBus(kAudio, kOutput, 0, 1), kResultOk);
    EXPECT_EQ(Arrange(*p.processor, kStereoArr, kStereoArr), kResultTrue);
    ProcessSetup setup{kRealtime, sampleSize, maxBlock, sampleRate};
    EXPECT_EQ(p.processor->setupProcessing(setup), kResultOk);
    EXPECT_EQ(p.component->setActive(1), kResultOk);
    return p;
  }
};

TEST_F(StereoTest, StereoIsOfferedBesideMonoWhichStaysTheDefault) {
  Plugin p = Create();
  ASSERT_EQ(p.component->initialize(host->asUnknown()), kResultOk);
  EXPECT_EQ(BusChannels(*p.component, kInput), 1);
  EXPECT_EQ(BusChannels(*p.component, kOutput), 1);

  // Only "1-1" and "2-2": a refused arrangement answers kResultFalse and keeps the buses.
  const SpeakerArrangement lrc = 0x7, surround = 0x3F, quad = 0x33;
  const std::pair<SpeakerArrangement, SpeakerArrangement> refused[] = {
      {kStereoArr, kMonoArr}, {kMonoArr, kStereoArr}, {lrc, lrc},     {surround, surround},
      {quad, quad},           {kStereoArr, 0},        {0, kStereoArr}};
  for (const auto& [in, out] : refused) {
    EXPECT_EQ(Arrange(*p.processor, in, out), kResultFalse) << std::hex << in << " " << out;
    EXPECT_EQ(BusChannels(*p.component, kInput), 1);
    EXPECT_EQ(BusChannels(*p.component, kOutput), 1);
  }

  ASSERT_EQ(Arrange(*p.processor, kStereoArr, kStereoArr), kResultTrue);
  for (BusDirection direction : {kInput, kOutput}) {
    EXPECT_EQ(p.component->getBusCount(kAudio, direction), 1);
    EXPECT_EQ(BusChannels(*p.component, direction), 2);
    SpeakerArrangement arrangement = 0;
    ASSERT_EQ(p.processor->getBusArrangement(direction, 0, arrangement), kResultOk);
    EXPECT_EQ(arrangement, kStereoArr);
  }
  // And back: mono in and out again.
  ASSERT_EQ(Arrange(*p.processor, kMonoArr, kMonoArr), kResultTrue);
  EXPECT_EQ(BusChannels(*p.component, kInput), 1);
  EXPECT_EQ(BusChannels(*p.component, kOutput), 1);
  // The tail is the settings', whatever the layout.
  ASSERT_EQ(Arrange(*p.processor, kStereoArr, kStereoArr), kResultTrue);
  EXPECT_EQ(p.processor->getTailSamples(), 44u);
  p.component->terminate();
}

// An impulse on the left and a different one on the right come out as two delay responses,
// each exactly what a mono instance makes of that channel alone, in place or not, at both
// precisions and over blocks that do not divide the signal.
TEST_F(StereoTest, EachChannelIsTheMonoPathFedThatChannel) {
  const Channels input{Pulses(3000, {{0, 1.0}, {1700, -0.25}}),
                       Pulses(3000, {{100, 0.5}, {2000, 0.75}})};
  for (int32 precision : {kSample32, kSample64}) {
    for (bool inPlace : {false, true}) {
      // The "IIR comb filter" (Feedback 10 %) and a Delay of about 2.1 ms.
      auto settings = Changes({{kPresetId, 0.4}, {kDelay, 0.0446}});
      Plugin stereo = CreateStereo(precision, 44100.0, 256);
      const Channels out =
          RenderStereo(*stereo.processor, input, precision, 100, inPlace, settings.get());
      for (size_t c = 0; c < 2; ++c) {
        auto same = Changes({{kPresetId, 0.4}, {kDelay, 0.0446}});
        Plugin mono = CreateReady(precision, 44100.0, 256);
        const std::vector<double> expected =
            Render(*mono.processor, input[c], precision, 100, same.get());
        EXPECT_EQ(out[c], expected)
            << "channel " << c << " precision " << precision << (inPlace ? " in place" : "");
      }
      // Never mixed: nothing of the left's impulse on the right, nor of the right's on the left.
      EXPECT_EQ(out[1][100], 0.5);
      EXPECT_EQ(out[0][100], 0.0);
      EXPECT_EQ(std::vector<double>(out[1].begin(), out[1].begin() + 100),
                std::vector<double>(100, 0.0));
    }
  }
}

// The same 36 bytes in both layouts: a session saved with a mono instance loads into a stereo
// one, and the other way round.
TEST_F(StereoTest, TheStateMovesBetweenLayouts) {
  auto settings = Changes({{kDelay, 0.3}, {kBlend, 0.25}, {kFeedforward, 0.1}, {kFeedback, 0.7}});
  Plugin mono = CreateReady(kSample64);
  ASSERT_EQ(Flush(*mono.processor, settings.get()), kResultOk);
  const std::vector<uint8> monoState = GetState(*mono.controller);
  ASSERT_EQ(monoState.size(), static_cast<size_t>(kStateSize));

  Plugin stereo = CreateStereo(kSample64);
  ASSERT_EQ(SetState(*stereo.controller, monoState), kResultOk);
  EXPECT_EQ(GetState(*stereo.controller), monoState);
  const Channels input{Noise(4000, 3), Pulses(4000, {{10, 1.0}})};
  const Channels out = RenderStereo(*stereo.processor, input, kSample64, 512);
  EXPECT_EQ(out[0], Render(*mono.processor, input[0], kSample64, 512));

  // Back from stereo to a fresh mono instance.
  auto other = Changes({{kDelay, 0.05}, {kFeedback, 0.2}});
  ASSERT_EQ(Flush(*stereo.processor, other.get()), kResultOk);
  const std::vector<uint8> stereoState = GetState(*stereo.controller);
  Plugin fresh = CreateReady(kSample64);
  ASSERT_EQ(SetState(*fresh.controller, stereoState), kResultOk);
  EXPECT_EQ(GetState(*fresh.controller), stereoState);
  EXPECT_NE(stereoState, monoState);
}

// Silent only when both channels are: a sound on the right keeps the block unflagged while the
// left line has long been empty.
TEST_F(StereoTest, TheSilenceFlagsAreTheInstances) {
  for (int32 precision : {kSample32, kSample64}) {
    Plugin p = CreateStereo(precision, 44100.0, 512);
    const int32 frames = 512;
    std::vector<double> quiet(frames, 0.0), right(frames, 0.0);
    right[3] = 0.5;
    std::vector<float> quiet32(frames, 0.0f), right32(frames, 0.0f);
    right32[3] = 0.5f;
    std::vector<double> out64[2] = {std::vector<double>(frames), std::vector<double>(frames)};
    std::vector<float> out32[2] = {std::vector<float>(frames), std::vector<float>(frames)};
    const auto block = [&](bool sound) {
      if (precision == kSample64) {
        double* ins[] = {quiet.data(), sound ? right.data() : quiet.data()};
        double* outs[] = {out64[0].data(), out64[1].data()};
        host::StereoBlock b(ins, outs, frames);
        EXPECT_EQ(p.processor->process(b.data()), kResultOk);
        return b.output().silenceFlags;
      }
      float* ins[] = {quiet32.data(), sound ? right32.data() : quiet32.data()};
      float* outs[] = {out32[0].data(), out32[1].data()};
      host::StereoBlock b(ins, outs, frames);
      EXPECT_EQ(p.processor->process(b.data()), kResultOk);
      return b.output().silenceFlags;
    };
    // The whole line of 192000 samples must hold silence before a block counts as silent.
    const int lineBlocks = 192000 / frames + 1;
    uint64 flags = 0;
    for (int b = 0; b <= lineBlocks && flags == 0; ++b)
      flags = block(false);
    EXPECT_EQ(flags, 3u) << "both channels silent";
    EXPECT_EQ(block(true), 0u);
    for (int b = 0; b < lineBlocks - 2; ++b)
      ASSERT_EQ(block(false), 0u) << "the right line still holds its impulse, block " << b;
    flags = 0;
    for (int b = 0; b < 4 && flags != 3u; ++b)
      flags = block(false);
    EXPECT_EQ(flags, 3u);
  }
}

// An arrangement asked for while active changes the buses, but the processing keeps its layout
// until the next activation: the channel it cannot render yet hears silence.
TEST_F(StereoTest, AnArrangementAskedForWhileActiveTakesEffectAtTheNextActivation) {
  Plugin p = CreateReady(kSample64);
  ASSERT_EQ(Arrange(*p.processor, kStereoArr, kStereoArr), kResultTrue);
  EXPECT_EQ(BusChannels(*p.component, kOutput), 2);
  const Channels input{Pulses(256, {{0, 1.0}}), Pulses(256, {{0, 1.0}})};
  Channels out = RenderStereo(*p.processor, input, kSample64, 128);
  EXPECT_EQ(out[0][0], 1.0);
  EXPECT_EQ(out[0][44], 0.5);
  EXPECT_EQ(out[1], std::vector<double>(256, 0.0));

  ASSERT_EQ(p.component->setActive(0), kResultOk);
  ASSERT_EQ(p.component->setActive(1), kResultOk);
  out = RenderStereo(*p.processor, input, kSample64, 128);
  EXPECT_EQ(out[0], out[1]);
  EXPECT_EQ(out[1][0], 1.0);
  EXPECT_EQ(out[1][44], 0.5);
}

}  // namespace
}  // namespace moduletest

// Velmora in its fresh state driven through its VST 3 interfaces by a random host: a set-up
// (mono or stereo, now and then after a refused arrangement, 32 or 64 bits, a rate from 8 kHz to
// 768 kHz, a block maximum), then up to 64 blocks of random
// length (now and then longer than the maximum, which the plug-in must take in pieces), input and
// output in separate or in the same memory, each with random parameter queues: IDs of the four
// parameters, bypass, preset and unknown ones, up to four points at any offset, values hostile or
// not.
// Now and then a new set-up. Invariants: no crash or sanitizer report, process answers kResultOk,
// and as long as every input sample so far was finite and within [-1, 1] and every finite value
// sent to a parameter lay in [0, 1], the output is finite and every parameter finite and in range.
// A finite value outside [0, 1] breaks the host contract in a way the plug-in does not mend: its
// parameters have no lower clamp, so such a value may leave a gain far below its range, even at
// minus infinity, where finite output is not promised.
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzPlugin.h"

#include "platform/vst3sdk/ProcessData.h"
#include "tools/vst3host/MonoBlock.h"
#include "tools/vst3host/ParameterChanges.h"
#include "tools/vst3host/StereoBlock.h"
#include "vst3/HostParameterIds.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace vst;

namespace {

constexpr double kRates[] = {8000.0,  22050.0,  44100.0,  48000.0,
                             96000.0, 192000.0, 384000.0, 768000.0};
constexpr int kMaxBlocks = 64;
constexpr int kMaxQueues = 6;
constexpr int kMaxPoints = 4;

// One host, as the bytes describe it.
class RandomHost {
public:
  RandomHost(FuzzInput& input, FuzzPlugin& plugin)
      : input_(input),
        plugin_(plugin),
        changes_(IPtr<host::ParameterChanges>::adopt(
            new host::ParameterChanges(kMaxQueues, kMaxPoints))) {
    NewSetup();
    ForgetEarlierInputs();
  }

  void Run() {
    for (int block = 0; block < kMaxBlocks && !input_.Empty(); ++block) {
      const uint8_t op = input_.Byte();
      if (op == 0xFF) {
        NewSetup();
        continue;
      }
      FillQueues(op & 7);
      Process(op);
      if (Promised())
        plugin_.CheckParameters();
    }
  }

private:
  void NewSetup() {
    const uint8_t choice = input_.Byte();
    doublePrecision_ = (choice & 1) != 0;
    const double rate = kRates[(choice >> 1) % (sizeof kRates / sizeof kRates[0])];
    channels_ = (choice & 0x10) != 0 ? 2 : 1;
    maxBlock_ = 1 + input_.Word() % 2048;
    plugin_.Setup(rate, maxBlock_, doublePrecision_, channels_, (choice & 0x20) != 0);
    // Blocks of up to twice the maximum, in separate or shared memory: arrays 0 and 1 are the
    // input's channels, 2 and 3 the output's.
    const size_t room = 2 * static_cast<size_t>(maxBlock_);
    single_.assign(4, std::vector<float>(room, 0.0f));
    full_.assign(4, std::vector<double>(room, 0.0));
  }

  bool Promised() const { return boundedInput_ && contractKept_; }

  // A set-up silences the delay line but keeps the last block, which a delay of 0 reads: from an
  // earlier input that may be anything. One silent frame at the fresh state's delay (1 ms, never
  // 0 samples) clears it first and leaves a silent frame in its place, so the input's blocks come
  // out as from a fresh plug-in.
  void ForgetEarlierInputs() {
    float single[4] = {};
    double full[4] = {};
    float* singles[] = {&single[0], &single[1], &single[2], &single[3]};
    double* fulls[] = {&full[0], &full[1], &full[2], &full[3]};
    const tresult result = BlockOver(singles, fulls, 1, false);  // no queues yet
    FuzzCheck(result == kResultOk && full[2] == 0.0 && single[2] == 0.0 && full[3] == 0.0 &&
                  single[3] == 0.0,
              "a silent frame after the fresh state comes out silent");
  }

  ParamID RandomId() {
    const uint8_t kind = input_.Byte() % 8;
    switch (kind) {
      case 4:
        return kBypassParamId;
      case 5:
        return kPresetParamId;
      case 6:
        return input_.Long();  // mostly unknown
      case 7:
        return 4;  // just past the last parameter
      default:
        return kind;  // "Delay", "Blend", "Feedforward", "Feedback"
    }
  }

  void FillQueues(int queues) {
    changes_->clear();
    for (int q = 0; q < queues; ++q) {
      const ParamID id = RandomId();
      const int points = input_.Byte() % (kMaxPoints + 1);
      for (int p = 0; p < points; ++p) {
        const double value = input_.ParameterValue();
        if (id < 4 && std::isfinite(value) && !(value >= 0.0 && value <= 1.0))
          contractKept_ = false;
        changes_->addChange(id, input_.Word(), value);
      }
    }
  }

  double Sample() {
    const uint8_t kind = input_.Byte();
    if (kind == 0xFE)
      return std::numeric_limits<double>::quiet_NaN();
    if (kind == 0xFD)
      return std::numeric_limits<double>::infinity();
    if (kind == 0xFC)
      return 1e300;
    return static_cast<int16_t>(input_.Word()) / 32768.0;
  }

  void Process(uint8_t op) {
    int32 frames = input_.Word() % (maxBlock_ + 1);
    if ((op & 0x80) != 0 && (op & 0x40) != 0)
      frames = maxBlock_ + input_.Word() % maxBlock_;  // too long
    const bool inPlace = (op & 0x20) != 0;
    const int out = inPlace ? 0 : 2;
    // A few samples from the bytes, repeated over the block: the bytes are not spent on audio.
    double pattern[4];
    for (double& x : pattern) {
      x = Sample();
      boundedInput_ = boundedInput_ && std::isfinite(x) && std::abs(x) <= 1.0;
    }
    // The right channel plays the pattern a sample later.
    for (int32 i = 0; i < frames; ++i) {
      for (int c = 0; c < 2; ++c) {
        full_[c][i] = pattern[(i + c) % 4];
        single_[c][i] = static_cast<float>(pattern[(i + c) % 4]);
      }
    }

    float* single[] = {single_[0].data(), single_[1].data(), single_[2].data(), single_[3].data()};
    double* full[] = {full_[0].data(), full_[1].data(), full_[2].data(), full_[3].data()};
    const tresult result = BlockOver(single, full, frames, inPlace);
    FuzzCheck(result == kResultOk, "process answers kResultOk");
    if (!Promised())
      return;
    for (int c = 0; c < channels_; ++c) {
      for (int32 i = 0; i < frames; ++i) {
        const double y = doublePrecision_ ? full_[out + c][i] : single_[out + c][i];
        FuzzCheck(std::isfinite(y),
                  "finite, bounded input within the host contract gives finite output");
      }
    }
  }

  // One block, mono or stereo as set up: input channels from arrays 0 and 1, output channels into
  // arrays 2 and 3, or into the input's own in place.
  tresult BlockOver(float* const* single, double* const* full, int32 frames, bool inPlace) {
    float* singleIn[] = {single[0], single[1]};
    float* singleOut[] = {single[inPlace ? 0 : 2], single[inPlace ? 1 : 3]};
    double* fullIn[] = {full[0], full[1]};
    double* fullOut[] = {full[inPlace ? 0 : 2], full[inPlace ? 1 : 3]};
    if (channels_ == 2)
      return doublePrecision_ ? Run(host::StereoBlock(fullIn, fullOut, frames, changes_.get()))
                              : Run(host::StereoBlock(singleIn, singleOut, frames, changes_.get()));
    return doublePrecision_
               ? Run(host::MonoBlock(fullIn[0], fullOut[0], frames, changes_.get()))
               : Run(host::MonoBlock(singleIn[0], singleOut[0], frames, changes_.get()));
  }

  tresult Run(host::MonoBlock&& block) { return plugin_.Processor().process(block.data()); }
  tresult Run(host::StereoBlock&& block) { return plugin_.Processor().process(block.data()); }

  FuzzInput& input_;
  FuzzPlugin& plugin_;
  IPtr<host::ParameterChanges> changes_;
  bool doublePrecision_ = false;
  int channels_ = 1;
  int32 maxBlock_ = 1;
  // No input sample so far was outside [-1, 1]. A set-up does not make up for one: at delay 0 the
  // delay filter reads its working buffer of the block before, which no set-up clears.
  bool boundedInput_ = true;
  bool contractKept_ = true;  // no finite parameter value outside [0, 1] was sent
  std::vector<std::vector<float>> single_;
  std::vector<std::vector<double>> full_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One plug-in serves the whole run: each input starts from its fresh state (parameters and
  // bypass), its own set-up and a silent frame that clears what the set-up keeps.
  static FuzzPlugin plugin;
  plugin.RestoreFreshState();
  FuzzInput input(data, size);
  RandomHost host(input, plugin);
  host.Run();
  return 0;
}

// Audio channels of IEffectBase: configurations, connection, attachment, pass-through,
// bypass and the single-precision path. Nothing in the per-block operations allocates.
#include "framework/IEffectBase.h"

#include "framework/IProcessingLock.h"
#include "framework/ScopedFlushToZero.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Reads an optionally signed decimal number as "%d" would (leading white space skipped),
// saturating instead of overflowing. False when no digit follows.
bool ReadInt(const char*& p, int& out) {
  // Scanning moves a copy of p, so on failure both p and out keep what the caller had.
  const char* q = p;
  while (*q == ' ' || (*q >= '\t' && *q <= '\r'))
    ++q;
  bool negative = false;
  if (*q == '+' || *q == '-')
    negative = *q++ == '-';
  if (*q < '0' || *q > '9')
    return false;
  long long v = 0;
  // Once past INT_MAX, v stays at INT_MAX + 1, so the remaining digits are consumed without
  // overflow. That extra one is needed for "-2147483648", which negates exactly to INT_MIN;
  // without the sign the same digits end at INT_MAX.
  for (; *q >= '0' && *q <= '9'; ++q)
    v = std::min<long long>(v * 10 + (*q - '0'), 1LL + INT_MAX);
  if (negative)
    v = -v;
  out = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v)));
  p = q;
  return true;
}

// The channels first .. first + count - 1 cut to [0, available).
void ClampRange(int first, int count, int available, int& begin, int& end) {
  // The sum is formed in long long because first + count may exceed int. With 8 channels, first -1
  // and count 3 give 0 and 2, so a negative start shortens the range instead of shifting it. First
  // 10 gives begin 10 and end 10: begin may lie past the last channel, but the range is then
  // empty.
  const long long b = std::max<long long>(0, first);
  const long long e =
      std::min<long long>(available, static_cast<long long>(first) + std::max(0, count));
  begin = static_cast<int>(b);
  end = static_cast<int>(std::max(b, e));
}

// Hands the k-th connected channel of the range arrays[k] + startFrame (a null array
// stays null); unconnected channels take no array and keep their slot.
template <class Channel, class Sample, class Attach>
void AttachConnected(std::vector<std::unique_ptr<Channel>>& channels, int first, int count,
                     Sample** arrays, int startFrame, Attach attach) {
  if (!arrays)
    return;
  int begin, end;
  ClampRange(first, count, static_cast<int>(channels.size()), begin, end);
  // k advances for connected channels only, and starts at 0 whatever first is. If channel 1 of 0
  // .. 2 is unconnected, arrays[0] goes to channel 0 and arrays[1] to channel 2, so connections
  // must be set before attaching.
  size_t k = 0;
  for (int i = begin; i < end; ++i) {
    Channel& channel = *channels[static_cast<size_t>(i)];
    if (!channel.IsConnected())
      continue;
    Sample* array = arrays[k++];
    attach(channel, array ? array + startFrame : nullptr);
  }
}

}  // namespace

// Reads configurations separated by spaces, each "inputs-outputs", and creates enough channels for
// the largest of them. "1-1 2-2" gives two configurations, two inputs and two outputs. A null text
// gives no configurations and no channels.
void IEffectBase::ParseChannelText(const char* text) {
  int numIn = 0;
  int numOut = 0;
  const char* p = text;
  while (p) {
    IChannelConfig config;
    const char* q = p;
    if (ReadInt(q, config.numInputs) && *q == '-') {
      ++q;
      ReadInt(q, config.numOutputs);
    }
    channelConfigs.push_back(config);
    numIn = std::max(numIn, config.numInputs);
    numOut = std::max(numOut, config.numOutputs);
    p = std::strchr(p, ' ');
    if (p)
      ++p;
  }
  // Only the first configuration sets the initial layout: "2-2 1-1" starts at 2, while "1-2"
  // starts at 0, which SilenceOutputsBeyondLayout takes as no layout.
  const IChannelConfig* first = channelConfigs.empty() ? nullptr : &channelConfigs.front();
  layoutChannels.store(
      first && first->numInputs == first->numOutputs ? std::max(0, first->numInputs) : 0,
      std::memory_order_relaxed);
  // Both vectors get their final size before the channels are made, because each channel is handed
  // the address of its own slot. Growing them afterwards could move the slots.
  inputs.assign(static_cast<size_t>(numIn), nullptr);
  outputs.assign(static_cast<size_t>(numOut), nullptr);
  for (int i = 0; i < numIn; ++i)
    inputChannels.push_back(std::make_unique<IInputChannel>(&inputs[i]));
  for (int i = 0; i < numOut; ++i)
    outputChannels.push_back(std::make_unique<IOutputChannel>(&outputs[i]));
}

const IChannelConfig* IEffectBase::GetChannelConfig(int index) const {
  if (index < 0 || index >= ChannelConfigCount())
    return nullptr;
  return &channelConfigs[static_cast<size_t>(index)];
}

bool IEffectBase::LegalIO(int numIn, int numOut) const {
  for (const IChannelConfig& config : channelConfigs) {
    // A negative number matches anything, so (-1, 2) asks whether some configuration has 2
    // outputs. When both are given, they must match within the same configuration.
    if ((numIn < 0 || numIn == config.numInputs) && (numOut < 0 || numOut == config.numOutputs))
      return true;
  }
  return false;
}

bool IEffectBase::SetChannelLayout(int channels) {
  // What the effect makes for the layout, and the layout itself, are processing state.
  IProcessingLock guard(*this);
  if (channels == GetLayoutChannels())
    return true;
  // The sign is tested first because LegalIO would accept a negative count as a wildcard.
  // PrepareChannelLayout runs last, for legal layouts only, and a refusal leaves the current
  // layout in force.
  if (channels < 0 || !LegalIO(channels, channels) || !PrepareChannelLayout(channels))
    return false;
  layoutChannels.store(channels, std::memory_order_relaxed);
  return true;
}

IInputChannel* IEffectBase::GetInputChannel(int index) {
  if (index < 0 || index >= NumInputChannels())
    return nullptr;
  return inputChannels[static_cast<size_t>(index)].get();
}

IOutputChannel* IEffectBase::GetOutputChannel(int index) {
  if (index < 0 || index >= NumOutputChannels())
    return nullptr;
  return outputChannels[static_cast<size_t>(index)].get();
}

void IEffectBase::ConnectInputChannels(int first, int count, bool connected) {
  int begin, end;
  ClampRange(first, count, NumInputChannels(), begin, end);
  for (int i = begin; i < end; ++i)
    inputChannels[static_cast<size_t>(i)]->SetConnected(connected);
}

void IEffectBase::ConnectOutputChannels(int first, int count, bool connected) {
  int begin, end;
  ClampRange(first, count, NumOutputChannels(), begin, end);
  for (int i = begin; i < end; ++i)
    outputChannels[static_cast<size_t>(i)]->SetConnected(connected);
}

void IEffectBase::AttachInputs(int first, int count, double** arrays, int startFrame) {
  AttachConnected(inputChannels, first, count, arrays, startFrame,
                  [](IInputChannel& channel, double* array) { channel.Attach(array); });
}

void IEffectBase::AttachInputs(int first, int count, float** arrays, int frames, int startFrame) {
  // The scratch buffers hold at most scratchFrames samples, so the count is cut here before it
  // reaches any channel.
  const int n = ClampFrames(frames);
  AttachConnected(inputChannels, first, count, arrays, startFrame,
                  [n](IInputChannel& channel, float* array) { channel.AttachSingle(array, n); });
}

void IEffectBase::AttachOutputs(int first, int count, double** arrays, int startFrame) {
  AttachConnected(outputChannels, first, count, arrays, startFrame,
                  [](IOutputChannel& channel, double* array) { channel.Attach(array); });
}

// No frame count is needed here: the float arrays are filled later, when ConvertOutputsToSingle
// runs after the block.
void IEffectBase::AttachOutputs(int first, int count, float** arrays, int startFrame) {
  AttachConnected(outputChannels, first, count, arrays, startFrame,
                  [](IOutputChannel& channel, float* array) { channel.AttachSingle(array); });
}

void IEffectBase::PassThrough(double** in, double** out, int frames) {
  if (!out || frames <= 0)
    return;
  const size_t bytes = sizeof(double) * static_cast<size_t>(frames);
  for (int i = 0; i < NumOutputChannels(); ++i) {
    if (!out[i])
      continue;
    if (in && i < NumInputChannels() && in[i]) {
      // In-place processing, where both pointers are equal, needs no copy, and memmove allows the
      // two arrays of a channel to overlap partly. Outputs without a matching input are cleared:
      // with 1 input and 2 outputs, the second output is silent.
      if (in[i] != out[i])
        std::memmove(out[i], in[i], bytes);
    } else {
      std::fill(out[i], out[i] + frames, 0.0);
    }
  }
}

void IEffectBase::BypassBlock(double** in, double** out, int frames) {
  // The delay line is set to latencySamples, so it is used only when there is latency to make up
  // for. Otherwise the input goes straight to the output.
  if (latencySamples != 0 && bypassDelayLine) {
    bypassDelayLine->Process(in, out, frames);
  } else {
    PassThrough(in, out, frames);
  }
}

int IEffectBase::ClampFrames(int frames) const {
  // With scratchFrames at 512, 600 becomes 512 and -5 becomes 0. After a failed SetMaxBlockSize
  // every count becomes 0.
  return std::max(0, std::min(frames, scratchFrames));
}

void IEffectBase::ConvertOutputsToSingle(int frames) {
  for (const auto& channel : outputChannels) {
    if (channel->IsConnected())
      channel->ConvertToSingle(frames);
  }
}

void IEffectBase::ProcessSingleBlock(int frames) {
  frames = ClampFrames(frames);
  // An effect that flushes subnormals in its block gets the same from the narrowing after it.
  ScopedFlushToZero flush;
  ProcessBlock(inputs.data(), outputs.data(), frames);
  // This must precede the narrowing, or the float arrays of the channels beyond the layout would
  // receive whatever ProcessBlock left there.
  SilenceOutputsBeyondLayout(frames);
  ConvertOutputsToSingle(frames);
}

void IEffectBase::SilenceOutputsBeyondLayout(int frames) {
  const int layout = GetLayoutChannels();
  if (layout <= 0)
    return;  // no "n-n" layout: the effect renders what it has
  frames = ClampFrames(frames);
  // With layout 2 and 8 outputs, channels 2 .. 7 are cleared, skipping those that are unconnected
  // or have no array.
  for (int c = layout; c < NumOutputChannels(); ++c) {
    double* out = outputs[static_cast<size_t>(c)];
    if (outputChannels[static_cast<size_t>(c)]->IsConnected() && out)
      std::fill(out, out + frames, 0.0);
  }
}

void IEffectBase::BypassSingleBlock(int frames) {
  frames = ClampFrames(frames);
  // Bypass works on the same double arrays as processing, so the float outputs are again written
  // only by the conversion that follows.
  BypassBlock(inputs.data(), outputs.data(), frames);
  ConvertOutputsToSingle(frames);
}

bool IEffectBase::SetMaxBlockSize(int frames) {
  frames = std::max(0, frames);
  // A failed call leaves maxBlockSize at 0, so asking again for the same nonzero size does not
  // stop here but retries the allocation.
  if (frames == maxBlockSize)
    return true;
  // Only the scratch size is capped; maxBlockSize keeps the size asked for. Single-precision
  // blocks are therefore limited by scratchFrames, not by maxBlockSize.
  const int scratch = std::min(frames, kMaxScratchFrames);
  bool ok = true;
  // Resize stands left of &&, so it still runs for the remaining channels after one has failed.
  for (auto& channel : inputChannels)
    ok = channel->Resize(scratch) && ok;
  for (auto& channel : outputChannels)
    ok = channel->Resize(scratch) && ok;
  if (!ok) {  // no memory: nothing can be processed rather than overrun a short buffer
    for (auto& channel : inputChannels)
      channel->Resize(0);
    for (auto& channel : outputChannels)
      channel->Resize(0);
    maxBlockSize = scratchFrames = 0;
    return false;
  }
  maxBlockSize = frames;
  scratchFrames = scratch;
  return true;
}

void IEffectBase::SetLatencySamples(int samples) {
  // The latency and the length of the delay line change under one lock, since BypassBlock relies
  // on both.
  IProcessingLock guard(*this);
  latencySamples = std::max(0, samples);
  if (bypassDelayLine)
    bypassDelayLine->SetLength(latencySamples);
}

void IEffectBase::CreateBypassDelayLine() {
  // Calling this again keeps the existing line. Without inputs there is nothing to delay, and
  // BypassBlock falls back to PassThrough, which clears the outputs.
  if (bypassDelayLine || NumInputChannels() == 0)
    return;
  bypassDelayLine = std::make_unique<IBypassDelayLine>(NumInputChannels(), NumOutputChannels());
  // The latency may have been set before the line existed, so it is applied here; the two calls
  // can come in either order.
  bypassDelayLine->SetLength(latencySamples);
}

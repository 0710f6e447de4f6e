// IEffectVST3: the audio process call. Nothing here allocates.
#include "vst3/IEffectVST3.h"

#include "platform/vst3sdk/IParameterChanges.h"
#include "vst3/GuardedCall.h"
#include "vst3/HostParameterIds.h"
#include "vst3/HostValues.h"

#include <algorithm>

using namespace vst;

namespace {

// The arrays of a bus for the chosen precision; null when the bus carries no channels.
template <class Sample>
Sample** ChannelArrays(const AudioBusBuffers& bus);
template <>
float** ChannelArrays<float>(const AudioBusBuffers& bus) {
  return bus.numChannels > 0 ? bus.channelBuffers32 : nullptr;
}
template <>
double** ChannelArrays<double>(const AudioBusBuffers& bus) {
  return bus.numChannels > 0 ? bus.channelBuffers64 : nullptr;
}

bool CarriesChannels(const AudioBusBuffers* buses, int32 count, bool doublePrecision) {
  if (!buses)
    return false;
  for (int32 b = 0; b < count; ++b) {
    const bool any = doublePrecision ? ChannelArrays<double>(buses[b]) != nullptr
                                     : ChannelArrays<float>(buses[b]) != nullptr;
    if (any)
      return true;
  }
  return false;
}

}  // namespace

namespace {

// The audio thread's hold on the processing state for one block, released on every exit.
class AudioBlock {
public:
  explicit AudioBlock(IEffectBase& effect) : effect(effect), owned(effect.BeginAudioBlock()) {}
  ~AudioBlock() {
    if (owned)
      effect.EndAudioBlock();
  }
  AudioBlock(const AudioBlock&) = delete;
  AudioBlock& operator=(const AudioBlock&) = delete;
  bool Owned() const { return owned; }

private:
  IEffectBase& effect;
  const bool owned;
};

// The plug-in lock as the audio thread holds it: tried once, released on every exit.
class TriedLock {
public:
  explicit TriedLock(const IEffectBase& effect) : effect(effect), owned(effect.TryLock()) {}
  ~TriedLock() {
    if (owned)
      effect.Unlock();
  }
  TriedLock(const TriedLock&) = delete;
  TriedLock& operator=(const TriedLock&) = delete;
  bool Owned() const { return owned; }

private:
  const IEffectBase& effect;
  const bool owned;
};

}  // namespace

tresult PLUGIN_API IEffectVST3::process(ProcessData& data) noexcept {
  return GuardedCall("process", [&] {
    // Nothing here waits for another thread: the processing state is tried, and so is the
    // plug-in lock for publishing the host's changes.
    AudioBlock block(*this);
    if (!block.Owned()) {
      SilenceOutputs(data);  // another thread reconfigures the plug-in while the host processes
      return kResultOk;
    }
    if (data.inputParameterChanges)
      CollectHostChanges(*data.inputParameterChanges);
    if (!hostChanges.Empty())
      PublishHostChanges(data.outputParameterChanges);
    ApplyPendingParameters();

    // The precision set up decides. A block in another precision is not read, since its arrays
    // would be taken for samples of the wrong width; the host gets silence instead.
    const int32 precision = processSetup.symbolicSampleSize;
    if (precision != kSample32 && precision != kSample64)
      return kResultOk;
    if (data.symbolicSampleSize != precision) {
      SilenceOutputs(data);
      return kResultOk;
    }
    const bool doublePrecision = precision == kSample64;
    const int32 frames = data.numSamples;
    const int32 piece = GetScratchFrames();
    if (frames <= 0 || piece <= 0)
      return kResultOk;
    const bool bypassed = IsBypassed();
    if (!bypassed && RenderDirect(data, piece, doublePrecision))
      return kResultOk;
    // Bus records past our own buses are never read: they could only be inactive.
    if (!CarriesChannels(data.inputs, std::min(data.numInputs, 1), doublePrecision) &&
        !CarriesChannels(data.outputs, std::min(data.numOutputs, audioOutputs.size()),
                         doublePrecision))
      return kResultOk;
    // Unconnected channels and single-precision channels are scratch buffers of `piece`
    // frames: a longer block goes through in pieces, with the parameters applied once.
    for (int64 start = 0; start < frames; start += piece) {
      const int32 n = static_cast<int32>(std::min<int64>(piece, frames - start));
      AttachPiece(data, static_cast<int32>(start), n, doublePrecision);
      RenderPiece(n, doublePrecision);
    }
    ReportSilence(data, bypassed);
    return kResultOk;
  });
}

namespace {

// The mono arrays of a bus that carries exactly one channel with its array; null otherwise.
template <class Sample>
Sample* MonoArray(const AudioBusBuffers* buses, int32 count) {
  if (!buses || count < 1 || buses[0].numChannels != 1)
    return nullptr;
  Sample** arrays = ChannelArrays<Sample>(buses[0]);
  return arrays ? arrays[0] : nullptr;
}

// The two arrays of a bus that carries exactly two channels with their arrays; false otherwise.
template <class Sample>
bool StereoArrays(const AudioBusBuffers* buses, int32 count, Sample* (&arrays)[2]) {
  if (!buses || count < 1 || buses[0].numChannels != 2)
    return false;
  Sample** channels = ChannelArrays<Sample>(buses[0]);
  if (!channels || !channels[0] || !channels[1])
    return false;
  arrays[0] = channels[0];
  arrays[1] = channels[1];
  return true;
}

}  // namespace

bool IEffectVST3::RenderDirect(const ProcessData& data, int32 piece, bool doublePrecision) {
  // The common layouts: one or two channels each way, as many on bus 0 each way with their
  // arrays, our output bus active. The effect renders straight between the host's arrays, in
  // the same pieces as the channels would take them.
  const int channels = directChannels.load(std::memory_order_relaxed);
  if (channels == 0)
    return false;
  DirectBlock block = DirectBlock::kNone;
  if (channels == 2) {
    if (doublePrecision) {
      double *x[2], *y[2];
      if (StereoArrays(data.inputs, data.numInputs, x) &&
          StereoArrays(data.outputs, data.numOutputs, y))
        block = RenderStereoPieces(x, y, data.numSamples, piece);
    } else {
      float *x[2], *y[2];
      if (StereoArrays(data.inputs, data.numInputs, x) &&
          StereoArrays(data.outputs, data.numOutputs, y))
        block = RenderStereoPieces(x, y, data.numSamples, piece);
    }
    if (block == DirectBlock::kNone)
      return false;
    data.outputs[0].silenceFlags = block == DirectBlock::kSilent ? 3 : 0;
    return true;
  }
  if (doublePrecision) {
    double* x = MonoArray<double>(data.inputs, data.numInputs);
    double* y = MonoArray<double>(data.outputs, data.numOutputs);
    if (x && y)
      block = RenderMonoPieces(x, y, data.numSamples, piece);
  } else {
    float* x = MonoArray<float>(data.inputs, data.numInputs);
    float* y = MonoArray<float>(data.outputs, data.numOutputs);
    if (x && y)
      block = RenderMonoPieces(x, y, data.numSamples, piece);
  }
  if (block == DirectBlock::kNone)
    return false;
  data.outputs[0].silenceFlags = block == DirectBlock::kSilent ? 1 : 0;
  return true;
}

template <class Sample>
IEffectBase::DirectBlock IEffectVST3::RenderMonoPieces(Sample* x, Sample* y, int32 frames,
                                                       int32 piece) {
  DirectBlock block = ProcessMono(x, y, std::min(piece, frames));
  if (block == DirectBlock::kNone)
    return block;  // nothing rendered: the channels take the block
  for (int32 start = piece; start < frames; start += std::min(piece, frames - start))
    block = ProcessMono(x + start, y + start, std::min(piece, frames - start));
  return block;
}

template <class Sample>
IEffectBase::DirectBlock IEffectVST3::RenderStereoPieces(Sample* const* x, Sample* const* y,
                                                         int32 frames, int32 piece) {
  DirectBlock block = DirectBlock::kNone;
  for (int32 start = 0; start < frames; start += std::min(piece, frames - start)) {
    const Sample* in[] = {x[0] + start, x[1] + start};
    Sample* out[] = {y[0] + start, y[1] + start};
    block = ProcessChannels(in, out, 2, std::min(piece, frames - start));
    if (block == DirectBlock::kNone)
      return block;  // nothing rendered: the channels take the block
  }
  return block;
}

void IEffectVST3::UpdateDirectLayout() {
  const int channels = GetLayoutChannels();
  const auto width = [](const BusList& list) {
    const Bus* bus = list.at(0);
    return bus ? bus->getChannelCount() : -1;
  };
  const bool direct = (channels == 1 || channels == 2) && NumInputChannels() >= channels &&
                      NumOutputChannels() >= channels && width(audioInputs) == channels &&
                      width(audioOutputs) == channels && IsOutputBusActive(0);
  directChannels.store(direct ? channels : 0, std::memory_order_relaxed);
}

bool IEffectVST3::IsOutputBusActive(int32 index) const {
  // The list holds audio buses only (the binding appends no other kind).
  const Bus* ours = audioOutputs.at(index);
  return ours && ours->isActive();
}

void IEffectVST3::SilenceOutputs(ProcessData& data) {
  const bool doubles = data.symbolicSampleSize == kSample64;
  if ((!doubles && data.symbolicSampleSize != kSample32) || data.numSamples <= 0 || !data.outputs)
    return;
  const auto frames = static_cast<size_t>(data.numSamples);
  const int32 buses = std::min(data.numOutputs, audioOutputs.size());
  for (int32 b = 0; b < buses; ++b) {
    AudioBusBuffers& bus = data.outputs[b];
    if (!IsOutputBusActive(b))
      continue;
    for (int32 c = 0; c < bus.numChannels; ++c) {
      if (doubles && bus.channelBuffers64 && bus.channelBuffers64[c])
        std::fill_n(bus.channelBuffers64[c], frames, 0.0);
      else if (!doubles && bus.channelBuffers32 && bus.channelBuffers32[c])
        std::fill_n(bus.channelBuffers32[c], frames, 0.0f);
    }
    bus.silenceFlags =
        bus.numChannels >= 64 ? ~uint64{0} : (uint64{1} << std::max(0, bus.numChannels)) - 1;
  }
}

void IEffectVST3::ReportSilence(ProcessData& data, bool bypassed) {
  if (!data.outputs)
    return;
  const int32 buses = std::min(data.numOutputs, audioOutputs.size());
  for (int32 b = 0; b < buses; ++b) {
    if (IsOutputBusActive(b))
      data.outputs[b].silenceFlags = 0;  // not known to be silent
  }
  // The layout's channels on bus 0, every one of them silent or none.
  const int channels = GetLayoutChannels();
  if (buses < 1 || channels < 1 || channels > 2 || data.outputs[0].numChannels != channels ||
      NumOutputChannels() < channels)
    return;
  const uint64 all = (uint64{1} << channels) - 1;
  // A silent output is exactly zero: a bypass that copies the input is as silent as the input,
  // the effect says whether it rendered zeros from silence.
  const bool copied = bypassed && (GetLatencySamples() == 0 || !GetBypassDelayLine());
  const bool inputSilent = data.numInputs >= 1 && data.inputs &&
                           data.inputs[0].numChannels == channels &&
                           (data.inputs[0].silenceFlags & all) == all;
  if (IsOutputBusActive(0) && (bypassed ? copied && inputSilent : IsOutputSilent()))
    data.outputs[0].silenceFlags = all;
}

void IEffectVST3::CollectHostChanges(IParameterChanges& changes) {
  const int32 count = changes.getParameterCount();
  for (int32 i = 0; i < count; ++i) {
    IParamValueQueue* queue = changes.getParameterData(i);
    if (!queue)
      continue;
    const int32 points = queue->getPointCount();
    int32 offset = 0;
    ParamValue value = 0.0;
    if (points <= 0 || queue->getPoint(points - 1, offset, value) != kResultOk ||
        !TakeHostValue(value))
      continue;
    const ParamID id = queue->getParameterId();
    if (id == kBypassParamId) {
      hostChanges.SetBypass(value > 0.5);
    } else if (id == kPresetParamId) {
      if (PresetCount() > 0)
        hostChanges.SetPreset(PresetForValue(value, PresetCount()));
    } else if (id < static_cast<ParamID>(ParameterCount())) {
      hostChanges.SetParameter(static_cast<int>(id), value);
    }
  }
}

void IEffectVST3::PublishHostChanges(IParameterChanges* output) {
  bool presetLoaded = false;
  {
    TriedLock guard(*this);
    if (!guard.Owned()) {
      // Another thread holds the model: the changes wait for the next block, which tries again,
      // and this one goes on with the settings it has.
      deferredPublishes.fetch_add(1, std::memory_order_relaxed);
      return;
    }
    // Published once, also when applying them throws: a change the effect refuses is not tried
    // again every block.
    struct ClearOnExit {
      HostChangeList& list;
      ~ClearOnExit() { list.Clear(); }
    } clear{hostChanges};
    if (hostChanges.Preset() >= 0)
      presetLoaded = LoadPreset(hostChanges.Preset());
    for (int i = 0; i < hostChanges.ParameterCount(); ++i) {
      if (!hostChanges.HasParameter(i))
        continue;
      const double value = hostChanges.Parameter(i);
      ParameterAt(i).SetNormalizedValue(value);
      // An editor is brought up to date when it starts showing; until then it hears nothing.
      for (IEditorGraphics* editor : ShownEditors())
        editor->UpdateControlsFromParam(i, value, true);
      ParameterChanged(i);  // the processing state is this thread's
    }
    if (hostChanges.Bypass() >= 0)
      SetProcessorBypass(hostChanges.Bypass() != 0);
  }
  if (presetLoaded && output)
    ReportParameterValues(*output);
}

void IEffectVST3::ReportParameterValues(IParameterChanges& output) {
  for (int i = 0; i < ParameterCount(); ++i) {
    int32 queueIndex = 0;
    IParamValueQueue* queue = output.addParameterData(static_cast<ParamID>(i), queueIndex);
    int32 pointIndex = 0;
    if (queue)
      queue->addPoint(0, ParameterAt(i).GetNormalizedValue(), pointIndex);
  }
}

void IEffectVST3::AttachPiece(const ProcessData& data, int32 startFrame, int32 frames,
                              bool doublePrecision) {
  // Inputs: bus 0 only. Without it (or without arrays) the inputs read zeros for this block:
  // arrays of an earlier block may be gone.
  const int numIn = NumInputChannels();
  const AudioBusBuffers* in = data.numInputs > 0 ? data.inputs : nullptr;
  const int c = in ? std::max(0, in->numChannels) : 0;
  const bool inputArrays = in && (doublePrecision ? ChannelArrays<double>(*in) != nullptr
                                                  : ChannelArrays<float>(*in) != nullptr);
  if (!inputArrays) {
    ConnectInputChannels(0, numIn, false);
  } else {
    ConnectInputChannels(0, c, true);
    ConnectInputChannels(c, numIn - std::min(c, numIn), false);
    if (doublePrecision) {
      AttachInputs(0, numIn, in->channelBuffers64, startFrame);
    } else {
      AttachInputs(0, numIn, in->channelBuffers32, frames, startFrame);
    }
  }

  // Outputs: each bus of the block in order takes the next channels, if the host activated
  // the matching bus of ours. Channels no bus of this block reaches render into scratch.
  const int numOut = NumOutputChannels();
  ConnectOutputChannels(0, numOut, false);
  if (data.numOutputs <= 0 || !data.outputs)
    return;
  long long offset = 0;
  const int32 buses = std::min(data.numOutputs, audioOutputs.size());
  for (int32 b = 0; b < buses && offset < numOut; ++b) {
    const AudioBusBuffers& bus = data.outputs[b];
    const int first = static_cast<int>(offset);
    const int count = std::max(0, bus.numChannels);
    offset += count;
    if (!IsOutputBusActive(b))
      continue;
    if (doublePrecision) {
      if (double** arrays = ChannelArrays<double>(bus)) {
        ConnectOutputChannels(first, count, true);
        AttachOutputs(first, count, arrays, startFrame);
      }
    } else if (float** arrays = ChannelArrays<float>(bus)) {
      ConnectOutputChannels(first, count, true);
      AttachOutputs(first, count, arrays, startFrame);
    }
  }
}

void IEffectVST3::RenderPiece(int32 frames, bool doublePrecision) {
  if (doublePrecision) {
    if (IsBypassed()) {
      BypassBlock(GetInputs(), GetOutputs(), frames);
    } else {
      ProcessBlock(GetInputs(), GetOutputs(), frames);
      SilenceOutputsBeyondLayout(frames);
    }
  } else if (IsBypassed()) {
    BypassSingleBlock(frames);
  } else {
    ProcessSingleBlock(frames);
  }
}

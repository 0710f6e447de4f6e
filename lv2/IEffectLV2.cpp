#include "lv2/IEffectLV2.h"

#include "framework/IEffectLock.h"
#include "framework/IProcessingLock.h"
#include "framework/IStateChunk.h"
#include "lv2/Lv2StateKey.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const void* FindFeature(const LV2_Feature* const* features, const char* uri) {
  for (const LV2_Feature* const* f = features; f && *f; ++f) {
    if ((*f)->URI && std::strcmp((*f)->URI, uri) == 0)
      return (*f)->data;
  }
  return nullptr;
}

// A block length option: an atom:Int of four bytes, positive. 0 when absent or of another type.
int BlockLengthOption(const LV2_Options_Option* options, LV2_URID key, LV2_URID atomInt) {
  for (const LV2_Options_Option* o = options; o && o->key != 0; ++o) {
    if (o->key == key && o->type == atomInt && o->size == sizeof(int32_t) && o->value) {
      int32_t v = 0;
      std::memcpy(&v, o->value, sizeof v);
      return std::max<int32_t>(0, v);
    }
  }
  return 0;
}

}  // namespace

IEffectLV2::IEffectLV2(int parameterCount, const char* channelText, int presetCount,
                       const char* effectName, const char* productName, const char* vendorName,
                       int32_t versionCode, int32_t uniqueId, int32_t vendorId, int latency,
                       bool acceptsMidi, bool multiOutputLayout, int bindingKind)
    : IEffectBase(parameterCount, channelText, presetCount, effectName, productName, vendorName,
                  versionCode, uniqueId, vendorId, latency, acceptsMidi, multiOutputLayout,
                  bindingKind) {
  controls.assign(static_cast<size_t>(ParameterCount()), nullptr);
  taken.assign(static_cast<size_t>(ParameterCount()), 0.0f);
  SetPortChannels(1);
}

bool IEffectLV2::SetPortChannels(int channels) {
  // The effect renders that many channels from now on (a stereo effect makes its second line).
  if (channels < 1 || !SetChannelLayout(channels))
    return false;
  const auto n = static_cast<size_t>(channels);
  audioInputs.assign(n, nullptr);
  audioOutputs.assign(n, nullptr);
  inputArrays.assign(n, nullptr);
  outputArrays.assign(n, nullptr);
  // The channels a block attaches; the others stay unconnected (scratch, never heard).
  ConnectInputChannels(0, NumInputChannels(), false);
  ConnectOutputChannels(0, NumOutputChannels(), false);
  ConnectInputChannels(0, channels, true);
  ConnectOutputChannels(0, channels, true);
  return true;
}

bool IEffectLV2::Instantiate(double rate, const LV2_Feature* const* features) {
  const auto* map = static_cast<const LV2_URID_Map*>(FindFeature(features, LV2_URID__map));
  if (!map || !map->map || !std::isfinite(rate) || rate <= 0.0)
    return false;
  chunkKey = map->map(map->handle, kLv2StateChunkKey);
  chunkType = map->map(map->handle, LV2_ATOM__Chunk);
  const auto* options =
      static_cast<const LV2_Options_Option*>(FindFeature(features, LV2_OPTIONS__options));
  const LV2_URID atomInt = map->map(map->handle, LV2_ATOM__Int);
  int frames =
      BlockLengthOption(options, map->map(map->handle, LV2_BUF_SIZE__maxBlockLength), atomInt);
  if (frames == 0)
    frames = BlockLengthOption(options, map->map(map->handle, LV2_BUF_SIZE__nominalBlockLength),
                               atomInt);
  // Without either, the longest piece the base keeps: longer blocks go through in pieces.
  if (frames == 0)
    frames = kMaxScratchFrames;
  IEffectLock guard(*this);
  if (!SetMaxBlockSize(frames))
    return false;
  SetSampleRate(rate);
  LoadPreset(0);
  PrepareToProcess();
  return true;
}

void IEffectLV2::ConnectPort(uint32_t port, void* data) {
  const Lv2PortLayout layout = Ports();
  const int channels = layout.channels;
  if (port < layout.AudioOutput(0)) {
    audioInputs[port] = static_cast<const float*>(data);
  } else if (port < layout.Control(0)) {
    audioOutputs[port - static_cast<uint32_t>(channels)] = static_cast<float*>(data);
  } else if (port < layout.Enabled()) {
    controls[static_cast<size_t>(layout.ParameterOfPort(port))] = static_cast<const float*>(data);
  } else if (port == layout.Enabled()) {
    enabled = static_cast<const float*>(data);
  }
}

void IEffectLV2::Activate() {
  IProcessingLock guard(*this);
  PrepareToProcess();
  ApplyPendingParameters();
  SetAudioActive(true);  // from now on, changes wait for the next block
}

void IEffectLV2::Deactivate() {
  IProcessingLock guard(*this);
  SetAudioActive(false);
}

void IEffectLV2::ApplyPorts() {
  for (int i = 0; i < ParameterCount(); ++i) {
    const float* port = controls[static_cast<size_t>(i)];
    if (!port)
      continue;
    const float v = *port;
    float& last = taken[static_cast<size_t>(i)];
    if (!std::isfinite(v) || (takenAny && v == last))
      continue;
    last = v;
    ParameterAt(i).SetValue(v);
    SyncParameter(i);  // applied below, before the audio
  }
  if (enabled && std::isfinite(*enabled) && (!takenAny || *enabled != takenEnabled)) {
    takenEnabled = *enabled;
    SetBypassed(takenEnabled < 0.5f);
  }
  takenAny = true;
}

void IEffectLV2::Run(uint32_t frames) {
  for (size_t c = 0; c < audioInputs.size(); ++c) {
    if (!audioInputs[c] || !audioOutputs[c])
      return;
  }
  // The processing state is tried, never waited for: a host that runs a block while it
  // reconfigures the plug-in gets silence for it.
  if (!BeginAudioBlock()) {
    Silence(frames);
    return;
  }
  ApplyPorts();
  ApplyPendingParameters();
  const auto piece = static_cast<uint32_t>(GetScratchFrames());
  if (IsBypassed()) {
    CopyThrough(frames);
  } else if (piece == 0) {
    Silence(frames);  // no buffers: silence rather than what the host left there
  } else {
    for (uint32_t start = 0; start < frames; start += piece)
      RenderPiece(start, std::min(piece, frames - start));
  }
  EndAudioBlock();
}

void IEffectLV2::Silence(uint32_t frames) {
  for (float* out : audioOutputs)
    std::fill(out, out + frames, 0.0f);
}

void IEffectLV2::RenderPiece(uint32_t start, uint32_t frames) {
  const int n = static_cast<int>(frames);
  const int channels = static_cast<int>(audioInputs.size());
  for (size_t c = 0; c < audioInputs.size(); ++c) {
    inputArrays[c] = const_cast<float*>(audioInputs[c]) + start;  // only read
    outputArrays[c] = audioOutputs[c] + start;
  }
  // One channel as the VST 3 binding renders it; more through the effect's per-channel path.
  const DirectBlock block =
      channels == 1 ? ProcessMono(inputArrays[0], outputArrays[0], n)
                    : ProcessChannels(inputArrays.data(), outputArrays.data(), channels, n);
  if (block != DirectBlock::kNone)
    return;
  // Through the channels: the inputs are read into the scratch buffers first, so an output that
  // is its input's memory is written only after.
  AttachInputs(0, channels, inputArrays.data(), n);
  AttachOutputs(0, channels, outputArrays.data());
  ProcessSingleBlock(n);
}

void IEffectLV2::CopyThrough(uint32_t frames) {
  // As the VST 3 bypass of a plug-in without latency: each output its input, unchanged.
  for (size_t c = 0; c < audioInputs.size(); ++c) {
    if (audioInputs[c] != audioOutputs[c])
      std::memmove(audioOutputs[c], audioInputs[c], sizeof(float) * frames);
  }
}

LV2_State_Status IEffectLV2::SaveLv2State(LV2_State_Store_Function store, LV2_State_Handle handle) {
  if (!store || chunkKey == 0)
    return LV2_STATE_ERR_UNKNOWN;
  IStateChunk chunk;
  if (!chunk.Reserve(8 * ParameterCount() + 4) || !SaveState(chunk) || chunk.Size() == 0)
    return LV2_STATE_ERR_UNKNOWN;
  const uint32_t flag = IsBypassed() ? 1u : 0u;
  const int32_t size = chunk.Size();
  if (!chunk.Resize(size + 4))
    return LV2_STATE_ERR_UNKNOWN;
  for (int b = 0; b < 4; ++b)
    chunk.Data()[size + b] = static_cast<unsigned char>(flag >> (8 * b));
  return store(handle, chunkKey, chunk.Data(), static_cast<size_t>(chunk.Size()), chunkType,
               LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status IEffectLV2::RestoreLv2State(LV2_State_Retrieve_Function retrieve,
                                             LV2_State_Handle handle) {
  if (!retrieve || chunkKey == 0)
    return LV2_STATE_ERR_UNKNOWN;
  size_t size = 0;
  uint32_t type = 0;
  uint32_t flags = 0;
  const void* data = retrieve(handle, chunkKey, &size, &type, &flags);
  if (!data)
    return LV2_STATE_ERR_NO_PROPERTY;
  if (type != chunkType)
    return LV2_STATE_ERR_BAD_TYPE;
  // The current state tells the parameter block's size.
  IStateChunk incoming;
  if (!incoming.Reserve(8 * ParameterCount()) || !SaveState(incoming) || incoming.Size() == 0)
    return LV2_STATE_ERR_UNKNOWN;
  const auto blockSize = static_cast<size_t>(incoming.Size());
  if (size < blockSize)
    return LV2_STATE_ERR_UNKNOWN;  // values of neither state: nothing loaded
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::memcpy(incoming.Data(), bytes, blockSize);
  IEffectLock guard(*this);
  LoadState(incoming, 0);
  RefreshEditorControls();
  // The ports' present values count as taken: the chunk stands until the host moves one.
  for (int i = 0; i < ParameterCount(); ++i) {
    const float* port = controls[static_cast<size_t>(i)];
    taken[static_cast<size_t>(i)] = port ? *port : static_cast<float>(ParameterAt(i).GetValue());
  }
  const bool flagArrived = size >= blockSize + 4;
  if (flagArrived) {
    uint32_t flag = 0;
    for (int b = 0; b < 4; ++b)
      flag |= static_cast<uint32_t>(bytes[blockSize + static_cast<size_t>(b)]) << (8 * b);
    SetBypassed(flag != 0);
  }
  takenEnabled = enabled ? *enabled : (IsBypassed() ? 0.0f : 1.0f);
  takenAny = true;
  return flagArrived ? LV2_STATE_SUCCESS : LV2_STATE_ERR_UNKNOWN;
}

void IEffectLV2::PerformParameterEdit(int index, double /*normalized*/) {
  const IParameter* parameter = GetParameter(index);
  if (controlWriter && parameter)
    controlWriter->WriteControl(Ports().Control(index), static_cast<float>(parameter->GetValue()));
}

void IEffectLV2::BeginParameterEdit(int index) {
  if (controlWriter && GetParameter(index))
    controlWriter->TouchControl(Ports().Control(index), true);
}

void IEffectLV2::EndParameterEdit(int index) {
  if (controlWriter && GetParameter(index))
    controlWriter->TouchControl(Ports().Control(index), false);
}

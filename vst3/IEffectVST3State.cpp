// IEffectVST3: the state stream, S bytes of the state chunk (one little-endian double per
// parameter here) and a 32-bit little-endian bypass flag. Component and controller pair
// carry the same stream, so a host that loads through both loads the same state twice.
#include "vst3/IEffectVST3.h"

#include "framework/IEffectLock.h"
#include "framework/IStateChunk.h"
#include "vst3/GuardedCall.h"

#include <algorithm>
#include <cstdint>

using namespace vst;

namespace {

// Bytes actually delivered: a stream near its end may answer kResultOk with fewer.
int32 ReadAll(IBStream& stream, unsigned char* buffer, int32 size) {
  int32 total = 0;
  while (total < size) {
    int32 got = 0;
    if (stream.read(buffer + total, size - total, &got) != kResultOk || got <= 0)
      break;
    total += std::min(got, size - total);
  }
  return total;
}

bool WriteAll(IBStream& stream, unsigned char* buffer, int32 size) {
  int32 total = 0;
  while (total < size) {
    int32 written = 0;
    if (stream.write(buffer + total, size - total, &written) != kResultOk || written <= 0)
      return false;
    total += std::min(written, size - total);
  }
  return true;
}

}  // namespace

tresult PLUGIN_API IEffectVST3::getState(IBStream* state) noexcept {
  return WriteState(state);
}
tresult PLUGIN_API IEffectVST3::setState(IBStream* state) noexcept {
  return ReadState(state);
}
tresult PLUGIN_API IEffectVST3::getProcessorState(IBStream* state) noexcept {
  return WriteState(state);
}
tresult PLUGIN_API IEffectVST3::setProcessorState(IBStream* state) noexcept {
  return ReadState(state);
}
tresult PLUGIN_API IEffectVST3::setComponentState(IBStream*) noexcept {
  return kNotImplemented;
}

// The plug-in lock is held only while the state is copied out or applied, never while the host's
// stream is read or written: a slow stream must not hold up the audio thread.
tresult IEffectVST3::WriteState(IBStream* stream) {
  if (!stream)
    return kInvalidArgument;
  return GuardedCall("getState", [&] {
    IStateChunk chunk;
    chunk.Reserve(8 * ParameterCount());  // so the copy under the lock need not allocate
    uint32_t flag = 0;
    {
      IEffectLock guard(*this);
      if (!SaveState(chunk) || chunk.Size() == 0)
        return kResultFalse;
      flag = IsBypassed() ? 1u : 0u;
    }
    unsigned char bypass[4] = {
        static_cast<unsigned char>(flag), static_cast<unsigned char>(flag >> 8),
        static_cast<unsigned char>(flag >> 16), static_cast<unsigned char>(flag >> 24)};
    // A stream that took only part of the state has not saved it.
    if (!WriteAll(*stream, chunk.Data(), chunk.Size()) || !WriteAll(*stream, bypass, 4))
      return kResultFalse;
    return kResultOk;
  });
}

tresult IEffectVST3::ReadState(IBStream* stream) {
  if (!stream)
    return kInvalidArgument;
  return GuardedCall("setState", [&] {
    // The current state tells the chunk's size S.
    IStateChunk incoming;
    incoming.Reserve(8 * ParameterCount());
    {
      IEffectLock guard(*this);
      if (!SaveState(incoming) || incoming.Size() == 0)
        return kResultFalse;
    }
    const int32 size = incoming.Size();
    // A chunk that does not arrive whole is not loaded: splicing its bytes over the current
    // ones would make values of neither state.
    if (ReadAll(*stream, incoming.Data(), size) < size)
      return kResultFalse;
    unsigned char bypass[4];
    const bool bypassArrived = ReadAll(*stream, bypass, 4) == 4;
    {
      IEffectLock guard(*this);
      LoadState(incoming, 0);
      RefreshEditorControls();
      if (bypassArrived) {
        const uint32_t flag =
            static_cast<uint32_t>(bypass[0]) | static_cast<uint32_t>(bypass[1]) << 8 |
            static_cast<uint32_t>(bypass[2]) << 16 | static_cast<uint32_t>(bypass[3]) << 24;
        SetProcessorBypass(flag != 0);
      }
    }
    // Hosts show the values they read last: they read them again now (the lock is free, so a
    // host that asks for them on this call finds them).
    TellHostValuesChanged();
    return bypassArrived ? kResultOk : kResultFalse;  // without it: parameters loaded, bypass kept
  });
}

// What a project file or an automation lane hands the plug-in: a state stream of any bytes,
// then parameter changes of any IDs and values, then blocks at both precisions.
// Input: byte 0 = stream length (mod 80), that many stream bytes, then records of one ID
// selector byte and 8 value bytes.
#include "effect/Velmora.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/MonoBlock.h"
#include "tools/vst3host/ParameterChanges.h"
#include "vst3/HostParameterIds.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace vst;

namespace {

ParamID PickId(uint8_t selector) {
  const ParamID ids[] = {0, 1, 2, 3, kBypassParamId, kPresetParamId, 4, kNoParamId};
  return ids[selector % 8];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  auto effect = IPtr<Velmora>::adopt(new Velmora);
  auto host = IPtr<host::HostApplication>::adopt(new host::HostApplication);
  effect->initialize(host->asUnknown());
  effect->activateBus(kAudio, kInput, 0, 1);
  effect->activateBus(kAudio, kOutput, 0, 1);

  const size_t streamLength = std::min<size_t>(data[0] % 80, size - 1);
  auto stream = IPtr<host::MemoryStream>::adopt(
      new host::MemoryStream(std::vector<uint8>(data + 1, data + 1 + streamLength)));
  effect->setState(stream.get());

  host::ParameterChanges changes;
  for (size_t at = 1 + streamLength; at + 9 <= size; at += 9) {
    double value;
    std::memcpy(&value, data + at + 1, sizeof value);
    changes.addChange(PickId(data[at]), 0, value);
  }

  for (int32 precision : {kSample64, kSample32}) {
    ProcessSetup setup{kRealtime, precision, 48, 96000.0};
    effect->setupProcessing(setup);
    std::vector<double> in64(100, 0.5), out64(100);
    std::vector<float> in32(100, 0.5f), out32(100);
    // 100 frames, longer than the maximum: processed in pieces.
    const tresult result =
        precision == kSample64
            ? effect->process(host::MonoBlock(in64.data(), out64.data(), 100, &changes).data())
            : effect->process(host::MonoBlock(in32.data(), out32.data(), 100, &changes).data());
    if (result != kResultOk)
      __builtin_trap();
  }

  auto saved = IPtr<host::MemoryStream>::adopt(new host::MemoryStream);
  if (effect->getState(saved.get()) != kResultOk || saved->size() != 36)
    __builtin_trap();
  for (int i = 0; i < 4; ++i) {
    double v;
    std::memcpy(&v, saved->bytes().data() + 8 * i, sizeof v);
    if (!std::isfinite(v) || v > effect->GetParameter(i)->GetMaximum())
      __builtin_trap();
  }
  effect->terminate();
  return 0;
}

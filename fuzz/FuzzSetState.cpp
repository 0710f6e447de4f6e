// Any bytes as the state stream a host hands an initialised Velmora in its fresh state (setState),
// then the state read back (getState) and one block processed. Invariants: no crash or sanitizer
// report; getState answers 36 bytes whose four parameter values are finite and in range and whose
// bypass flag is 0 or 1; every exported parameter stays finite and in range; finite input gives
// finite output. One plug-in serves the whole run: each input starts from the state it saved
// fresh (all that setState and getState read and write). Its delay line goes on from input to
// input: the block is only checked for finite output, and finite input through gains of at most
// 1 keeps the line finite.
#include "fuzz/FuzzPlugin.h"

#include "effect/VelmoraConstants.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/MonoBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

using namespace vst;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzPlugin& plugin = []() -> FuzzPlugin& {
    static FuzzPlugin shared;
    shared.Setup(44100.0, 64, true);
    return shared;
  }();
  static bool fresh = true;  // what the last input left is the fresh state already
  if (!fresh)
    plugin.RestoreFreshState();

  // Streams and blocks made once: each input costs only what the plug-in does with it.
  static auto in = IPtr<host::MemoryStream>::adopt(new host::MemoryStream);
  static auto out = IPtr<host::MemoryStream>::adopt(new host::MemoryStream);
  in->assign(data, size);
  plugin.Controller().setState(in.get());  // any answer: short streams are refused
  plugin.CheckParameters();

  out->assign(nullptr, 0);
  FuzzCheck(plugin.Controller().getState(out.get()) == kResultOk, "getState answers kResultOk");
  const std::vector<uint8>& state = out->bytes();
  FuzzCheck(state.size() == 36, "getState writes 36 bytes");
  fresh = state == plugin.FreshState();
  for (int i = 0; i < VelmoraConstants::kParameterCount; ++i) {
    double value = 0.0;
    std::memcpy(&value, state.data() + 8 * i, sizeof value);
    const auto& parameter = VelmoraConstants::kParameters[i];
    FuzzCheck(std::isfinite(value) && value >= parameter.minimum && value <= parameter.maximum,
              "a saved parameter value is finite and in its range");
  }
  int32_t bypass = -1;
  std::memcpy(&bypass, state.data() + 32, sizeof bypass);
  FuzzCheck(bypass == 0 || bypass == 1, "the saved bypass flag is 0 or 1");

  double input[64];
  double output[64] = {};
  std::fill(std::begin(input), std::end(input), 0.25);
  input[0] = 1.0;
  host::MonoBlock block(input, output, 64);
  FuzzCheck(plugin.Processor().process(block.data()) == kResultOk, "process answers kResultOk");
  for (double y : output)
    FuzzCheck(std::isfinite(y), "finite input gives finite output");
  return 0;
}

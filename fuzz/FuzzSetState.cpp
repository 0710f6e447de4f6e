// Any bytes as the state stream a host hands a fresh, initialised Velmora (setState), then the
// state read back (getState) and one block processed. Invariants: no crash or sanitizer report;
// getState answers 36 bytes whose four parameter values are finite and in range and whose bypass
// flag is 0 or 1; every exported parameter stays finite and in range; finite input gives finite
// output.
#include "fuzz/FuzzPlugin.h"

#include "effect/VelmoraConstants.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/MonoBlock.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace vst;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzPlugin plugin;
  plugin.Setup(44100.0, 64, true);

  auto in = IPtr<host::MemoryStream>::adopt(
      new host::MemoryStream(std::vector<uint8>(data, data + size)));
  plugin.Controller().setState(in.get());  // any answer: short streams are refused
  plugin.CheckParameters();

  auto out = IPtr<host::MemoryStream>::adopt(new host::MemoryStream);
  FuzzCheck(plugin.Controller().getState(out.get()) == kResultOk, "getState answers kResultOk");
  const std::vector<uint8>& state = out->bytes();
  FuzzCheck(state.size() == 36, "getState writes 36 bytes");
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

  std::vector<double> input(64, 0.25), output(64, 0.0);
  input[0] = 1.0;
  host::MonoBlock block(input.data(), output.data(), 64);
  FuzzCheck(plugin.Processor().process(block.data()) == kResultOk, "process answers kResultOk");
  for (double y : output)
    FuzzCheck(std::isfinite(y), "finite input gives finite output");
  return 0;
}

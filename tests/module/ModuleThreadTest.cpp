// A user-interface thread and an audio thread on one instance at once, as a host drives it.
// Run under the thread sanitizer, this shows any unguarded sharing between the two.
#include "tests/module/ModuleHost.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace moduletest {
namespace {

TEST_F(ModuleTest, UserInterfaceCallsWhileTheAudioThreadProcesses) {
  Plugin p = CreateReady(kSample64, 48000.0, 256);
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  // A plain bool is enough here: the audio thread alone writes it, and the test reads it only
  // after join() has ordered the two threads. A failed process call clears it as well as a
  // non-finite sample.
  bool finite = true;

  std::thread audio([&] {
    auto changes = IPtr<host::ParameterChanges>::adopt(new host::ParameterChanges);
    std::vector<double> in(256), out(256);
    // Both conditions keep the loop alive, so at least 50 blocks run even if the controller calls
    // finish first. The block count check at the end relies on this.
    for (int n = 0; !stop.load() || n < 50; ++n) {
      for (size_t i = 0; i < in.size(); ++i)
        in[i] = std::sin(0.01 * static_cast<double>(n * 256 + i));
      changes->clear();
      changes->addChange(static_cast<ParamID>(n % 4), 0, (n % 10) / 10.0);
      // Bypass alternates between its two values: block 0 sends 0, block 7 sends 1, block 14 sends
      // 0. The preset change below runs on a different period, so the two coincide only every 91
      // blocks.
      if (n % 7 == 0)
        changes->addChange(kBypassId, 0, n % 2);
      if (n % 13 == 0)
        changes->addChange(kPresetId, 0, (n % 4) / 4.0);
      if (ProcessMono<double>(*p.processor, in.data(), out.data(), 256, changes.get()) != kResultOk)
        finite = false;
      for (double x : out)
        finite = finite && std::isfinite(x);
      ++blocks;
    }
  });

  for (int round = 0; round < 200; ++round) {
    const ParamID id = static_cast<ParamID>(round % 4);
    (void)p.controller->getParamNormalized(id);
    (void)p.controller->getParamNormalized(kBypassId);
    EXPECT_EQ(p.controller->setParamNormalized(id, (round % 5) / 5.0), kResultOk);
    String128 text{};
    EXPECT_EQ(p.controller->getParamStringByValue(id, 0.5, text), kResultOk);
    ParameterInfo info{};
    EXPECT_EQ(p.controller->getParameterInfo(round % 6, info), kResultOk);
    (void)p.controller->normalizedParamToPlain(id, 0.25);
    const std::vector<uint8> state = GetState(*p.controller);
    EXPECT_EQ(state.size(), 36u);
    if (round % 20 == 0) {
      EXPECT_EQ(SetState(*p.controller, state), kResultOk);
    }
    String128 name{};
    EXPECT_EQ(p.units->getProgramName(kPresetId, round % 4, name), kResultOk);
  }
  // Must come before join(), because the audio loop does not end until it sees this flag.
  stop = true;
  audio.join();
  EXPECT_TRUE(finite);
  EXPECT_GE(blocks.load(), 50);
}

}  // namespace
}  // namespace moduletest

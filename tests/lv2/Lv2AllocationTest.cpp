// No allocation in run(), counted inside the module (the test build of the LV2 module linked
// with the shared allocation counter), driven through its descriptor as a host drives it: every
// control moving, bypass on and off, short blocks, blocks beyond the announced maximum, in place.
#include "tests/lv2/Lv2Host.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <memory>
#include <vector>

namespace lv2test {
namespace {

using CountProc = long long (*)();
using DescriptorProc = const LV2_Descriptor* (*)(uint32_t);

// One pass per plug-in of the module: connect the ports, activate, warm up, then compare the
// counter across 400 further blocks.
TEST(Lv2AllocationTest, RunAllocatesNothing) {
  // The deleter closes the module on each way out, a failed ASSERT included, and dlclose is not
  // called when dlopen gave null.
  const std::unique_ptr<void, int (*)(void*)> library(
      dlopen(VELMORA_COUNTING_LV2_MODULE, RTLD_NOW | RTLD_LOCAL), dlclose);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto count = reinterpret_cast<CountProc>(dlsym(library.get(), "VelmoraAllocationCount"));
  const auto entry = reinterpret_cast<DescriptorProc>(dlsym(library.get(), "lv2_descriptor"));
  ASSERT_NE(count, nullptr) << "not the counting build of the module";
  ASSERT_NE(entry, nullptr);
  UridMap urids;
  const int32_t maxBlock = 256;
  const LV2_URID atomInt = urids.Map(LV2_ATOM__Int);
  // The last entry, with key 0 and a null value, ends the list. The first holds a pointer to
  // maxBlock, not its value.
  const LV2_Options_Option options[] = {
      {LV2_OPTIONS_INSTANCE, 0, urids.Map(LV2_BUF_SIZE__maxBlockLength), sizeof maxBlock, atomInt,
       &maxBlock},
      {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
  const LV2_Feature map{LV2_URID__map, urids.MapFeature()};
  const LV2_Feature opts{LV2_OPTIONS__options, const_cast<LV2_Options_Option*>(options)};
  const LV2_Feature* features[] = {&map, &opts, nullptr};

  // A null descriptor past the last index ends the loop.
  for (uint32_t index = 0; const LV2_Descriptor* d = entry(index); ++index) {
    SCOPED_TRACE(d->URI);
    LV2_Handle plugin = d->instantiate(d, 48000.0, "", features);
    ASSERT_NE(plugin, nullptr);
    const uint32_t channels = index + 1;  // the bundle's plug-ins, mono first
    // Four times maxBlock, 1024 frames per channel, is the longest block run() is given below.
    std::vector<float> in(static_cast<size_t>(channels) * 4 * maxBlock);
    std::vector<float> out(in.size());
    float controls[5] = {1.0f, 100.0f, 50.0f, 0.0f, 1.0f};
    // Ports go audio inputs, audio outputs, then five controls: for stereo 0-1, 2-3 and 4-8.
    const auto connect = [&](bool inPlace) {
      for (uint32_t c = 0; c < channels; ++c) {
        float* x = in.data() + c * 4 * maxBlock;
        d->connect_port(plugin, c, x);
        d->connect_port(plugin, channels + c, inPlace ? x : out.data() + c * 4 * maxBlock);
      }
    };
    for (uint32_t i = 0; i < 5; ++i)
      d->connect_port(plugin, 2 * channels + i, &controls[i]);
    connect(false);
    d->activate(plugin);
    const auto run = [&](int blocks) {
      for (int n = 0; n < blocks; ++n) {
        // Refilled for each block, since an in-place run writes its output over the input.
        for (size_t i = 0; i < in.size(); ++i)
          in[i] = static_cast<float>(std::sin(0.001 * static_cast<double>(i + n)));
        controls[0] = 0.1f + static_cast<float>((n * 37) % 1000);
        controls[1] = static_cast<float>(n % 101);
        controls[2] = static_cast<float>(n % 201 - 100);
        controls[3] = static_cast<float>(n % 181 - 90);
        // Bypass repeats every 5 blocks, in place every 3 and empty blocks every 4, so any 60
        // blocks in a row meet every combination.
        controls[4] = n % 5 == 0 ? 0.0f : 1.0f;
        connect(n % 3 == 0);
        // Lengths run from 0 to 1024: n = 1 gives 38 frames, n = 7 gives 260, already past the
        // announced 256.
        d->run(plugin, n % 4 == 0 ? 0 : static_cast<uint32_t>((n * 37) % (4 * maxBlock) + 1));
      }
    };
    // These eight blocks come before the first reading, so only the 400 that follow are held to
    // zero.
    run(8);
    const long long before = count();
    run(400);
    EXPECT_EQ(count() - before, 0);
    d->deactivate(plugin);
    d->cleanup(plugin);
    // The count does count: an instance allocates.
    d->cleanup(d->instantiate(d, 48000.0, "", features));
    EXPECT_GT(count(), before);
  }
}

}  // namespace
}  // namespace lv2test

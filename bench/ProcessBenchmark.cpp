// The audio path as a host meets it: the built module loaded as a host loads it (Module: dlopen,
// or LoadLibrary), one mono bus each way, IAudioProcessor::process at 32 and 64 bits, with no
// parameter point or four per block; beside it, in the same run, a hand-written reference kernel
// of the same arithmetic (samples in, the double ring of the delay line, samples out) and a plain
// copy. The in-process ProcessBlock of the effect runs against its reference kernel too, and the
// silence after a burst through 90 % feedback against noise. process() also runs as from a host
// whose audio thread already flushes subnormals (most do). A stereo bus each way runs against the
// mono block and against two reference kernels, and the memory an instance holds is counted for
// both layouts. After the usual report it prints the ratios, and the figures measured the same way
// before the audio path was reworked. The LV2 module of the same build runs too, loaded through
// its descriptor: run() against process() at 32 bits and 512 frames, with no control change or
// four per block.
//
//   bench_process [--module=PATH] [--lv2-module=PATH] [benchmark flags]
#include "bench/RatioReporter.h"
#include "bench/ReferenceKernel.h"
#include "effect/Velmora.h"
#include "effect/VelmoraConstants.h"
#include "platform/vst3sdk/IPtr.h"
#include "platform/vst3sdk/VstInterfaces.h"
#include "testing/Noise.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/Module.h"
#include "tools/vst3host/MonoBlock.h"
#include "tools/vst3host/ParameterChanges.h"
#include "tools/vst3host/StereoBlock.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>
#include <malloc.h>
#include <xmmintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace vst;

namespace {

std::string modulePath = VELMORA_BENCH_MODULE;
std::string lv2ModulePath = VELMORA_BENCH_LV2_MODULE;
constexpr int kLine = VelmoraConstants::kDelayLineLength;
constexpr int kDelay = 44;  // 1 ms at 44100 Hz, the default
const int kFrameCounts[] = {32, 64, 512, 4096};

// One instance from the module, initialised, buses active (stereo ones for two channels), set up
// and active.
class Instance {
public:
  Instance(host::Module& module, int32 precision, int32 maxBlock, int channels = 1) {
    void* object = nullptr;
    PClassInfo info{};
    for (int32 i = 0; i < module.factory()->countClasses(); ++i) {
      if (module.factory()->getClassInfo(i, &info) == kResultOk &&
          std::strcmp(info.category, "Audio Module Class") == 0)
        break;
    }
    module.factory()->createInstance(info.cid, IComponent::iid, &object);
    component = IPtr<IComponent>::adopt(static_cast<IComponent*>(object));
    processor = queryPtr<IAudioProcessor>(component.get());
    component->initialize(host->asUnknown());
    component->activateBus(kAudio, kInput, 0, 1);
    component->activateBus(kAudio, kOutput, 0, 1);
    if (channels == 2) {
      SpeakerArrangement stereo = SpeakerArr::kStereo;
      processor->setBusArrangements(&stereo, 1, &stereo, 1);
    }
    ProcessSetup setup{kRealtime, precision, maxBlock, 44100.0};
    processor->setupProcessing(setup);
    component->setActive(1);
  }
  ~Instance() {
    component->setActive(0);
    component->terminate();
  }

  IPtr<host::HostApplication> host =
      IPtr<host::HostApplication>::adopt(new host::HostApplication(u"Benchmark"));
  IPtr<IComponent> component;
  IPtr<IAudioProcessor> processor;
};

std::unique_ptr<host::Module>& LoadedModule() {
  static std::unique_ptr<host::Module> module;
  return module;
}

// 64 sets of four points (Delay, Blend, Feedforward, Feedback), used in turn, so every block
// changes every parameter. The Delay values run from 1.0000 to 1.0095 ms, which all give the 44
// samples of the rows without points: the difference is the cost of the points, not that of
// another delay. Of these 64 positions 7 are among the rare ones where the curve's exponent 2
// still takes pow, about their usual share.
constexpr size_t kPointSets = 64;

IPtr<host::ParameterChanges> FourPoints(size_t set) {
  auto changes = IPtr<host::ParameterChanges>::adopt(new host::ParameterChanges);
  const double k = static_cast<double>(set);
  const double values[] = {0.030002 + 0.0000025 * k, 1.0 - 0.0001 * k, 0.75 - 0.0001 * k,
                           0.5 + 0.0001 * k};
  for (ParamID id = 0; id < 4; ++id)
    changes->addChange(id, 0, values[id]);
  return changes;
}

// What the host's interface alone costs for the four points of a block: the calls any plug-in
// makes to find the last point of each queue, nothing done with the values.
void HostQueueReads(benchmark::State& state) {
  std::vector<IPtr<host::ParameterChanges>> changes;
  for (size_t set = 0; set < kPointSets; ++set)
    changes.push_back(FourPoints(set));
  size_t k = 0;
  for (auto _ : state) {
    IParameterChanges* list = changes[k].get();
    benchmark::DoNotOptimize(list);  // called through the interface, as from the module
    const int32 count = list->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
      IParamValueQueue* queue = list->getParameterData(i);
      int32 offset = 0;
      ParamValue value = 0.0;
      queue->getPoint(queue->getPointCount() - 1, offset, value);
      ParamID id = queue->getParameterId();
      benchmark::DoNotOptimize(value);
      benchmark::DoNotOptimize(id);
    }
    k = k + 1 == kPointSets ? 0 : k + 1;
  }
}

// The host's floating-point mode for the scope: with `flush`, subnormals flushed to zero and
// taken as zero, as most hosts run their audio threads; otherwise this program's own mode.
class HostMode {
public:
  explicit HostMode(bool flush) : saved(_mm_getcsr()) {
    if (flush)
      _mm_setcsr(saved | 0x8040);
  }
  ~HostMode() { _mm_setcsr(saved); }

private:
  unsigned saved;
};

// The host's input and output arrays of a block, placed alike for every row, as a host's audio
// buffers are: the input starts on a page, the output a cache line past a later page, so that it
// does not lie at the input's page offset (loads would wait on unrelated stores). The rows stay
// comparable whatever the heap held before each, and the process rows meet the plug-in's ring
// (which starts on a page) as the kernel rows meet the reference's.
template <class Sample>
class HostArrays {
public:
  HostArrays(int frames, unsigned seed) {
    const size_t bytes = static_cast<size_t>(frames) * sizeof(Sample);
    const size_t pages = (bytes + kPage - 1) / kPage;
    storage.resize((2 * pages + 2) * kPage);
    const size_t past = reinterpret_cast<std::uintptr_t>(storage.data()) % kPage;
    unsigned char* first = storage.data() + (past == 0 ? 0 : kPage - past);
    in = reinterpret_cast<Sample*>(first);
    out = reinterpret_cast<Sample*>(first + pages * kPage + 64);
    const std::vector<Sample> noise = Noise<Sample>(static_cast<size_t>(frames), seed);
    std::copy(noise.begin(), noise.end(), in);
    std::fill(out, out + frames, Sample(0));
  }

  Sample* in = nullptr;
  Sample* out = nullptr;

private:
  static constexpr size_t kPage = 4096;
  std::vector<unsigned char> storage;
};

template <class Sample>
void Process(benchmark::State& state, int frames, bool points, bool flushingHost = false) {
  HostMode mode(flushingHost);
  Instance instance(*LoadedModule(), sizeof(Sample) == 8 ? kSample64 : kSample32, frames);
  HostArrays<Sample> arrays(frames, 3);
  Sample* const in = arrays.in;
  Sample* const out = arrays.out;
  std::vector<IPtr<host::ParameterChanges>> changes;
  std::vector<std::unique_ptr<host::MonoBlock>> blocks;
  const size_t sets = points ? kPointSets : 2;  // as many blocks as there are sets of points
  for (size_t set = 0; set < sets; ++set) {
    changes.push_back(FourPoints(set));
    blocks.push_back(std::make_unique<host::MonoBlock>(in, out, frames,
                                                       points ? changes.back().get() : nullptr));
  }
  size_t k = 0;
  for (auto _ : state) {
    instance.processor->process(blocks[k]->data());
    k = k + 1 == sets ? 0 : k + 1;
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * frames);
}

// URIs to numbers, as an LV2 host maps them.
LV2_URID MapUri(LV2_URID_Map_Handle, const char* uri) {
  static std::map<std::string, LV2_URID> ids;
  return ids.emplace(uri, static_cast<LV2_URID>(ids.size() + 1)).first->second;
}

// The LV2 module's mono plug-in, instantiated at 44100 Hz with the block as its maximum, its
// controls on the defaults (Delay 1 ms, the 44 samples of the process rows), run() on the same
// host arrays as process(). With `changes`, every block moves the four controls to the values of
// the next of 64 sets (as the points of the process rows do).
void Lv2Run(benchmark::State& state, int frames, bool changes) {
  void* library = dlopen(lv2ModulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  using Entry = const LV2_Descriptor* (*)(uint32_t);
  const auto entry = library ? reinterpret_cast<Entry>(dlsym(library, "lv2_descriptor")) : nullptr;
  const LV2_Descriptor* descriptor = entry ? entry(0) : nullptr;
  if (!descriptor) {
    state.SkipWithError("no LV2 module");
    return;
  }
  LV2_URID_Map map{nullptr, MapUri};
  const int32_t maxBlock = frames;
  const LV2_Options_Option options[] = {
      {LV2_OPTIONS_INSTANCE, 0, MapUri(nullptr, LV2_BUF_SIZE__maxBlockLength), sizeof maxBlock,
       MapUri(nullptr, LV2_ATOM__Int), &maxBlock},
      {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
  const LV2_Feature mapFeature{LV2_URID__map, &map};
  const LV2_Feature optionsFeature{LV2_OPTIONS__options, const_cast<LV2_Options_Option*>(options)};
  const LV2_Feature* features[] = {&mapFeature, &optionsFeature, nullptr};
  LV2_Handle plugin = descriptor->instantiate(descriptor, 44100.0, "", features);
  HostArrays<float> arrays(frames, 3);
  float controls[5] = {1.0f, 100.0f, 50.0f, 0.0f, 1.0f};
  descriptor->connect_port(plugin, 0, arrays.in);
  descriptor->connect_port(plugin, 1, arrays.out);
  for (uint32_t i = 0; i < 5; ++i)
    descriptor->connect_port(plugin, 2 + i, &controls[i]);
  descriptor->activate(plugin);
  // The plain values of the process rows' 64 sets of points.
  std::vector<std::array<float, 4>> sets;
  for (size_t set = 0; set < kPointSets; ++set) {
    const double k = static_cast<double>(set);
    const double n = 0.030002 + 0.0000025 * k;
    sets.push_back({static_cast<float>(0.1 + 999.9 * n * n), static_cast<float>(100.0 - 0.01 * k),
                    static_cast<float>(50.0 - 0.02 * k), static_cast<float>(0.018 * k)});
  }
  size_t k = 0;
  for (auto _ : state) {
    if (changes) {
      std::copy(sets[k].begin(), sets[k].end(), controls);
      k = k + 1 == kPointSets ? 0 : k + 1;
    }
    descriptor->run(plugin, static_cast<uint32_t>(frames));
    benchmark::DoNotOptimize(arrays.out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * frames);
  descriptor->deactivate(plugin);
  descriptor->cleanup(plugin);
  dlclose(library);
}

// The silence after a burst through 90 % feedback, or the noise it follows, at 512 frames.
template <class Sample>
void Tail(benchmark::State& state, bool silence) {
  const int frames = 512;
  Instance instance(*LoadedModule(), sizeof(Sample) == 8 ? kSample64 : kSample32, frames);
  std::vector<Sample> noise = Noise<Sample>(frames, 5), quiet(frames, Sample(0)), out(frames);
  auto feedback = IPtr<host::ParameterChanges>::adopt(new host::ParameterChanges);
  feedback->addChange(3, 0, 1.0);
  host::MonoBlock burst(noise.data(), out.data(), frames, feedback.get());
  instance.processor->process(burst.data());
  for (int b = 0; b < 100; ++b) {  // two seconds of sound in the line
    host::MonoBlock more(noise.data(), out.data(), frames);
    instance.processor->process(more.data());
  }
  host::MonoBlock block(silence ? quiet.data() : noise.data(), out.data(), frames);
  for (auto _ : state) {
    instance.processor->process(block.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * frames);
}

// One stereo bus each way: the left and right arrays each placed as the mono rows' are.
template <class Sample>
void ProcessStereo(benchmark::State& state, int frames) {
  Instance instance(*LoadedModule(), sizeof(Sample) == 8 ? kSample64 : kSample32, frames, 2);
  HostArrays<Sample> left(frames, 3), right(frames, 4);
  Sample* in[] = {left.in, right.in};
  Sample* out[] = {left.out, right.out};
  host::StereoBlock block(in, out, frames);
  for (auto _ : state) {
    instance.processor->process(block.data());
    benchmark::DoNotOptimize(out[0]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * frames);
}

// Two reference kernels, one per channel, over arrays placed as the stereo rows' are.
template <class Sample>
void KernelStereo(benchmark::State& state, int frames) {
  ReferenceKernel kernels[] = {{kLine, kDelay, 1.0, 0.5, 0.0}, {kLine, kDelay, 1.0, 0.5, 0.0}};
  HostArrays<Sample> left(frames, 3), right(frames, 4);
  for (auto _ : state) {
    kernels[0].Block(left.in, left.out, frames);
    kernels[1].Block(right.in, right.out, frames);
    benchmark::DoNotOptimize(left.out);
    benchmark::DoNotOptimize(right.out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * frames);
}

// Bytes the allocator hands out at the moment, small blocks and mapped ones alike.
size_t BytesInUse() {
#if defined(__GLIBC__)
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#else
  return 0;
#endif
}

// What one instance holds once set up and active (512 frames, 32 bits), in bytes: the heap in use
// with the instance alive less the heap in use without it.
size_t InstanceBytes(int channels) {
  const size_t before = BytesInUse();
  auto instance = std::make_unique<Instance>(*LoadedModule(), kSample32, 512, channels);
  const size_t with = BytesInUse();
  instance.reset();
  return with > before ? with - before : 0;
}

template <class Sample>
void Kernel(benchmark::State& state, int frames) {
  // The effect's defaults: 1 ms at 44100 Hz, blend 100 %, feedforward 50 %, feedback 0 %.
  ReferenceKernel kernel(kLine, kDelay, 1.0, 0.5, 0.0);
  HostArrays<Sample> arrays(frames, 3);
  for (auto _ : state) {
    kernel.Block(arrays.in, arrays.out, frames);
    benchmark::DoNotOptimize(arrays.out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * frames);
}

template <class Sample>
void Copy(benchmark::State& state, int frames) {
  // The target a cache line past a page offset of the source: copies between arrays at the same
  // page offset stall on false store-to-load dependencies.
  std::vector<Sample> in = Noise<Sample>(static_cast<size_t>(frames), 3),
                      out(in.size() + 64 / sizeof(Sample));
  for (auto _ : state) {
    benchmark::DoNotOptimize(in.data());
    std::memcpy(out.data() + 64 / sizeof(Sample), in.data(), in.size() * sizeof(Sample));
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * frames);
}

// The effect linked in, through its ProcessBlock, as the render tool drives it.
void ProcessBlock(benchmark::State& state, int frames) {
  Velmora effect;
  effect.LoadPreset(0);
  effect.SetSampleRate(44100.0);
  effect.SetMaxBlockSize(frames);
  effect.PrepareToProcess();
  HostArrays<double> arrays(frames, 3);
  double* inputs[] = {arrays.in};
  double* outputs[] = {arrays.out};
  for (auto _ : state) {
    effect.ProcessBlock(inputs, outputs, frames);
    benchmark::DoNotOptimize(arrays.out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * frames);
}

std::string Name(const char* what, int bits, int frames) {
  return std::string(what) + "/" + std::to_string(bits) + "-bit/frames:" + std::to_string(frames);
}

template <class Sample>
void Register(int frames) {
  const int bits = 8 * sizeof(Sample);
  benchmark::RegisterBenchmark(Name("process", bits, frames).c_str(),
                               [=](benchmark::State& s) { Process<Sample>(s, frames, false); });
  benchmark::RegisterBenchmark(Name("process+4points", bits, frames).c_str(),
                               [=](benchmark::State& s) { Process<Sample>(s, frames, true); });
  benchmark::RegisterBenchmark(
      Name("process-ftz-host", bits, frames).c_str(),
      [=](benchmark::State& s) { Process<Sample>(s, frames, false, true); });
  benchmark::RegisterBenchmark(Name("kernel", bits, frames).c_str(),
                               [=](benchmark::State& s) { Kernel<Sample>(s, frames); });
  benchmark::RegisterBenchmark(Name("copy", bits, frames).c_str(),
                               [=](benchmark::State& s) { Copy<Sample>(s, frames); });
  benchmark::RegisterBenchmark(Name("process-stereo", bits, frames).c_str(),
                               [=](benchmark::State& s) { ProcessStereo<Sample>(s, frames); });
  benchmark::RegisterBenchmark(Name("kernel-stereo", bits, frames).c_str(),
                               [=](benchmark::State& s) { KernelStereo<Sample>(s, frames); });
}

// This program's table for the module as it was before the audio path was reworked (commit
// 5cf7777, loaded with --module), pinned to one core on the machine of the README's table.
const char* const kEarlierFigures = R"(
 bits  frames  process ns   kernel ns     copy ns     ratio +4 points  points/block  x copy
   32      32       161.8        14.3         3.4     11.28     418.3          0.39    47.0
   32      64       192.6        24.8         4.4      7.77     462.4          0.41    43.9
   32     512       656.2       167.0        21.6      3.93    1067.9          0.63    30.3
   32    4096      5350.7      1418.8       250.5      3.77    5746.6          0.60    21.4
   64      32       137.8        11.4         4.4     12.08     389.5          0.85    31.4
   64      64       149.6        18.3         6.1      8.16     420.4          0.91    24.5
   64     512       296.6       119.4        70.2      2.48     590.8          0.99     4.2
   64    4096      2601.8      1235.4      1125.3      2.11    3074.3          1.59     2.3

   in-process  frames ProcessBlock ns   (the old program: source, line and sink, two copies)
       64-bit     512           226.2

 bits     silence ns     noise ns     ratio
   32          666.2        651.8      1.02
   64          347.3        334.7      1.04
)";

}  // namespace

int main(int argc, char** argv) {
  // Our own flag first: the benchmark library refuses flags it does not know.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--module=", 9) == 0)
      modulePath = argv[i] + 9;
    else if (std::strncmp(argv[i], "--lv2-module=", 13) == 0)
      lv2ModulePath = argv[i] + 13;
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  std::string error;
  LoadedModule() = host::Module::load(modulePath, error);
  if (!LoadedModule()) {
    std::fprintf(stderr, "bench_process: %s\n", error.c_str());
    return 1;
  }

  for (int frames : kFrameCounts) {
    Register<float>(frames);
    Register<double>(frames);
    benchmark::RegisterBenchmark(Name("ProcessBlock", 64, frames).c_str(),
                                 [=](benchmark::State& s) { ProcessBlock(s, frames); });
  }
  benchmark::RegisterBenchmark(Name("lv2-run", 32, 512).c_str(),
                               [](benchmark::State& s) { Lv2Run(s, 512, false); });
  benchmark::RegisterBenchmark(Name("lv2-run+4controls", 32, 512).c_str(),
                               [](benchmark::State& s) { Lv2Run(s, 512, true); });
  benchmark::RegisterBenchmark("host-queue-reads/4points", HostQueueReads);
  benchmark::RegisterBenchmark("tail/32-bit/noise",
                               [](benchmark::State& s) { Tail<float>(s, false); });
  benchmark::RegisterBenchmark("tail/32-bit/silence",
                               [](benchmark::State& s) { Tail<float>(s, true); });
  benchmark::RegisterBenchmark("tail/64-bit/noise",
                               [](benchmark::State& s) { Tail<double>(s, false); });
  benchmark::RegisterBenchmark("tail/64-bit/silence",
                               [](benchmark::State& s) { Tail<double>(s, true); });

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto t = [&](const std::string& name) {
    return reporter.TimeOf(name);
  };
  std::printf("\n%5s %7s %11s %11s %11s %9s %9s %13s %7s %9s %9s\n", "bits", "frames", "process ns",
              "kernel ns", "copy ns", "ratio", "+4 points", "points/block", "x copy", "ftz host",
              "ftz ratio");
  for (int bits : {32, 64}) {
    for (int frames : kFrameCounts) {
      const double process = t(Name("process", bits, frames));
      const double points = t(Name("process+4points", bits, frames));
      const double kernel = t(Name("kernel", bits, frames));
      const double copy = t(Name("copy", bits, frames));
      const double block512 = t(Name("process", bits, 512));
      const double ftz = t(Name("process-ftz-host", bits, frames));
      if (process <= 0.0 || kernel <= 0.0)
        continue;
      // The cost of four points as a share of a 512-frame block.
      std::printf("%5d %7d %11.1f %11.1f %11.1f %9.2f %9.1f %13.2f %7.1f %9.1f %9.2f\n", bits,
                  frames, process, kernel, copy, process / kernel, points,
                  block512 > 0.0 && points > 0.0 ? (points - process) / block512 : 0.0,
                  copy > 0.0 ? process / copy : 0.0, ftz, ftz / kernel);
    }
  }
  const double reads = t("host-queue-reads/4points");
  if (reads > 0.0) {
    std::printf("\nthe host's queue calls alone for the four points: %.1f ns", reads);
    for (int bits : {32, 64}) {
      const double block512 = t(Name("process", bits, 512));
      if (block512 > 0.0)
        std::printf(", %.2f of a %d-bit 512-frame block", reads / block512, bits);
    }
    std::printf("\n");
  }
  std::printf("\n%13s %7s %15s %11s %9s\n", "in-process", "frames", "ProcessBlock ns", "kernel ns",
              "ratio");
  for (int frames : kFrameCounts) {
    const double block = t(Name("ProcessBlock", 64, frames));
    const double kernel = t(Name("kernel", 64, frames));
    if (block > 0.0 && kernel > 0.0)
      std::printf("%13s %7d %15.1f %11.1f %9.2f\n", "64-bit", frames, block, kernel,
                  block / kernel);
  }
  std::printf("\n%5s %14s %12s %9s\n", "bits", "silence ns", "noise ns", "ratio");
  for (int bits : {32, 64}) {
    const double silence = t("tail/" + std::to_string(bits) + "-bit/silence");
    const double noise = t("tail/" + std::to_string(bits) + "-bit/noise");
    if (silence > 0.0 && noise > 0.0)
      std::printf("%5d %14.1f %12.1f %9.2f\n", bits, silence, noise, silence / noise);
  }
  std::printf("\n%7s %7s %10s %10s %12s %14s %16s\n", "stereo", "frames", "mono ns", "stereo ns",
              "stereo/mono", "2 kernels ns", "stereo/kernels");
  for (int bits : {32, 64}) {
    for (int frames : kFrameCounts) {
      const double mono = t(Name("process", bits, frames));
      const double stereo = t(Name("process-stereo", bits, frames));
      const double kernels = t(Name("kernel-stereo", bits, frames));
      if (mono > 0.0 && stereo > 0.0 && kernels > 0.0)
        std::printf("%4d-bit %7d %10.1f %10.1f %12.2f %14.1f %16.2f\n", bits, frames, mono, stereo,
                    stereo / mono, kernels, stereo / kernels);
    }
  }
  const size_t mono = InstanceBytes(1), stereo = InstanceBytes(2);
  if (mono > 0 && stereo > 0)
    std::printf(
        "\nheap held per instance, set up and active: mono %.1f KiB, stereo %.1f KiB "
        "(a line of %d doubles is %.1f KiB)\n",
        mono / 1024.0, stereo / 1024.0, kLine, kLine * sizeof(double) / 1024.0);
  {
    const double run = t(Name("lv2-run", 32, 512));
    const double process = t(Name("process", 32, 512));
    const double runChanges = t(Name("lv2-run+4controls", 32, 512));
    const double processPoints = t(Name("process+4points", 32, 512));
    if (run > 0.0 && process > 0.0) {
      std::printf("\n%9s %7s %11s %13s %9s %15s %15s %9s\n", "LV2", "frames", "run() ns",
                  "process() ns", "ratio", "+4 controls ns", "+4 points ns", "ratio");
      std::printf("%9s %7d %11.1f %13.1f %9.2f %15.1f %15.1f %9.2f\n", "32-bit", 512, run, process,
                  run / process, runChanges, processPoints,
                  processPoints > 0.0 ? runChanges / processPoints : 0.0);
    }
  }
  std::printf("\nbefore the rework, for comparison:%s", kEarlierFigures);
  return 0;
}

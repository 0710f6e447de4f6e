// A whole ProcessBlock of the prepared effect (preset 0 at 44100 Hz, 512 frames) against a plain
// copy of 512 doubles from the input to the output, measured in the same process. After the
// usual report it prints the ratio effect time / copy time.
#include "effect/Velmora.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 512;
const char* const kEffectName = "ProcessBlock/effect/frames:512";
const char* const kCopyName = "ProcessBlock/copy/frames:512";

// The host's arrays, one pair for both benchmarks, so both read and write the same memory
// whatever the heap does between runs.
struct Block {
  alignas(64) double in[kFrames];
  alignas(64) double out[kFrames];
};

Block& HostArrays() {
  static Block block = [] {
    Block b{};
    std::mt19937 random(11);
    std::uniform_real_distribution<double> sample(-1.0, 1.0);
    for (double& x : b.in)
      x = sample(random);
    return b;
  }();
  return block;
}

void EffectBlock(benchmark::State& state) {
  Velmora effect;
  effect.LoadPreset(0);  // as a host does at initialisation
  effect.SetSampleRate(44100.0);
  effect.SetMaxBlockSize(kFrames);
  effect.PrepareToProcess();
  Block& host = HostArrays();
  double* inputs[] = {host.in};
  double* outputs[] = {host.out};
  effect.ProcessBlock(inputs, outputs, kFrames);  // the first block sizes the filters' buffers
  for (auto _ : state) {
    effect.ProcessBlock(inputs, outputs, kFrames);
    benchmark::DoNotOptimize(host.out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void CopyBlock(benchmark::State& state) {
  Block& host = HostArrays();
  for (auto _ : state) {
    benchmark::DoNotOptimize(host.in);
    std::copy(host.in, host.in + kFrames, host.out);
    benchmark::DoNotOptimize(host.out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

// Passes every run on to the console and keeps the smallest CPU time per iteration of each
// benchmark (over repetitions, when asked for).
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0)
        continue;
      const double time = run.GetAdjustedCPUTime();
      auto found = times.find(run.benchmark_name());
      if (found == times.end() || time < found->second)
        times[run.benchmark_name()] = time;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  double TimeOf(const std::string& name) const {
    const auto found = times.find(name);
    return found == times.end() ? 0.0 : found->second;
  }

private:
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RegisterBenchmark(kEffectName, EffectBlock);
  benchmark::RegisterBenchmark(kCopyName, CopyBlock);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double effect = reporter.TimeOf(kEffectName);
  const double copy = reporter.TimeOf(kCopyName);
  if (effect > 0.0 && copy > 0.0)
    std::printf("\n%8s %12s %10s %8s\n%8d %12.1f %10.1f %8.2f\n", "frames", "effect ns", "copy ns",
                "ratio", kFrames, effect, copy, effect / copy);
  return 0;
}

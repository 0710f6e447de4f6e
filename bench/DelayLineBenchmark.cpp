// The delay line (a line of 192000 samples) against the plain line that moves all of itself every
// block, measured two ways: "line" times the delay filter's own block computation, "chain" a whole
// block as the effect runs it (source -> delay line -> sink, with the pull cycle). After the usual
// report it prints the ratio reference time / fast time per way, block length and delay, all
// measured in this process.
#include "bench/RatioReporter.h"
#include "dsp/InPointerFilter.h"
#include "dsp/OutPointerFilter.h"
#include "dsp/UniversalFixedDelayLineFilter.h"
#include "testing/DelayChain.h"
#include "testing/Noise.h"
#include "testing/ReferenceDelayLine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {
const std::int32_t lineLength = 192000;
const std::int64_t frameCounts[] = {32, 64, 512, 4096};
const std::int64_t delays[] = {44, 44100};

enum class Way {
  Line,
  Chain,
};

template <typename Line>
void Run(benchmark::State& state, Way way, std::int64_t frames, std::int64_t delay) {
  DelayChain<Line> chain(lineLength);
  Line& line = chain.line;
  line.SetDelay(delay);
  line.SetBlend(1.0);
  line.SetFeedforward(0.5);
  line.SetFeedback(0.5);

  const std::vector<double> in = Noise(static_cast<std::size_t>(frames), 7);
  std::vector<double> out(in.size());
  auto block = [&] {
    chain.Block(in.data(), out.data(), frames);
  };
  block();  // the first block allocates and prepares the views the line reads and writes
  for (auto _ : state) {
    if (way == Way::Line) {
      line.ComputeBlock(frames);
    } else {
      block();
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * frames);
}

const char* NameOf(Way way) {
  return way == Way::Line ? "line" : "chain";
}

std::string Name(Way way, const char* kind, std::int64_t frames, std::int64_t delay) {
  return std::string("DelayLine/") + NameOf(way) + "/" + kind +
         "/frames:" + std::to_string(frames) + "/delay:" + std::to_string(delay);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  for (Way way : {Way::Line, Way::Chain}) {
    for (std::int64_t frames : frameCounts) {
      for (std::int64_t delay : delays) {
        benchmark::RegisterBenchmark(
            Name(way, "fast", frames, delay).c_str(), [=](benchmark::State& state) {
              Run<Quorl::UniversalFixedDelayLineFilter>(state, way, frames, delay);
            });
        benchmark::RegisterBenchmark(
            Name(way, "reference", frames, delay).c_str(), [=](benchmark::State& state) {
              Run<QuorlTest::ReferenceDelayLine>(state, way, frames, delay);
            });
      }
    }
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%6s %8s %8s %12s %14s %10s\n", "way", "frames", "delay", "fast ns", "reference ns",
              "ratio");
  for (Way way : {Way::Line, Way::Chain}) {
    for (std::int64_t frames : frameCounts) {
      for (std::int64_t delay : delays) {
        const double fast = reporter.TimeOf(Name(way, "fast", frames, delay));
        const double reference = reporter.TimeOf(Name(way, "reference", frames, delay));
        if (fast > 0.0 && reference > 0.0) {
          std::printf("%6s %8lld %8lld %12.1f %14.1f %10.1f\n", NameOf(way),
                      static_cast<long long>(frames), static_cast<long long>(delay), fast,
                      reference, reference / fast);
        }
      }
    }
  }
  return 0;
}

#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Passes every run on to the console and keeps the smallest CPU time per iteration of each
// benchmark (over repetitions, when asked for), so a program can print ratios of the benchmarks
// it ran side by side.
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

  // 0 for a benchmark that did not run.
  double TimeOf(const std::string& name) const {
    const auto found = times.find(name);
    return found == times.end() ? 0.0 : found->second;
  }

private:
  std::map<std::string, double> times;
};

#pragma once

#include "dsp/TypedBaseFilter.h"

#include <cstdint>
#include <vector>

// A double filter for graph tests: records the size of every block it computes and writes a running
// count (1, 2, 3, ...) to each output port, so readers can tell samples and blocks apart.
class ProbeFilter : public Quorl::TypedBaseFilter<double> {
public:
  ProbeFilter(std::int32_t inputs, std::int32_t outputs)
      : Quorl::TypedBaseFilter<double>(inputs, outputs) {}

  using BaseFilter::SetInputDelay;
  using BaseFilter::SetOutputDelay;

  void ComputeBlock(std::int64_t size) override {
    computed.push_back(size);
    for (std::int64_t k = 0; k < size; ++k) {
      next += 1.0;
      for (std::int32_t p = 0; p < GetOutputPortCount(); ++p) {
        GetOutputView(p)[k] = next;
      }
    }
  }

  void Setup() override { ++setups; }

  std::vector<std::int64_t> computed;
  double next = 0.0;
  int setups = 0;
};

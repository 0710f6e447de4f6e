#pragma once

#include "dsp/TypedBaseFilter.h"

#include <cstdint>
#include <optional>
#include <vector>

// A one-port source of samples of type T that emits `samples` from the start in every block, and can
// claim another sample type code than its own.
template <typename T>
class TypedSource : public Quorl::TypedBaseFilter<T> {
public:
  explicit TypedSource(std::vector<T> samples)
      : Quorl::TypedBaseFilter<T>(0, 1), samples(std::move(samples)) {}

  Quorl::SampleType GetSampleType() const override {
    return claimed ? *claimed : Quorl::TypedBaseFilter<T>::GetSampleType();
  }

  void ComputeBlock(std::int64_t size) override {
    for (std::int64_t k = 0; k < size; ++k) {
      this->GetOutputView(0)[k] = samples[static_cast<std::size_t>(k) % samples.size()];
    }
  }

  std::vector<T> samples;
  std::optional<Quorl::SampleType> claimed;
};

#pragma once

#include "dsp/BaseFilter.h"

#include <cstdint>
#include <vector>

namespace Quorl {
// A filter with sample storage of type T. Each output port owns a block preceded by output-delay
// samples of history; each input port either shares the upstream's output block (same type and
// enough upstream history, no copy) or converts the upstream's samples into a block of its own.
// Storage grows to the longest block since the last FullSetup and never shrinks before it.
// Instantiated for int16_t, int32_t, int64_t, float and double; only the double filter converts
// samples of another type, the others copy samples of their own type only.
template <typename T>
class TypedBaseFilter : public BaseFilter {
public:
  TypedBaseFilter(std::int32_t inputPortCount, std::int32_t outputPortCount);
  ~TypedBaseFilter() override;

  // A changed count drops the storage of that side; the same count keeps everything.
  void SetInputPortCount(std::int32_t count) override;
  void SetOutputPortCount(std::int32_t count) override;
  SampleType GetSampleType() const override;
  // Frees all storage, so the next block starts with zero history, then runs the base behaviour.
  void FullSetup() override;
  void ComputeBlock(std::int64_t size) override;
  void PrepareInputs(std::int64_t size) override;
  void PrepareOutputs(std::int64_t size) override;
  // Always the storage's true type, whatever GetSampleType() reports.
  OutputBlock GetOutputBlock(std::int32_t port) const final;

  // Element 0 of the port's current block (history lies at negative indices); null before the
  // port's first block and for a port that does not exist.
  const T* GetInputView(std::int32_t port) const {
    return Has(inputViews, port) ? inputViews[port] : nullptr;
  }
  const T* GetOutputView(std::int32_t port) const {
    return Has(outputViews, port) ? outputViews[port] : nullptr;
  }
  T* GetOutputView(std::int32_t port) {
    return Has(outputViews, port) ? outputViews[port] : nullptr;
  }
  // The block length the port's own storage was last sized for; 0 while it has none.
  std::int64_t GetInputLength(std::int32_t port) const;
  std::int64_t GetOutputLength(std::int32_t port) const;

private:
  // Element 0 of each block starts a page. Whole vectors then stay aligned, and a pass over
  // several blocks reads and writes them at the same page offsets, so no load waits on a store to
  // another block that merely shares the low address bits.
  struct Storage {
    std::vector<T> samples;  // room to align, history, then the block
    std::size_t view = 0;    // index of element 0 of the block
    std::int64_t delay = 0;  // history the storage was built for
    std::int64_t length = 0;
    std::int64_t previous = 0;  // length of the block before the current one
  };

  template <typename Sequence>
  static bool Has(const Sequence& sequence, std::int32_t port) {
    return port >= 0 && static_cast<std::size_t>(port) < sequence.size();
  }
  static T* Ready(Storage& storage, std::int64_t delay, std::int64_t size);
  void ConvertInput(const BaseFilter& upstream, std::int32_t port, T* destination,
                    std::int64_t size) const;

  std::vector<Storage> inputStorage;
  std::vector<const T*> inputViews;
  std::vector<Storage> outputStorage;
  std::vector<T*> outputViews;
};

extern template class TypedBaseFilter<std::int16_t>;
extern template class TypedBaseFilter<std::int32_t>;
extern template class TypedBaseFilter<std::int64_t>;
extern template class TypedBaseFilter<float>;
extern template class TypedBaseFilter<double>;
}  // namespace Quorl

#pragma once

#include "dsp/SampleType.h"

#include <cstdint>
#include <vector>

namespace Quorl {
// A node of the filter graph: numbered ports, one upstream connection per input port, an input and an
// output sampling rate, and the pull cycle. Blocks are pulled from the sink; the pending mark makes
// every filter compute a block at most once per cycle. A filter never owns its upstream filters, and
// the graph must be acyclic.
class BaseFilter {
public:
  struct Connection {
    std::int32_t outputPort = -1;
    BaseFilter* filter = nullptr;
  };

  // An output block seen without its type: the type its samples are stored as and element 0.
  struct OutputBlock {
    SampleType storedAs;
    const void* samples;
  };

  BaseFilter(std::int32_t inputPortCount, std::int32_t outputPortCount);
  virtual ~BaseFilter();
  BaseFilter(const BaseFilter&) = delete;
  BaseFilter& operator=(const BaseFilter&) = delete;

  // Negative counts are taken as 0.
  virtual void SetInputPortCount(std::int32_t count);
  virtual void SetOutputPortCount(std::int32_t count);
  virtual SampleType GetSampleType() const = 0;
  // Brings the filter back to the state of a freshly built one; the base only calls Setup().
  virtual void FullSetup();
  virtual void ComputeBlock(std::int64_t size) = 0;
  virtual void PrepareInputs(std::int64_t size) = 0;
  virtual void PrepareOutputs(std::int64_t size) = 0;
  virtual void Setup();
  // The current block of an output port, for readers that only know this filter as a BaseFilter.
  // Here: no samples.
  virtual OutputBlock GetOutputBlock(std::int32_t port) const;

  // Throws std::runtime_error for a port outside either filter (a null upstream has no ports) and,
  // after connecting, when the upstream's output rate differs from this filter's input rate.
  void ConnectInput(std::int32_t inputPort, BaseFilter* filter, std::int32_t outputPort);
  Connection GetConnection(std::int32_t inputPort) const {
    return inputPort >= 0 && inputPort < inputPortCount
               ? connections[static_cast<std::size_t>(inputPort)]
               : Connection{};
  }

  void SetInputSamplingRate(std::int32_t rate);
  void SetOutputSamplingRate(std::int32_t rate);
  std::int32_t GetInputSamplingRate() const { return inputSamplingRate; }
  std::int32_t GetOutputSamplingRate() const { return outputSamplingRate; }

  std::int32_t GetInputPortCount() const { return inputPortCount; }
  std::int32_t GetOutputPortCount() const { return outputPortCount; }
  std::int64_t GetInputDelay() const { return inputDelay; }
  std::int32_t GetOutputDelay() const { return static_cast<std::int32_t>(outputDelay); }
  bool IsPending() const { return pending; }

  // Starts a cycle on the sink: marks everything upstream pending, then pulls one block.
  void Process(std::int64_t size);
  // Pulls one block through this filter unless it already computed one in this cycle. A size of 0 or
  // less does nothing at all.
  void ProcessIfPending(std::int64_t size);
  void MarkPending();

protected:
  // Samples of history kept before each block, clamped to 0 ... 2^31 - 1. Typed storage built for
  // another delay is rebuilt with zero history on the next block.
  void SetInputDelay(std::int64_t delay);
  void SetOutputDelay(std::int64_t delay);

private:
  bool pending = true;
  std::int32_t inputPortCount;
  std::int32_t outputPortCount;
  std::int32_t inputSamplingRate = 0;
  std::int32_t outputSamplingRate = 0;
  std::vector<Connection> connections;
  std::int64_t inputDelay = 0;
  std::int64_t outputDelay = 0;
};
}  // namespace Quorl

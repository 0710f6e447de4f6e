/*
 * Drives a graph of connected filters by pulling: the filter asked for a block first has its
 * inputs compute theirs, then computes its own. Process marks everything upstream as pending and
 * then calls ProcessIfPending, which clears each mark once that filter has computed. A filter
 * feeding several others therefore computes once per pull, at the size of the first request that
 * reaches it. Ports and sampling rates must be set before the pull, which throws on an unconnected
 * input or a zero output rate.
 */
#include "dsp/BaseFilter.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace Quorl {
namespace {
// Kept out of line, so building the message costs the pull cycle nothing while all is well.
[[noreturn]] void ThrowNotConnected(std::int32_t port) {
  throw std::runtime_error("Input port " + std::to_string(port) + " is not connected");
}

[[noreturn]] void ThrowZeroOutputRate() {
  throw std::runtime_error(
      "Output sampling rate is 0, must be non 0 to compute the needed size for filters processing");
}
}  // namespace

// The connections are sized from the clamped member, since a negative argument would turn into a
// huge size.
BaseFilter::BaseFilter(std::int32_t inputPortCount, std::int32_t outputPortCount)
    : inputPortCount(std::max<std::int32_t>(inputPortCount, 0)),
      outputPortCount(std::max<std::int32_t>(outputPortCount, 0)),
      connections(static_cast<std::size_t>(this->inputPortCount)) {}

BaseFilter::~BaseFilter() = default;

// Shrinking drops the connections of the removed ports; those of the remaining ports stay.
void BaseFilter::SetInputPortCount(std::int32_t count) {
  count = std::max<std::int32_t>(count, 0);
  connections.resize(static_cast<std::size_t>(count));
  inputPortCount = count;
}

void BaseFilter::SetOutputPortCount(std::int32_t count) {
  outputPortCount = std::max<std::int32_t>(count, 0);
}

void BaseFilter::FullSetup() {
  Setup();
}

void BaseFilter::Setup() {}

BaseFilter::OutputBlock BaseFilter::GetOutputBlock(std::int32_t) const {
  return OutputBlock{GetSampleType(), nullptr};
}

// A bad port or null filter throws before anything is stored, so the earlier connection survives.
void BaseFilter::ConnectInput(std::int32_t inputPort, BaseFilter* filter, std::int32_t outputPort) {
  if (filter == nullptr || outputPort < 0 || outputPort >= filter->GetOutputPortCount()) {
    throw std::runtime_error("Output port does not exist for this filter");
  }
  if (inputPort < 0 || inputPort >= inputPortCount) {
    throw std::runtime_error("Input port doesn't exist for this filter");
  }
  connections[static_cast<std::size_t>(inputPort)] = Connection{outputPort, filter};
  // The connection stays in place even when the rates disagree; rates are compared only here.
  if (filter->GetOutputSamplingRate() != inputSamplingRate) {
    throw std::runtime_error(
        "Input sample rate from this filter must be equal to the output sample rate of the "
        "connected filter");
  }
}

// While the output rate is 0 it follows the input rate; after that, a new input rate changes only
// the input side and so the conversion ratio.
void BaseFilter::SetInputSamplingRate(std::int32_t rate) {
  inputSamplingRate = rate;
  if (outputSamplingRate == 0) {
    outputSamplingRate = rate;
  }
  FullSetup();
}

void BaseFilter::SetOutputSamplingRate(std::int32_t rate) {
  outputSamplingRate = rate;
  FullSetup();
}

// Delays are kept within what GetOutputDelay() can report, so readers and owners agree on them.
void BaseFilter::SetInputDelay(std::int64_t delay) {
  inputDelay = std::clamp<std::int64_t>(delay, 0, std::numeric_limits<std::int32_t>::max());
}

void BaseFilter::SetOutputDelay(std::int64_t delay) {
  outputDelay = std::clamp<std::int64_t>(delay, 0, std::numeric_limits<std::int32_t>::max());
}

void BaseFilter::Process(std::int64_t size) {
  MarkPending();
  ProcessIfPending(size);
}

// Marks the inputs recursively, so the connections must not form a loop.
void BaseFilter::MarkPending() {
  for (const Connection& connection : connections) {
    if (connection.filter != nullptr) {
      connection.filter->MarkPending();
    }
  }
  pending = true;
}

void BaseFilter::ProcessIfPending(std::int64_t size) {
  // A request can shrink to 0 on its way up: one sample at 96000 from a 48000 input asks for 0,
  // and the upstream filter returns here, still pending.
  if (size <= 0) {
    return;
  }
  if (outputSamplingRate == 0) {
    ThrowZeroOutputRate();
  }
  if (!pending) {
    return;
  }
  // Multiply first, then truncate toward zero: a 48000 -> 96000 filter asked for 101 asks for 50.
  const std::int64_t inputSize = inputSamplingRate == outputSamplingRate
                                     ? size
                                     : size * inputSamplingRate / outputSamplingRate;
  for (std::int32_t port = 0; port < inputPortCount; ++port) {
    BaseFilter* upstream = connections[static_cast<std::size_t>(port)].filter;
    if (upstream == nullptr) {
      ThrowNotConnected(port);
    }
    upstream->ProcessIfPending(inputSize);
  }
  PrepareInputs(inputSize);
  PrepareOutputs(size);
  ComputeBlock(size);
  // Cleared last, so a filter whose inputs or computation throw stays pending.
  pending = false;
}
}  // namespace Quorl

/*
 * Gives every port a page-aligned block with its delay's worth of older samples directly in front,
 * so a filter can read back in time through negative indices. PrepareOutputs readies a filter's
 * own blocks; PrepareInputs borrows the upstream's block where type and history allow, and
 * otherwise converts it into storage of its own. Both rely on Ready, which carries history from
 * block to block and so must run once per block and port. The upstream's block has to be complete
 * before PrepareInputs reads it.
 */
#include "dsp/TypedBaseFilter.h"

#include "dsp/SampleConversion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Quorl {
namespace {
// Element 0 of every block starts a page; a storage has room for one page more.
constexpr std::size_t pageBytes = 4096;

// The upstream's output block as samples of type S, or null when it does not store that type.
template <typename S>
const S* OutputOf(const BaseFilter& upstream, std::int32_t port) {
  // The stored type is checked before the cast, so samples are never read through a pointer of the
  // wrong type.
  const BaseFilter::OutputBlock block = upstream.GetOutputBlock(port);
  return block.storedAs == SampleTypeOf<S>::value ? static_cast<const S*>(block.samples) : nullptr;
}
}  // namespace

template <typename T>
constexpr std::int64_t pageSamples = static_cast<std::int64_t>(pageBytes / sizeof(T));

// The base is constructed first, so the vectors are sized by the port counts it holds, the same
// ones the port loops use.
template <typename T>
TypedBaseFilter<T>::TypedBaseFilter(std::int32_t inputPortCount, std::int32_t outputPortCount)
    : BaseFilter(inputPortCount, outputPortCount),
      inputStorage(static_cast<std::size_t>(GetInputPortCount())),
      inputViews(static_cast<std::size_t>(GetInputPortCount()), nullptr),
      outputStorage(static_cast<std::size_t>(GetOutputPortCount())),
      outputViews(static_cast<std::size_t>(GetOutputPortCount()), nullptr) {}

template <typename T>
TypedBaseFilter<T>::~TypedBaseFilter() = default;

template <typename T>
void TypedBaseFilter<T>::SetInputPortCount(std::int32_t count) {
  // Setting the same count again keeps storage and history; a real change discards both for all
  // ports and leaves the views null until the next prepare.
  if (std::max<std::int32_t>(count, 0) == GetInputPortCount()) {
    return;
  }
  BaseFilter::SetInputPortCount(count);
  const auto ports = static_cast<std::size_t>(GetInputPortCount());
  inputStorage.assign(ports, Storage{});
  inputViews.assign(ports, nullptr);
}

template <typename T>
void TypedBaseFilter<T>::SetOutputPortCount(std::int32_t count) {
  if (std::max<std::int32_t>(count, 0) == GetOutputPortCount()) {
    return;
  }
  BaseFilter::SetOutputPortCount(count);
  const auto ports = static_cast<std::size_t>(GetOutputPortCount());
  outputStorage.assign(ports, Storage{});
  outputViews.assign(ports, nullptr);
}

template <typename T>
SampleType TypedBaseFilter<T>::GetSampleType() const {
  return SampleTypeOf<T>::value;
}

template <typename T>
void TypedBaseFilter<T>::FullSetup() {
  // Storage goes before the base calls Setup(), so setup code meets no old history or views.
  inputStorage.assign(static_cast<std::size_t>(GetInputPortCount()), Storage{});
  inputViews.assign(static_cast<std::size_t>(GetInputPortCount()), nullptr);
  outputStorage.assign(static_cast<std::size_t>(GetOutputPortCount()), Storage{});
  outputViews.assign(static_cast<std::size_t>(GetOutputPortCount()), nullptr);
  BaseFilter::FullSetup();
}

// Does nothing, so a filter that does not override it leaves its output blocks as PrepareOutputs
// left them: zeros when new, earlier samples when reused.
template <typename T>
void TypedBaseFilter<T>::ComputeBlock(std::int64_t) {}

template <typename T>
void TypedBaseFilter<T>::PrepareOutputs(std::int64_t size) {
  const std::int64_t delay = GetOutputDelay();
  for (std::size_t port = 0; port < outputStorage.size(); ++port) {
    Storage& storage = outputStorage[port];
    if (delay == 0 && storage.delay == 0 && size > 0 && storage.length >= size) {
      // The usual block: the storage fits and has no history to move.
      storage.previous = size;
      outputViews[port] = storage.samples.data() + storage.view;
      continue;
    }
    outputViews[port] = Ready(storage, delay, size);
  }
}

template <typename T>
void TypedBaseFilter<T>::PrepareInputs(std::int64_t size) {
  for (std::int32_t port = 0; port < GetInputPortCount(); ++port) {
    const auto index = static_cast<std::size_t>(port);
    const Connection connection = GetConnection(port);
    if (connection.filter == nullptr) {
      inputViews[index] = nullptr;
      continue;
    }
    const BaseFilter& upstream = *connection.filter;
    // Borrowing needs enough history upstream: with an input delay of 3, an upstream output delay
    // of 5 keeps view[-3] within its history, while a delay of 2 would not.
    if (GetInputDelay() <= upstream.GetOutputDelay() &&
        upstream.GetSampleType() == SampleTypeOf<T>::value) {
      const OutputBlock block = upstream.GetOutputBlock(connection.outputPort);
      // GetSampleType() can be overridden separately from the storage, so the type of the actual
      // block is confirmed as well.
      if (block.storedAs == SampleTypeOf<T>::value) {
        // The upstream's block and its history serve as this port's input.
        inputViews[index] = static_cast<const T*>(block.samples);
        continue;
      }
    }
    // Ready must come first: it saves the end of the previous block as history before the
    // conversion overwrites it.
    T* view = Ready(inputStorage[index], GetInputDelay(), size);
    inputViews[index] = view;
    ConvertInput(upstream, connection.outputPort, view, size);
  }
}

template <typename T>
void TypedBaseFilter<T>::ConvertInput(const BaseFilter& upstream, std::int32_t port, T* destination,
                                      std::int64_t size) const {
  // Only double filters convert from other types. A null source writes nothing, so the block then
  // keeps its contents.
  if constexpr (std::is_same_v<T, double>) {
    switch (upstream.GetSampleType()) {
      case SampleType::Int16:
        ConvertSamples(OutputOf<std::int16_t>(upstream, port), destination, size, 0, 1);
        break;
      case SampleType::Int32:
        ConvertSamples(OutputOf<std::int32_t>(upstream, port), destination, size, 0, 1);
        break;
      case SampleType::Int64:
        ConvertSamples(OutputOf<std::int64_t>(upstream, port), destination, size, 0, 1);
        break;
      case SampleType::Float:
        ConvertSamples(OutputOf<float>(upstream, port), destination, size, 0, 1);
        break;
      case SampleType::Double:
        ConvertSamples(OutputOf<double>(upstream, port), destination, size, 0, 1);
        break;
      default:
        break;  // an unknown type: the block keeps its previous contents
    }
  } else {
    const T* source = nullptr;
    // Here another sample type is not converted; the destination keeps its zeros or earlier
    // samples.
    if (upstream.GetSampleType() == SampleTypeOf<T>::value) {
      source = OutputOf<T>(upstream, port);
    }
    if (source != nullptr && size > 0) {
      std::copy_n(source, size, destination);
    }
  }
}

// Returns element 0 of a block with room for size samples and delay samples before it. It
// allocates when the storage is unbuilt, too short or built for another delay, and otherwise only
// shifts the history. Growing moves the samples, so pointers from earlier calls become stale.
template <typename T>
T* TypedBaseFilter<T>::Ready(Storage& storage, std::int64_t delay, std::int64_t size) {
  size = std::max<std::int64_t>(size, 0);
  // Storage sized for another delay cannot carry its history over.
  const bool built = storage.length > 0 && storage.delay == delay;
  if (!built || storage.length < size) {
    // The extra page leaves room to slide element 0 to a page boundary. For doubles with delay 100
    // and data starting on a page, past is 800 bytes, so view is 100 + 3296 / 8 = 512, exactly one
    // page in.
    std::vector<T> grown(static_cast<std::size_t>(pageSamples<T> + delay + size), T{});
    const std::size_t first = static_cast<std::size_t>(delay);
    const std::size_t past = reinterpret_cast<std::uintptr_t>(grown.data() + first) % pageBytes;
    const std::size_t view = first + (past == 0 ? 0 : (pageBytes - past) / sizeof(T));
    if (built && delay > 0) {
      // The last `delay` samples of the stream so far end where the previous block ended.
      const T* oldView = storage.samples.data() + storage.view;
      // A short block mixes old and new: with delay 6 and previous 4, the copy starts at oldView -
      // 2 and takes two samples of older history and four of the last block. It must precede the
      // swap, while oldView still points at live storage.
      std::copy_n(oldView + storage.previous - delay, delay, grown.data() + view - first);
    }
    storage.samples.swap(grown);
    storage.view = view;
    storage.delay = delay;
    storage.length = size;
  } else if (delay > 0) {
    T* view = storage.samples.data() + storage.view;
    // Source and destination overlap when the previous block was shorter than the delay, which
    // memmove permits and memcpy does not.
    std::memmove(view - delay, view + storage.previous - delay,
                 static_cast<std::size_t>(delay) * sizeof(T));
  }
  // Records the block's size rather than the capacity, since the next history ends there: a block
  // of 256 in storage for 1024 ends at view + 256. A size of 0 makes the next shift move the
  // history onto itself.
  storage.previous = size;
  return storage.samples.data() + storage.view;
}

template <typename T>
BaseFilter::OutputBlock TypedBaseFilter<T>::GetOutputBlock(std::int32_t port) const {
  // The type comes from T, not from GetSampleType(), so it matches the storage even if a derived
  // class overrides that method.
  return OutputBlock{SampleTypeOf<T>::value, GetOutputView(port)};
}

template <typename T>
std::int64_t TypedBaseFilter<T>::GetInputLength(std::int32_t port) const {
  // This is the capacity of the port's own storage, not the current block size; it can be 0 for a
  // port that borrows its upstream's block.
  return Has(inputStorage, port) ? inputStorage[static_cast<std::size_t>(port)].length : 0;
}

template <typename T>
std::int64_t TypedBaseFilter<T>::GetOutputLength(std::int32_t port) const {
  return Has(outputStorage, port) ? outputStorage[static_cast<std::size_t>(port)].length : 0;
}

// The member definitions live in this source file, so these instantiations are what other sources
// link against; another sample type needs a line here and a SampleTypeOf entry.
template class TypedBaseFilter<std::int16_t>;
template class TypedBaseFilter<std::int32_t>;
template class TypedBaseFilter<std::int64_t>;
template class TypedBaseFilter<float>;
template class TypedBaseFilter<double>;
}  // namespace Quorl

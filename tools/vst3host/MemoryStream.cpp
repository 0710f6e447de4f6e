/*
 * Implements a seekable byte stream on a vector and one position that read, write and seek share.
 * The position may lie past the end: read then finds nothing, while write first grows the vector
 * up to it. Refused or failed calls leave both the bytes and the position as they were.
 */
#include "tools/vst3host/MemoryStream.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace vst::host {

tresult PLUGIN_API MemoryStream::queryInterface(const TUID queriedIid, void** obj) {
  if (obj == nullptr)
    return kInvalidArgument;
  if (answerQuery<IBStream>(queriedIid, this, obj) ||
      answerQuery<ISizeableStream>(queriedIid, this, obj))
    return kResultOk;
  return FObject::queryInterface(queriedIid, obj);
}

tresult PLUGIN_API MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
  if (numBytesRead != nullptr)
    *numBytesRead = 0;
  if (numBytes < 0 || (numBytes > 0 && buffer == nullptr))
    return kInvalidArgument;
  // With 10 bytes and the position at 8, a read of 4 has 2 available, copies 2 and answers
  // kResultOk. A position past the end counts as 0 available, not a negative number.
  const int64 available = position_ < size() ? size() - position_ : 0;
  const int32 count = static_cast<int32>(available < numBytes ? available : numBytes);
  // An empty vector may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (count > 0)
    std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(count));
  position_ += count;
  if (numBytesRead != nullptr)
    *numBytesRead = count;
  return count == 0 && numBytes > 0 ? kResultFalse : kResultOk;
}

tresult PLUGIN_API MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
  if (numBytesWritten != nullptr)
    *numBytesWritten = 0;
  if (numBytes < 0 || (numBytes > 0 && buffer == nullptr))
    return kInvalidArgument;
  // Compares by subtraction because position_ + numBytes could itself overflow; numBytes is known
  // not to be negative here.
  if (position_ > std::numeric_limits<int64>::max() - numBytes)
    return kInvalidArgument;
  const int64 end = position_ + numBytes;
  if (end > size()) {
    try {
      // With 4 bytes and the position at 6, writing 2 resizes to 8 and leaves bytes 4 and 5 zero.
      // If the resize throws, the vector is unchanged and the position has not moved yet.
      bytes_.resize(static_cast<size_t>(end), 0);
    } catch (const std::exception&) {  // bad_alloc or length_error
      return kOutOfMemory;
    }
  }
  if (numBytes > 0)
    std::memcpy(bytes_.data() + position_, buffer, static_cast<size_t>(numBytes));
  position_ = end;
  if (numBytesWritten != nullptr)
    *numBytesWritten = numBytes;
  return kResultOk;
}

// The new position is base + pos: in a 10-byte stream, -3 from the end gives 7 and -11 is refused.
// The overflow test comes first so that the sum is computed only when it fits. `result` is written
// only on success.
tresult PLUGIN_API MemoryStream::seek(int64 pos, int32 mode, int64* result) {
  int64 base = 0;
  switch (mode) {
    case kIBSeekSet:
      base = 0;
      break;
    case kIBSeekCur:
      base = position_;
      break;
    case kIBSeekEnd:
      base = size();
      break;
    default:
      return kInvalidArgument;
  }
  // A target that overflows is refused like one before the start.
  if ((pos > 0 && base > std::numeric_limits<int64>::max() - pos) || base + pos < 0)
    return kInvalidArgument;
  position_ = base + pos;
  if (result != nullptr)
    *result = position_;
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell(int64* pos) {
  if (pos == nullptr)
    return kInvalidArgument;
  *pos = position_;
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::getStreamSize(int64& size) {
  size = this->size();
  return kResultOk;
}

// The position is not adjusted, so after shrinking it can lie past the end. Added bytes are zero.
tresult PLUGIN_API MemoryStream::setStreamSize(int64 size) {
  if (size < 0)
    return kInvalidArgument;
  try {
    bytes_.resize(static_cast<size_t>(size), 0);
  } catch (const std::exception&) {
    return kOutOfMemory;
  }
  return kResultOk;
}

}  // namespace vst::host

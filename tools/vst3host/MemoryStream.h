// IBStream over a growable byte vector, as a host hands one to getState/setState.
// Reads near the end deliver the bytes that are there (kResultOk with a smaller count);
// a read at the end delivers none and answers kResultFalse. Writes past the end grow the
// vector, zero-filling any gap left by a seek beyond the end.
#pragma once

#include <vector>

#include "platform/vst3sdk/FObject.h"
#include "platform/vst3sdk/IBStream.h"
#include "platform/vst3sdk/ISizeableStream.h"

namespace vst::host {

class MemoryStream : public FObject, public IBStream, public ISizeableStream {
public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8> bytes) : bytes_(std::move(bytes)) {}

  const std::vector<uint8>& bytes() const { return bytes_; }
  int64 size() const { return static_cast<int64>(bytes_.size()); }
  int64 position() const { return position_; }
  void rewind() { position_ = 0; }
  // The stream holds these bytes and reads from its start (no allocation once it has grown).
  void assign(const uint8* bytes, size_t count) {
    bytes_.assign(bytes, bytes + count);
    position_ = 0;
  }

  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) override;
  VST_REFCOUNT_METHODS(FObject)

  tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override;
  tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
  // A target before the start is refused (kInvalidArgument) and the position stays.
  tresult PLUGIN_API seek(int64 pos, int32 mode, int64* result) override;
  tresult PLUGIN_API tell(int64* pos) override;

  tresult PLUGIN_API getStreamSize(int64& size) override;
  tresult PLUGIN_API setStreamSize(int64 size) override;

private:
  std::vector<uint8> bytes_;
  int64 position_ = 0;
};

}  // namespace vst::host

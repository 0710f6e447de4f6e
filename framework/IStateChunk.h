#pragma once

#include <cstdint>
#include <vector>

// A growable byte buffer holding state. Doubles are stored as IEEE 754 binary64,
// little-endian on every host.
class IStateChunk {
public:
  IStateChunk() = default;

  // Appends v; returns the new size, or 0 (nothing written) when the chunk cannot grow.
  int32_t PutDouble(double v);
  // When position + 8 <= Size(): out = the double at position, returns position + 8.
  // Otherwise out is untouched and the result is -1.
  int32_t GetDouble(int32_t position, double& out) const;

  int32_t Size() const { return static_cast<int32_t>(bytes.size()); }
  unsigned char* Data() { return bytes.data(); }
  const unsigned char* Data() const { return bytes.data(); }
  // New bytes are zero. False (size unchanged) for a negative size or when it cannot grow.
  bool Resize(int32_t newSize);
  // Makes room for `capacity` bytes so later appends up to that size do not allocate.
  bool Reserve(int32_t capacity);
  void Clear() { bytes.clear(); }

private:
  std::vector<unsigned char> bytes;
};

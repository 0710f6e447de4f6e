/*
 * Packs doubles into a byte vector by shifting, lowest byte first, so the layout does not depend
 * on the host's byte order. Running out of memory comes back as a return value, not as an
 * exception.
 */
#include "framework/IStateChunk.h"

#include <cstring>
#include <exception>
#include <limits>

namespace {
constexpr int32_t kMaxSize = std::numeric_limits<int32_t>::max();
}

int32_t IStateChunk::PutDouble(double v) {
  // Tested before appending, so that the new size still fits the int32_t that Size() returns.
  if (bytes.size() > static_cast<size_t>(kMaxSize - 8))
    return 0;
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  unsigned char le[8];
  for (int i = 0; i < 8; ++i)
    le[i] = static_cast<unsigned char>(bits >> (8 * i));
  try {
    bytes.insert(bytes.end(), le, le + 8);
  } catch (const std::exception&) {  // bad_alloc, length_error
    return 0;
  }
  return Size();
}

int32_t IStateChunk::GetDouble(int32_t position, double& out) const {
  // Subtracting from Size() avoids the overflow that position + 8 could cause near the int32_t
  // maximum. With 16 bytes, 8 is the last valid position and returns 16.
  if (position < 0 || Size() < 8 || position > Size() - 8)
    return -1;
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i)
    bits |= static_cast<uint64_t>(bytes[static_cast<size_t>(position) + i]) << (8 * i);
  std::memcpy(&out, &bits, sizeof out);
  return position + 8;
}

bool IStateChunk::Resize(int32_t newSize) {
  if (newSize < 0)
    return false;
  try {
    bytes.resize(static_cast<size_t>(newSize), 0);
  } catch (const std::exception&) {  // bad_alloc, length_error
    return false;
  }
  return true;
}

bool IStateChunk::Reserve(int32_t capacity) {
  if (capacity < 0)
    return false;
  try {
    bytes.reserve(static_cast<size_t>(capacity));
  } catch (const std::exception&) {  // bad_alloc, length_error
    return false;
  }
  return true;
}

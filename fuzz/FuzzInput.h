#pragma once
#include <cstddef>
#include <cstdint>

// Reads a fuzzer's bytes as a stream of small decisions. Past the end every read answers 0, so
// any input, however short, decodes to a complete run.
class FuzzInput {
public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Empty() const { return position_ >= size_; }
  uint8_t Byte();
  uint16_t Word();     // two bytes, little-endian
  uint32_t Long();     // four bytes, little-endian
  double RawDouble();  // eight bytes as they are: any bit pattern, NaNs and infinities included
  // A value a host might send for a parameter: now and then a hostile one (NaN, infinities, far
  // outside [0, 1], the smallest denormal), mostly one in [0, 1].
  double ParameterValue();

private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

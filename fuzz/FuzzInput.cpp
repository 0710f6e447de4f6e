/*
 * Turns raw fuzzer bytes into numbers through one shared read position, which Byte() alone
 * advances. The wider reads are built on it and so inherit its answer of 0 past the end.
 */
#include "fuzz/FuzzInput.h"

#include <cstring>
#include <limits>

uint8_t FuzzInput::Byte() {
  return position_ < size_ ? data_[position_++] : 0;
}

uint16_t FuzzInput::Word() {
  return static_cast<uint16_t>(Byte() | (Byte() << 8));
}

uint32_t FuzzInput::Long() {
  return static_cast<uint32_t>(Word()) | (static_cast<uint32_t>(Word()) << 16);
}

double FuzzInput::RawDouble() {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i)
    bits |= static_cast<uint64_t>(Byte()) << (8 * i);
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double FuzzInput::ParameterValue() {
  constexpr double kSpecial[] = {
      std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      -0.0,
      0.0,
      1.0,
      0.5,
      -1.0,
      2.0,
      std::numeric_limits<double>::max(),
      std::numeric_limits<double>::denorm_min(),
      0.99999999999999989,
  };
  constexpr unsigned kSpecialCount = sizeof kSpecial / sizeof kSpecial[0];
  // Bytes 0 to 11 pick a special value, 12 to 199 a fraction from 0 to exactly 1, and 200 to 255
  // raw bits. Exhausted input gives choice 0, hence NaN.
  const uint8_t choice = Byte();
  if (choice < kSpecialCount)
    return kSpecial[choice];
  if (choice < 200)
    return Word() / 65535.0;
  return RawDouble();
}

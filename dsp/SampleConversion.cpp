/*
 * Turns strided samples of five types into contiguous doubles. The overloads share one guarded
 * loop and differ in the scaling they hand to it; contiguous doubles bypass the loop with a block
 * copy.
 */
#include "dsp/SampleConversion.h"

#include <cstring>
#include <limits>

namespace Quorl {
namespace {
template <typename S, typename Convert>
void ConvertEach(const S* source, double* destination, std::int64_t count, std::int64_t offset,
                 std::int64_t stride, Convert convert) {
  if (source == nullptr || destination == nullptr || count <= 0) {
    return;
  }
  for (std::int64_t k = 0; k < count; ++k) {
    // Offset and stride count samples, not bytes: offset 1 and stride 2 read elements 1, 3, 5.
    destination[k] = convert(source[offset + k * stride]);
  }
}

// The most negative 64-bit value is exactly -2^63 as a double.
const double int64Divisor = static_cast<double>(std::numeric_limits<std::int64_t>::min());
}  // namespace

// Scaling by 2^-15 maps -32768 to -1.0 and 16384 to 0.5; 32767 stays just below 1.0.
void ConvertSamples(const std::int16_t* source, double* destination, std::int64_t count,
                    std::int64_t offset, std::int64_t stride) {
  ConvertEach(source, destination, count, offset, stride,
              [](std::int16_t x) { return static_cast<double>(x) * 0x1p-15; });
}

void ConvertSamples(const std::int32_t* source, double* destination, std::int64_t count,
                    std::int64_t offset, std::int64_t stride) {
  ConvertEach(source, destination, count, offset, stride,
              [](std::int32_t x) { return static_cast<double>(x) * 0x1p-31; });
}

void ConvertSamples(const std::int64_t* source, double* destination, std::int64_t count,
                    std::int64_t offset, std::int64_t stride) {
  // The divisor is negative, so the quotient is negated to restore the sign. Large values round
  // when they become doubles: the greatest 64-bit integer becomes 2^63 and gives exactly 1.0.
  ConvertEach(source, destination, count, offset, stride,
              [](std::int64_t x) { return -(static_cast<double>(x) / int64Divisor); });
}

void ConvertSamples(const float* source, double* destination, std::int64_t count,
                    std::int64_t offset, std::int64_t stride) {
  ConvertEach(source, destination, count, offset, stride,
              [](float x) { return static_cast<double>(x); });
}

void ConvertSamples(const double* source, double* destination, std::int64_t count,
                    std::int64_t offset, std::int64_t stride) {
  // The count test must precede the cast, since a negative count would become a huge size. Cases
  // that fail here fall through to ConvertEach, which repeats the null and count checks.
  if (stride == 1 && source != nullptr && destination != nullptr && count > 0) {
    std::memcpy(destination, source + offset, static_cast<std::size_t>(count) * sizeof(double));
    return;
  }
  ConvertEach(source, destination, count, offset, stride, [](double x) { return x; });
}
}  // namespace Quorl

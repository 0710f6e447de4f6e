#pragma once

#include <cstdint>

namespace Quorl {
// Conversions of samples of each type to double, in one form:
// destination[k] = converted source[offset + k * stride] for k = 0 ... count - 1.
// Integers are scaled so that the most negative value becomes -1.0. Nothing is written when count
// is 0 or less or either array is null.
void ConvertSamples(const std::int16_t* source, double* destination, std::int64_t count,
                    std::int64_t offset, std::int64_t stride);
void ConvertSamples(const std::int32_t* source, double* destination, std::int64_t count,
                    std::int64_t offset, std::int64_t stride);
void ConvertSamples(const std::int64_t* source, double* destination, std::int64_t count,
                    std::int64_t offset, std::int64_t stride);
void ConvertSamples(const float* source, double* destination, std::int64_t count,
                    std::int64_t offset, std::int64_t stride);
void ConvertSamples(const double* source, double* destination, std::int64_t count,
                    std::int64_t offset, std::int64_t stride);
}  // namespace Quorl

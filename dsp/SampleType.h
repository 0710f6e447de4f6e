#pragma once

#include <cstdint>

namespace Quorl {
// Codes by which a filter tells its neighbours how to read its output samples.
enum class SampleType : std::int32_t {
  Int16 = 0,
  Int32 = 1,
  Int64 = 2,
  Float = 3,
  Double = 4,
};

// The code of each C++ sample type a typed filter may be built on.
template <typename T>
struct SampleTypeOf;
template <>
struct SampleTypeOf<std::int16_t> {
  static constexpr SampleType value = SampleType::Int16;
};
template <>
struct SampleTypeOf<std::int32_t> {
  static constexpr SampleType value = SampleType::Int32;
};
template <>
struct SampleTypeOf<std::int64_t> {
  static constexpr SampleType value = SampleType::Int64;
};
template <>
struct SampleTypeOf<float> {
  static constexpr SampleType value = SampleType::Float;
};
template <>
struct SampleTypeOf<double> {
  static constexpr SampleType value = SampleType::Double;
};
}  // namespace Quorl

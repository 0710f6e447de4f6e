/*
 * Zero-pads an impulse response into a complex buffer, transforms it in place with Fft and
 * converts the lower half of the bins to decibels. Nothing is scaled by the length, so a unit
 * impulse reads 0 dB in every bin. An empty input becomes two zero samples, and both resulting
 * bins sit at the floor.
 */
#include "tools/render/MagnitudeResponse.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>

namespace VelmoraRender {

namespace {

constexpr double kPi = 3.14159265358979323846;

// In-place iterative radix-2 FFT; data.size() is a power of two.
void Fft(std::vector<std::complex<double>>& data) {
  const std::size_t n = data.size();
  // Bit-reversal order: j counts up with its carry running downwards from the top bit, giving 0,
  // 4, 2, 6, 1, 5, 3, 7 for n = 8. Without i < j each pair would be swapped twice and end up where
  // it began.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1)
      j ^= bit;
    j ^= bit;
    if (i < j)
      std::swap(data[i], data[j]);
  }
  std::vector<std::complex<double>> twiddle(n / 2);
  for (std::size_t k = 0; k < n / 2; ++k)
    twiddle[k] = std::polar(1.0, -2.0 * kPi * static_cast<double>(k) / static_cast<double>(n));
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const std::size_t stride = n / length;
    for (std::size_t start = 0; start < n; start += length) {
      for (std::size_t k = 0; k < length / 2; ++k) {
        const std::complex<double> odd = data[start + k + length / 2] * twiddle[k * stride];
        // The lower half must be written first, as it still needs the old data[start + k].
        data[start + k + length / 2] = data[start + k] - odd;
        data[start + k] += odd;
      }
    }
  }
}

}  // namespace

MagnitudeResponse ComputeMagnitudeResponse(const std::vector<double>& impulseResponse,
                                           double sampleRate) {
  std::size_t size = 2;
  while (size < impulseResponse.size())
    size <<= 1;
  std::vector<std::complex<double>> spectrum(size);
  for (std::size_t i = 0; i < impulseResponse.size(); ++i)
    spectrum[i] = impulseResponse[i];
  Fft(spectrum);

  MagnitudeResponse response;
  response.binHz = sampleRate / static_cast<double>(size);
  response.db.resize(size / 2 + 1);
  // 10^(-200/20) = 1e-10; it keeps log10 from returning minus infinity for an empty bin.
  const double floorMagnitude = std::pow(10.0, MagnitudeResponse::kFloorDb / 20.0);
  for (std::size_t k = 0; k <= size / 2; ++k)
    response.db[k] = 20.0 * std::log10(std::max(std::abs(spectrum[k]), floorMagnitude));
  return response;
}

}  // namespace VelmoraRender

#pragma once
#include <vector>

namespace VelmoraRender {

// The magnitude of a filter's frequency response, from its impulse response.
struct MagnitudeResponse {
  double binHz = 0.0;      // frequency step between bins
  std::vector<double> db;  // bins 0 .. N/2 in dB, floored at kFloorDb
  static constexpr double kFloorDb = -200.0;
};

// FFT of `impulseResponse` zero-padded to the next power of two (at least 2 points).
MagnitudeResponse ComputeMagnitudeResponse(const std::vector<double>& impulseResponse,
                                           double sampleRate);

}  // namespace VelmoraRender

/*
 * Builds both test signals in memory as doubles, with no state kept between calls. A zero or
 * negative length gives an empty vector.
 */
#include "tools/render/SignalGenerator.h"

#include <algorithm>
#include <cmath>

namespace VelmoraRender {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

std::vector<double> GenerateChirp(double sampleRate, double seconds) {
  const long long length =
      std::max(0LL, static_cast<long long>(std::llround(sampleRate * seconds)));
  std::vector<double> signal(static_cast<std::size_t>(length), 0.0);
  if (length < 2)
    return signal;
  const double duration = static_cast<double>(length) / sampleRate;
  const double f0 = 20.0;
  // At 44100 Hz this is 19845 Hz. The floor of 40 Hz keeps f1 above f0 at very low rates, so
  // growth stays positive and can be divided by.
  const double f1 = std::max(f0 * 2.0, std::min(20000.0, 0.45 * sampleRate));
  const double growth = std::log(f1 / f0);
  const long long fade =
      std::max(1LL, std::min(length / 2, static_cast<long long>(0.005 * sampleRate)));
  for (long long n = 0; n < length; ++n) {
    const double t = static_cast<double>(n) / sampleRate;
    // This is the integral of the frequency f0 * exp(t / duration * growth), so the pitch glides
    // without phase jumps.
    const double phase =
        2.0 * kPi * f0 * duration / growth * (std::exp(t / duration * growth) - 1.0);
    double gain = 0.5;
    const long long edge = std::min(n, length - 1 - n);
    if (edge < fade)
      gain *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(edge) / static_cast<double>(fade));
    signal[static_cast<std::size_t>(n)] = gain * std::sin(phase);
  }
  return signal;
}

std::vector<double> GenerateImpulse(long long length) {
  std::vector<double> impulse(static_cast<std::size_t>(std::max(0LL, length)), 0.0);
  if (!impulse.empty())
    impulse[0] = 1.0;
  return impulse;
}

}  // namespace VelmoraRender

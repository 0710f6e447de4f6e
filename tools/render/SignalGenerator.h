#pragma once
#include <vector>

namespace VelmoraRender {

// The default job's test signals.

// An exponential sine sweep from 20 Hz to 20 kHz (at most 0.45 of the rate), amplitude 0.5,
// with 5 ms raised-cosine fades at both ends so it starts and stops without a click.
std::vector<double> GenerateChirp(double sampleRate, double seconds);

// 1.0 then zeros.
std::vector<double> GenerateImpulse(long long length);

}  // namespace VelmoraRender

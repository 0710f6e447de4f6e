#pragma once
#include <string>
#include <vector>

namespace VelmoraRender {

// Draws a PNG at `target` with gnuplot: the impulse response (its first kImpulseSamples samples, as
// stems) above the magnitude response in dB over a logarithmic frequency axis, computed from the
// whole impulse response (so it should span about a second). The data and the script live in a
// scratch folder beside the target; the script names only fixed files in that folder, and the
// title is its one piece of outside text, quoted by GnuplotString. Throws a failure RenderError.
void WriteResponsePlot(const std::string& target, const std::string& title,
                       const std::vector<double>& impulseResponse, double sampleRate);

constexpr int kImpulseSamples = 200;

// A gnuplot string literal of `text`: single-quoted (nothing is substituted inside), quotes doubled,
// control characters turned into spaces so the script line cannot break.
std::string GnuplotString(const std::string& text);

}  // namespace VelmoraRender

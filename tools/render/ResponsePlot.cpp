/*
 * Plots an impulse response by handing gnuplot two data files and a script. WriteResponsePlot
 * writes them into a ScratchFolder, runs gnuplot there and renames the finished picture onto the
 * target, so a failed run leaves an existing target alone. The axis ranges are computed here from
 * the same samples and bins that are plotted. Every exit, thrown or normal, removes the scratch
 * folder through its destructor.
 */
#include "tools/render/ResponsePlot.h"

#include "tools/render/ChildProcess.h"
#include "tools/render/MagnitudeResponse.h"
#include "tools/render/QuotedText.h"
#include "tools/render/RenderError.h"
#include "tools/render/ScratchFolder.h"

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace VelmoraRender {

namespace {

constexpr double kLowestHz = 10.0;
constexpr double kDbSpan = 120.0;  // deeper notches run off the bottom of the plot

struct Range {
  double low;
  double high;
};

void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  // Closing before the test flushes the buffer, so an error that shows up only at that point, such
  // as a full disk, is caught as well.
  file.close();
  if (!file)
    throw Failure("cannot write the plot data " + Quoted(path));
}

// Formats exactly two doubles, so each format must hold two floating-point conversions and fit in
// 64 bytes; longer text would be cut off.
std::string Line(const char* format, double a, double b) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

Range ImpulseRange(const std::vector<double>& ir, std::size_t count) {
  double low = 0.0, high = 0.0;  // stems start at 0, so 0 is always shown
  for (std::size_t i = 0; i < count; ++i) {
    low = std::min(low, ir[i]);
    high = std::max(high, ir[i]);
  }
  // A silent response would give an empty axis range, so it gets a fixed one around zero.
  if (high - low < 1e-12)
    return {-1.0, 1.0};
  // Leaves 8 percent free at both ends: values from 0 to 1 give -0.08 to 1.08.
  const double margin = 0.08 * (high - low);
  return {low - margin, high + margin};
}

// Picks decibel limits on multiples of 10 with at least one spare step at the top. Values from -35
// to 3 give -50 to 20. If a notch reaches -200 with the same peak, the span limit raises the
// bottom to -100. With no bins at all the range is -30 to 10.
Range DbRange(const MagnitudeResponse& response, std::size_t first) {
  double low = 0.0, high = 0.0;
  bool any = false;
  for (std::size_t k = first; k < response.db.size(); ++k) {
    low = any ? std::min(low, response.db[k]) : response.db[k];
    high = any ? std::max(high, response.db[k]) : response.db[k];
    any = true;
  }
  high = std::ceil(high / 10.0) * 10.0 + 10.0;
  low = std::max(std::floor(low / 10.0) * 10.0 - 10.0, high - kDbSpan);
  // A nearly flat curve gets at least 40 dB of height, so that tiny ripples are not magnified.
  if (high - low < 40.0)
    low = high - 40.0;
  return {low, high};
}

}  // namespace

std::string GnuplotString(const std::string& text) {
  std::string literal = "'";
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\'')
      literal += "''";
    else if (u < 0x20 || u == 0x7f)
      literal += ' ';
    else
      literal += c;
  }
  return literal + "'";
}

void WriteResponsePlot(const std::string& target, const std::string& title,
                       const std::vector<double>& impulseResponse, double sampleRate) {
  ScratchFolder scratch(target);

  const std::size_t stems = std::min<std::size_t>(kImpulseSamples, impulseResponse.size());
  std::string impulseData;
  for (std::size_t i = 0; i < stems; ++i)
    impulseData += Line("%.0f %.9g\n", double(i), impulseResponse[i]);
  WriteTextFile(scratch.File("impulse.dat"), impulseData);

  const MagnitudeResponse response = ComputeMagnitudeResponse(impulseResponse, sampleRate);
  const double nyquist = sampleRate / 2.0;
  // The division truncates, so the curve starts at or just below 10 Hz and reaches the left edge.
  // With 65536 points at 44100 Hz a bin is about 0.673 Hz wide, which gives bin 14 at about 9.4
  // Hz. Bin 0 is skipped because a logarithmic axis cannot show 0 Hz.
  const std::size_t first =
      std::max<std::size_t>(1, static_cast<std::size_t>(kLowestHz / response.binHz));
  std::string magnitudeData;
  for (std::size_t k = first; k < response.db.size(); ++k)
    magnitudeData += Line("%.6f %.6f\n", response.binHz * double(k), response.db[k]);
  WriteTextFile(scratch.File("magnitude.dat"), magnitudeData);

  const Range amplitude = ImpulseRange(impulseResponse, stems);
  const Range db = DbRange(response, first);
  // With short responses bin 1 can lie above 10 Hz; the axis then begins at that bin instead of
  // showing an empty stretch.
  const double lowest = std::max(kLowestHz, response.binHz * double(first));
  std::string script;
  script +=
      "if (strstrt(GPVAL_TERMINALS.' ', ' pngcairo ') > 0) {\n"
      "  set terminal pngcairo size 900,720 noenhanced\n"
      "} else {\n"
      "  set terminal png size 900,720 noenhanced\n"
      "}\n"
      "set output 'plot.png'\n";
  // The title passes through GnuplotString because a bare quote in it would end the literal and
  // leave the rest to be read as script.
  script += "set multiplot layout 2,1 title " + GnuplotString(title) + "\n";
  script +=
      "set grid\n"
      "set title 'Impulse response (first " +
      std::to_string(kImpulseSamples) +
      " samples)'\n"
      "set xlabel 'sample'\nset ylabel 'amplitude'\n";
  // Starting at -1 keeps the stem of sample 0 clear of the left border.
  script += Line("set xrange [%.0f:%.0f]\n", -1.0, double(kImpulseSamples));
  script += Line("set yrange [%.9g:%.9g]\n", amplitude.low, amplitude.high);
  script +=
      "plot 'impulse.dat' using 1:2 with impulses lw 2 lc rgb '#1f5fa0' notitle, "
      "'' using 1:2 with points pt 7 ps 0.6 lc rgb '#1f5fa0' notitle\n";
  script +=
      "set title 'Magnitude response'\n"
      "set logscale x 10\n"
      "set xlabel 'frequency (Hz)'\nset ylabel 'magnitude (dB)'\n";
  script += Line("set xrange [%.6g:%.6g]\n", lowest, nyquist);
  script += Line("set yrange [%.6g:%.6g]\n", db.low, db.high);
  // The final set output closes the picture file, so it is complete before it is examined.
  script +=
      "plot 'magnitude.dat' using 1:2 with lines lw 1.5 lc rgb '#a0301f' notitle\n"
      "unset multiplot\n"
      "set output\n";
  WriteTextFile(scratch.File("plot.gp"), script);

  const std::string log = scratch.File("gnuplot.log");
  // The script uses bare file names, so gnuplot has to run inside the scratch folder; -d makes it
  // ignore the user's start-up files, which could change the look.
  const int status = RunChildProcess({"gnuplot", "-d", "plot.gp"}, scratch.Path(), log);
  struct stat picture {};
  // A zero exit status alone is not enough: the picture must also exist and hold data.
  if (status != 0 || stat(scratch.File("plot.png").c_str(), &picture) != 0 ||
      picture.st_size == 0) {
    std::ifstream messages(log);
    std::string first;
    std::string line;
    // Takes the first line with real content, passing over blank lines and those with only the
    // caret that marks an error position.
    while (first.empty() && std::getline(messages, line))
      if (line.find_first_not_of(" \t^") != std::string::npos)
        first = line;
    throw Failure("gnuplot could not draw " + Quoted(target) +
                  (first.empty() ? "" : ": " + Quoted(first)));
  }
  if (std::rename(scratch.File("plot.png").c_str(), target.c_str()) != 0)
    throw Failure("cannot write " + Quoted(target) + ": " + std::strerror(errno));
}

}  // namespace VelmoraRender

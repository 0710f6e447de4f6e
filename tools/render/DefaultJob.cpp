/*
 * Renders each chosen preset through one engine, first with a chirp and then with an impulse, and
 * writes two WAV files and a plot. The test signals are generated once and shared by the presets.
 * An exception from a step ends the job and leaves the files already written in place.
 */
#include "tools/render/DefaultJob.h"

#include "tools/render/FileSafeName.h"
#include "tools/render/QuotedText.h"
#include "tools/render/RenderError.h"
#include "tools/render/ResponsePlot.h"
#include "tools/render/SignalGenerator.h"
#include "tools/render/WavFile.h"

#include <filesystem>

namespace VelmoraRender {

std::vector<std::string> RunDefaultJob(RenderEngine& engine, const DefaultJobSettings& settings) {
  std::error_code error;
  std::filesystem::create_directories(settings.outDir, error);
  if (error || !std::filesystem::is_directory(settings.outDir))
    throw Failure("cannot create the folder " + Quoted(settings.outDir) +
                  (error ? ": " + error.message() : ": a file of that name is in the way"));

  std::vector<int> presets = settings.presets;
  std::vector<std::string> titles;
  for (const int preset : presets)
    titles.push_back(engine.PresetName(preset));
  if (presets.empty()) {
    // -1 means no preset is loaded, so the loop runs once and writes default-signal.wav,
    // default-impulse.wav and default.png.
    presets.push_back(-1);
    titles.push_back("default");
  }
  // Runs parallel to presets and titles. A preset listed twice still gets its own files: two
  // entries titled "Hall" become "Hall" and "Hall-1".
  const std::vector<std::string> names = UniqueFileSafeNames(titles);

  const double rate = settings.sampleRate;
  const std::vector<double> chirp = GenerateChirp(rate, kDefaultSignalSeconds);
  const std::vector<double> impulse =
      GenerateImpulse(static_cast<long long>(rate * kDefaultSignalSeconds));
  std::vector<std::string> written;
  for (std::size_t i = 0; i < presets.size(); ++i) {
    RenderSettings render;
    render.sampleRate = rate;
    render.blockSize = settings.blockSize;
    // Only 64 selects double-precision processing; the same setting goes to the WAV writer below.
    render.doublePrecision = settings.precision == 64;
    render.preset = presets[i];
    render.parameters = settings.parameters;
    const std::filesystem::path folder(settings.outDir);

    const std::string signalPath = (folder / (names[i] + "-signal.wav")).string();
    WriteFloatWav(signalPath, RenderSignal(engine, render, chirp), settings.sampleRate,
                  settings.precision);
    written.push_back(signalPath);

    // Kept in a variable because the plot is drawn from the same response that goes into the WAV
    // file.
    const std::vector<double> response = RenderSignal(engine, render, impulse);
    const std::string impulsePath = (folder / (names[i] + "-impulse.wav")).string();
    WriteFloatWav(impulsePath, response, settings.sampleRate, settings.precision);
    written.push_back(impulsePath);

    const std::string plotPath = (folder / (names[i] + ".png")).string();
    WriteResponsePlot(plotPath, titles[i] + " (" + std::to_string(settings.sampleRate) + " Hz)",
                      response, rate);
    written.push_back(plotPath);
  }
  return written;
}

}  // namespace VelmoraRender

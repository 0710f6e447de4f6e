/*
 * Carries one command line from its arguments to an exit status. Run parses the arguments, has the
 * factory make an engine, resolves the preset and parameter names against that engine, and hands
 * the resulting indices to one of three jobs: an editor snapshot, the default job or the rendering
 * of one file. Steps that cannot go on throw, and RunRenderProgram turns whatever reaches it into
 * one line on the error stream and a status.
 */
#include "tools/render/RenderProgram.h"

#include "tools/render/ArgumentParser.h"
#include "tools/render/DefaultJob.h"
#include "tools/render/EditorSnapshot.h"
#include "tools/render/NumberText.h"
#include "tools/render/QuotedText.h"
#include "tools/render/RenderError.h"
#include "tools/render/Renderer.h"
#include "tools/render/SettingsResolver.h"
#include "tools/render/WavFile.h"

#include <exception>

namespace VelmoraRender {

namespace {

// Stands in when no rate was given, and for the default job only: a rendered file brings its own
// rate.
constexpr int kDefaultRate = 44100;

void DescribeEngine(const RenderEngine& engine, std::ostream& out) {
  out << "\npresets of this engine:\n";
  for (int i = 0; i < engine.PresetCount(); ++i)
    out << "  " << i << "  " << Quoted(engine.PresetName(i)) << "\n";
  out << "parameters of this engine:\n";
  for (int i = 0; i < engine.ParameterCount(); ++i)
    out << "  " << Quoted(engine.ParameterName(i)) << "  "
        << FormatNumber(engine.ParameterMinimum(i)) << " to "
        << FormatNumber(engine.ParameterMaximum(i)) << "\n";
}

// Holds the whole input and output in memory and writes only after the render has finished, so a
// refusal by the engine comes before the output file is touched.
void RenderFile(RenderEngine& engine, const RenderOptions& options, int preset,
                const std::vector<ParameterRamp>& parameters, std::ostream& out) {
  const Audio input = ReadAudio(options.input);
  RenderSettings settings;
  settings.sampleRate = input.sampleRate;
  settings.blockSize = options.blockSize;
  // The one precision option sets both the engine's sample width here and the sample format of the
  // written file below.
  settings.doublePrecision = options.precision == 64;
  settings.preset = preset;
  settings.parameters = parameters;
  // Each channel through its own line of the engine.
  const std::vector<std::vector<double>> output = RenderChannels(engine, settings, input.channels);
  WriteFloatWavChannels(options.output, output, input.sampleRate, options.precision);
  // Element 0 exists because RenderChannels throws when there are no channels.
  out << "wrote " << options.output << " (" << output[0].size() << " samples"
      << (output.size() == 2 ? " of two channels" : "") << " at " << input.sampleRate << " Hz, "
      << options.precision << "-bit float"
      << (preset >= 0 ? ", preset " + Quoted(engine.PresetName(preset)) : "") << ")\n";
}

void RunDefault(RenderEngine& engine, const RenderOptions& options, int preset,
                const std::vector<ParameterRamp>& parameters, std::ostream& out) {
  DefaultJobSettings settings;
  settings.outDir = options.outDir;
  settings.sampleRate = options.rate != 0 ? options.rate : kDefaultRate;
  settings.blockSize = options.blockSize;
  settings.precision = options.precision;
  // Without a named preset the job covers every preset, not just the first: an engine with three
  // gets 0, 1, 2. The preset argument therefore counts only when one was named.
  if (options.hasPreset)
    settings.presets.push_back(preset);
  else
    for (int i = 0; i < engine.PresetCount(); ++i)
      settings.presets.push_back(i);
  settings.parameters = parameters;
  const std::vector<std::string> files = RunDefaultJob(engine, settings);
  // An engine without presets leaves the list empty, which is reported as one.
  out << "rendered " << (settings.presets.empty() ? 1 : settings.presets.size()) << " preset(s) at "
      << settings.sampleRate << " Hz into " << options.outDir << ":\n";
  for (const auto& file : files)
    out << "  " << file << "\n";
}

void Snapshot(RenderEngine& engine, const RenderOptions& options, int preset,
              const std::vector<ParameterRamp>& parameters, std::ostream& out) {
  WriteEditorSnapshot(engine, preset, parameters, options.snapshot);
  out << "wrote " << options.snapshot << " (the editor"
      << (preset >= 0 ? ", preset " + Quoted(engine.PresetName(preset)) : "") << ")\n";
}

// Messages may carry an engine's own text; keep the report on one line.
std::string OneLine(std::string text) {
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be -61, pass for a
  // control character and be blanked.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      c = ' ';
  return text;
}

int Run(const std::vector<std::string>& args, const EngineFactory& createEngine,
        std::ostream& out) {
  const RenderOptions options = ParseArguments(args);
  // Calling an empty std::function would throw, so it is treated like a factory that returned
  // nothing.
  const std::unique_ptr<RenderEngine> engine =
      createEngine ? createEngine(options.engine) : nullptr;
  if (!engine)
    throw Failure("no engine to render with");
  // Help comes after the engine is made because it lists that engine's own presets and parameters;
  // an engine that cannot be created thus fails here too.
  if (options.help) {
    out << UsageText();
    DescribeEngine(*engine, out);
    return 0;
  }
  // Names are resolved before any job starts, so an unknown one ends the run with nothing written.
  const std::vector<ParameterRamp> parameters = ResolveParameters(*engine, options.parameters);
  // Like a host at start-up, a render begins from the first preset unless another is named.
  const int preset = options.hasPreset ? ResolvePreset(*engine, options.preset)
                                       : (engine->PresetCount() > 0 ? 0 : -1);
  // A snapshot path takes precedence over rendering; DefaultJob then needs the input and output
  // paths to be empty as well.
  if (!options.snapshot.empty())
    Snapshot(*engine, options, preset, parameters, out);
  else if (options.DefaultJob())
    RunDefault(*engine, options, preset, parameters, out);
  else
    RenderFile(*engine, options, preset, parameters, out);
  return 0;
}

}  // namespace

int RunRenderProgram(const std::vector<std::string>& args, const EngineFactory& createEngine,
                     std::ostream& out, std::ostream& err) {
  try {
    return Run(args, createEngine, out);
  } catch (const RenderError& e) {
    // RenderError must be caught ahead of std::exception, its base, or usage errors would exit
    // with 1 instead of 2. The values of its Kind are the exit codes themselves.
    err << "velmora-render: " << OneLine(e.what()) << std::endl;
    return e.kind();
  } catch (const std::exception& e) {
    err << "velmora-render: " << OneLine(e.what()) << std::endl;
    return 1;
  } catch (...) {
    err << "velmora-render: unknown failure" << std::endl;
    return 1;
  }
}

}  // namespace VelmoraRender
